// Developer commands and the level's state, played headless on the second level: once the
// base has fallen and the loss window is up, kill_enemies, goto and upgrade are refused with
// the reason, so no wave starts behind the window; while the level plays they act, and goto
// without a name goes to the level's first pay zone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

struct Played {
    std::vector<nlohmann::json> events;
    std::string output;
    std::string log;  ///< the data folder's log file: every line, the ordinary ones too

    /// Time of the first event of that name, or -1.
    double FirstTime(const std::string& name) const {
        for (const nlohmann::json& e : events)
            if (e.value("event", "") == name) return e.value("t", -1.0);
        return -1;
    }
    int CountAfter(const std::string& name, double t) const {
        int n = 0;
        for (const nlohmann::json& e : events)
            if (e.value("event", "") == name && e.value("t", -1.0) > t) ++n;
        return n;
    }
};

Played PlayLevelTwo(const std::string& script) {
    test::TempDir dir;
    int status = 0;
    const std::string args = "--headless --content " STACKFORT_SOURCE_DIR "/content --script " STACKFORT_SOURCE_DIR
                             "/tests/app/scripts/" +
                             script + " --level 1 --reset-progress --seed 1 --trace " + (dir / "trace.jsonl") +
                             " --data-dir " + (dir / "data");
    Played played;
    played.output = test::RunStackfort(args, status);
    played.log = test::ReadFile(dir / "data/stackfort.log");
    EXPECT_EQ(status, 0) << played.output;
    std::ifstream in(dir / "trace.jsonl");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) played.events.push_back(nlohmann::json::parse(line));
    return played;
}

TEST(EndWindowCommandsTest, BehindTheLossWindowCommandsThatWouldPlayOnAreRefused) {
    const Played p = PlayLevelTwo("level2-loss-then-commands.jsonl");
    const double lost = p.FirstTime("LevelLost");
    ASSERT_GT(lost, 0) << "standing still loses level 2\n" << p.output;
    ASSERT_LT(lost, 110) << "the commands come once the loss window is up";
    double shown = -1;
    for (const nlohmann::json& e : p.events)
        if (e.value("event", "") == "WindowShown" && e.value("name", "") == "LosingWindow") shown = e.value("t", -1.0);
    EXPECT_TRUE(shown > 0 && shown < 110) << "the loss window is up when the commands come";
    EXPECT_EQ(p.CountAfter("EnemyKilled", lost), 0) << "kill_enemies was refused: enemies still stand";
    EXPECT_EQ(p.CountAfter("WaveStarted", lost), 0) << "no wave starts behind the loss window";
    EXPECT_EQ(p.CountAfter("UpgradeBought", lost), 0) << "nothing is bought behind the loss window";
    for (const char* command : {"kill_enemies", "goto", "upgrade"}) {
        SCOPED_TRACE(command);
        EXPECT_NE(p.output.find(std::string("developer command ") + command + ": the level is over"), std::string::npos)
            << p.output;
    }
}

TEST(EndWindowCommandsTest, WhileTheLevelPlaysKillEnemiesActsAndGotoWithoutANameFindsAPayZone) {
    const Played p = PlayLevelTwo("level2-kill-while-playing.jsonl");
    EXPECT_LT(p.FirstTime("LevelLost"), 0) << "the level is still on at 32 s";
    EXPECT_GT(p.CountAfter("EnemyKilled", 29.9), 0) << "the command killed the enemies in play\n" << p.output;
    EXPECT_EQ(p.output.find("the level is over"), std::string::npos);
    EXPECT_NE(p.log.find("going to the first pay zone, BulletPayZone"), std::string::npos) << p.log;
    EXPECT_EQ(p.output.find("error: developer command goto"), std::string::npos) << "goto's default exists";
}

}  // namespace
}  // namespace sf
