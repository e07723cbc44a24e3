// The station on the shipped first level: with its window open the player can always walk off the
// pad, also with a drag that starts over the window (anywhere but on a button).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/station/UpgradesPanel.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

TEST(StationWalkOffTest, ADragStartingOverTheOpenWindowWalksTheCharacterOffThePad) {
    TestWorld world;
    world.prefs().SetInt("DataValue TutorialIsDone", 1);
    ContentLibrary library{STACKFORT_CONTENT_DIR};
    ASSERT_TRUE(library.Load());
    GameObject* root = world.scene().Instantiate(library.levels().levels.front());
    world.Step();
    auto* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    level->SetLevelStarted(true);
    Player* player = level->player();
    auto* panel = root->GetComponentInChildren<UpgradesPanel>();
    ASSERT_TRUE(player && panel);

    struct Case {
        const char* name;
        Vec2 start;  ///< reference pixels, y up; the window is 980 x 1230 round (540, 880)
    };
    // On the capacity row's caption (its card takes no touch) and between two rows.
    for (const Case c : {Case{"over a row's caption", {330, 1012}}, Case{"between two rows", {330, 913}}}) {
        ASSERT_TRUE(player->GoTo("UpgradeStation"));
        ASSERT_GE(world.StepUntil([&] { return panel->IsWindowOpen(); }, 2), 0) << c.name;
        const Vec3 onPad = player->transform().position();
        world.FingerDown(c.start);
        world.Step(3);
        world.FingerMove(c.start + Vec2{0, -200});  // down the screen: away from the kiosk
        const float off = world.StepUntil([&] { return !panel->IsWindowOpen(); }, 3);
        world.FingerUp();
        world.Step(2);
        EXPECT_GE(off, 0) << c.name << ": the character never left the pad";
        EXPECT_GT(Vec3::Distance(player->transform().position(), onPad), 1.0f) << c.name;
    }
}

}  // namespace
}  // namespace sf
