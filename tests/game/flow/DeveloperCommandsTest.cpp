// The game's developer commands in the engine's registry: installing lists each with its
// description and parameters, ready to run; uninstalling takes them out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DevCommands.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/DeveloperCommands.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

TEST(DeveloperCommandsTest, InstallListsTheGamesCommandsWithTheirParameters) {
    DevCommands::Reset();
    DeveloperCommands::Install(nullptr);
    struct Case {
        const char* name;
        std::vector<DevCommandParam> params;
    };
    const Case cases[] = {
        {"money", {{"amount", false, "500"}}},
        {"level", {{"index", false, "0"}}},
        {"goto", {{"object", true, ""}}},  // no object is in every level
        {"upgrade", {{"line", true, "speed"}}},
        {"kill_enemies", {}},
        {"quit", {}},
    };
    ASSERT_EQ(DevCommands::all().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DevCommand* command = DevCommands::Find(c.name);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->handler);
        EXPECT_FALSE(command->description.empty()) << "the overlay shows it as the button's tip";
        ASSERT_EQ(command->params.size(), c.params.size());
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(command->params[i].name, c.params[i].name);
            EXPECT_EQ(command->params[i].text, c.params[i].text);
            EXPECT_EQ(command->params[i].defaultValue, c.params[i].defaultValue);
        }
    }

    int quits = 0;
    DeveloperCommands::Install([&quits] { ++quits; });
    EXPECT_EQ(DevCommands::all().size(), std::size(cases)) << "installing again replaces, never doubles";
    EXPECT_TRUE(DevCommands::Run("quit"));
    EXPECT_EQ(quits, 1);

    DevCommands::Set("other", [](const nlohmann::json&) {});
    DeveloperCommands::Uninstall();
    ASSERT_EQ(DevCommands::all().size(), 1u) << "only the game's commands go";
    EXPECT_EQ(DevCommands::all()[0].name, "other");
    EXPECT_FALSE(DevCommands::Run("money"));
    DevCommands::Reset();
}

TEST(DeveloperCommandsTest, UpgradeBuysTheNamedLineWithTheWalletsMoneyAndSaysWhyWhenItCannot) {
    player_test::PlayerFixture f(false);
    UpgradableParameters& p = *f.parameters;
    auto wallet = [] { return ResourceHandler::GetResourceCount(ResourceType::Money); };
    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "speed")) << "an empty wallet buys nothing";
    EXPECT_EQ(p.SpeedLine().Level(), 0);

    ResourceHandler::AddResource(ResourceType::Money, 1000, false);
    const int speedCost = p.SpeedLine().CurrentCost();
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "speed"));
    EXPECT_EQ(p.SpeedLine().Level(), 1);
    EXPECT_FLOAT_EQ(p.Speed(), 5.5f);
    EXPECT_EQ(wallet(), 1000 - speedCost);

    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "jump")) << "no such line";
    // The fixture's capacity line has two levels: the third purchase is refused, money kept.
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    const int before = wallet();
    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    EXPECT_EQ(p.CapacityLine().Level(), 2);
    EXPECT_EQ(wallet(), before);
}

}  // namespace
}  // namespace sf
