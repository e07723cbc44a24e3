// The game's developer commands in the engine's registry: installing lists each with its
// description and parameters, ready to run; uninstalling takes them out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DevCommands.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/DeveloperCommands.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

// The registry is shared by the whole process, so the test clears it first; a command left by
// another test would upset the counts. Installing with a null quit callback must still list "quit"
// with a handler.
TEST(DeveloperCommandsTest, InstallListsTheGamesCommandsWithTheirParameters) {
    DevCommands::Reset();
    DeveloperCommands::Install(nullptr);
    // The params are written as name, text flag and default. The flag is true for a text argument
    // and false for a number, and the default is kept as a string in both cases.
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
        {"hire", {{"assistant", true, "Assistant"}}},  // assistants: the shipped levels' name
    };
    // The equal count together with finding each distinct name below proves that nothing is
    // missing and nothing extra is listed.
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
    // The second install passes a real quit callback. Running "quit" must reach it exactly once,
    // which shows that the handlers were replaced and not just the list entries kept.
    DeveloperCommands::Install([&quits] { ++quits; });
    EXPECT_EQ(DevCommands::all().size(), std::size(cases)) << "installing again replaces, never doubles";
    EXPECT_TRUE(DevCommands::Run("quit"));
    EXPECT_EQ(quits, 1);

    // A command from outside the game's set, used to show that Uninstall removes its own commands
    // and does not empty the registry.
    DevCommands::Set("other", [](const nlohmann::json&) {});
    DeveloperCommands::Uninstall();
    ASSERT_EQ(DevCommands::all().size(), 1u) << "only the game's commands go";
    EXPECT_EQ(DevCommands::all()[0].name, "other");
    EXPECT_FALSE(DevCommands::Run("money"));
    DevCommands::Reset();
}

// Calls BuyUpgrade directly on the fixture's scene, without going through the registry. Refusals
// are covered for an empty wallet, an unknown line and a line at its last level.
TEST(DeveloperCommandsTest, UpgradeBuysTheNamedLineWithTheWalletsMoneyAndSaysWhyWhenItCannot) {
    player_test::PlayerFixture f(false);
    UpgradableParameters& p = *f.parameters;
    auto wallet = [] { return ResourceHandler::GetResourceCount(ResourceType::Money); };
    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "speed")) << "an empty wallet buys nothing";
    EXPECT_EQ(p.SpeedLine().Level(), 0);

    ResourceHandler::AddResource(ResourceType::Money, 1000, false);
    // The cost is read before buying, because afterwards CurrentCost belongs to the next level.
    const int speedCost = p.SpeedLine().CurrentCost();
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "speed"));
    EXPECT_EQ(p.SpeedLine().Level(), 1);
    EXPECT_FLOAT_EQ(p.Speed(), 5.5f);
    EXPECT_EQ(wallet(), 1000 - speedCost);

    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "jump")) << "no such line";
    // The fixture's capacity line has two levels: the third purchase is refused, money kept.
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    EXPECT_TRUE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    // Read after the two accepted purchases, so the comparison below covers the refused one alone.
    const int before = wallet();
    EXPECT_FALSE(DeveloperCommands::BuyUpgrade(f.world.scene(), "capacity"));
    EXPECT_EQ(p.CapacityLine().Level(), 2);
    EXPECT_EQ(wallet(), before);
}

// Scripted commands: arguments are read exactly; a wrong type or a value out of range is
// refused with the reason, and nothing happens (no wrap to 100, no silent 0, no level 0).
TEST(DeveloperCommandsTest, ArgumentsOfTheWrongTypeOrOutOfRangeAreRefusedWithTheReason) {
    player_test::PlayerFixture f(false);
    DeveloperCommands::Install(nullptr);
    auto wallet = [] { return ResourceHandler::GetResourceCount(ResourceType::Money); };
    // The reason is matched as a part of the reported text, so a case may give just the piece that
    // matters, such as "found 2.5".
    struct Case {
        const char* name;
        const char* args;
        const char* reason;  ///< empty: accepted
    };
    // The large numbers are chosen for how they would wrap: 4294967396 is 2^32 + 100 and would
    // become 100 in 32 bits, and 18446744073709551615 is 2^64 - 1 and would become -1 as a signed
    // 64-bit value. The accepted cases cover the largest int, unknown extra keys, and a missing
    // amount, which has a default.
    const Case cases[] = {
        {"money", R"({"amount":4294967396})",
         R"('money': "amount" must be a whole number from 0 to 2147483647, found 4294967396)"},
        {"money", R"({"amount":"lots"})",
         R"('money': "amount" must be a whole number from 0 to 2147483647, found "lots")"},
        {"money", R"({"amount":-5})", R"("amount" must be a whole number from 0 to 2147483647, found -5)"},
        {"money", R"({"amount":2.5})", R"(found 2.5)"},
        {"money", R"({"amount":18446744073709551615})", R"(found 18446744073709551615)"},
        {"level", R"({"index":"x"})", R"('level': "index" must be a whole number from 0 to 2147483647, found "x")"},
        {"level", R"({"index":-1})", R"("index" must be a whole number from 0 to 2147483647, found -1)"},
        {"goto", R"({"object":5})", R"('goto': "object" must be a text, found 5)"},
        {"teleport", R"({})", R"(there is no developer command 'teleport')"},
        {"money", R"({"amount":2147483647,"t":1.5,"cmd":"money"})", ""},
        {"money", R"({})", ""},
        {"level", R"({"index":3})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args);
        std::string reason;
        const bool ok = DevCommands::Check(c.name, nlohmann::json::parse(c.args), reason);
        // An empty expected reason means that Check must accept the arguments.
        EXPECT_EQ(ok, *c.reason == '\0');
        if (*c.reason) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
    const int before = wallet();
    // Must exist before the refused runs, since Run returns just false and the reason is looked
    // for in the log.
    LogCapture log;
    EXPECT_FALSE(DevCommands::Run("money", nlohmann::json::parse(R"({"amount":4294967396})")));
    EXPECT_FALSE(DevCommands::Run("money", nlohmann::json::parse(R"({"amount":"lots"})")));
    EXPECT_EQ(wallet(), before) << "a refused command changes nothing";
    EXPECT_TRUE(log.Contains("developer command 'money': \"amount\" must be a whole number", LogLevel::Error));
    // The same command with a valid amount goes through, so the refusals above came from the
    // arguments and not from a command that cannot run.
    EXPECT_TRUE(DevCommands::Run("money", nlohmann::json::parse(R"({"amount":100})")));
    EXPECT_EQ(wallet(), before + 100);
    // Takes the commands out again, so that they do not stay in the shared registry for later
    // tests.
    DeveloperCommands::Uninstall();
}

}  // namespace
}  // namespace sf
