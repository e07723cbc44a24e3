// A level never starts stuck: with less money than its cheapest cannon and no cannon standing,
// the difference lies beside the character at the start (and again after a restart to the same
// wallet); with enough money, or with a cannon standing, or under the tutorial's own money, none.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/cannons/Cannon.h"
#include "game/economy/Money.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "game/machines/StartingMoneyTopUp.h"
#include "game/player/Player.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

int32_t Wallet() { return ResourceHandler::GetResourceCount(ResourceType::Money); }

TEST(StartingMoneyTest, ALevelStartedShortOfTheCheapestCannonGivesTheDifferenceBesideTheCharacter) {
    struct Case {
        const char* what;
        int level;       ///< index in the playing order
        int32_t wallet;  ///< at the start
        bool tutorialDone;
        bool cannonStanding;
        int32_t given;  ///< the pickup; 0: none
    };
    const Case cases[] = {
        {"the soft lock: 15 after hiring the assistant", 1, 15, true, false, 25},
        {"an empty wallet", 1, 0, true, false, 40},
        {"exactly a cannon", 1, 40, true, false, 0},
        {"more than a cannon", 1, 300, true, false, 0},
        {"a cannon already standing", 1, 15, true, true, 0},
        {"a returning player's first level", 0, 0, true, false, 40},
        {"the tutorial pays its own way", 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        ContentLibrary library{STACKFORT_CONTENT_DIR};
        ASSERT_TRUE(library.Load());
        world.prefs().SetInt("DataValue TutorialIsDone", c.tutorialDone ? 1 : 0);
        ResourceHandler::AddResource(ResourceType::Money, c.wallet, false);
        if (c.cannonStanding) world.scene().Build([&] { world.Create("StandingCannon")->AddComponent<Cannon>(); });
        GameObject* root = world.scene().Instantiate(library.levels().levels.at(static_cast<size_t>(c.level)));
        world.Step();
        auto* topUp = root->GetComponent<StartingMoneyTopUp>();
        ASSERT_EQ(topUp != nullptr, c.tutorialDone);
        if (!topUp) continue;
        EXPECT_EQ(topUp->Given(), c.given);
        if (c.given == 0) continue;
        // The pickup lands beside the character and is drawn in: the wallet then buys a cannon.
        Player* player = root->GetComponent<Level>()->player();
        ASSERT_GT(world.StepUntil([&] { return Wallet() == c.wallet + c.given; }, 4), 0);
        EXPECT_EQ(Wallet(), 40);
        EXPECT_LT(
            Vec3::Distance(player->transform().position(), root->transform().Find("StartingMoneyPoint")->position()),
            3.0f);
    }
}

}  // namespace
}  // namespace sf
