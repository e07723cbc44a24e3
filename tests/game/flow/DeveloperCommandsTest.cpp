// The game's developer commands in the engine's registry: installing lists each with its
// description and parameters, ready to run; uninstalling takes them out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DevCommands.h"
#include "game/flow/DeveloperCommands.h"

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

}  // namespace
}  // namespace sf
