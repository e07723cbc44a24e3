// The first level's tutorial played by the real executable: the demo of `make run`
// (tools/demo.jsonl, touches and goto commands only, no money given) walks the script through
// to its last step and wins the level; a second run on the same data folder, back on the first
// level, skips the script: its first wave counts down without a touch and nothing is reported.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

const std::vector<std::string> kSteps = {
    "StartTutorial",           "CollectMoney", "BuyCannon",          "DeployCannon",    "KillEnemiesWave",
    "CollectMoneyFromEnemies", "BuyBullets",   "AddBulletsToCannon", "BuySecondCannon", "UpgradeCannon"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string FunnelOf(const std::string& name) { return R"("event":"Funnel","name":")" + name + "\""; }

/// The trace of one headless run on `data` (empty when the run failed; `output` says why).
std::string RunGame(const test::TempDir& dir, const std::string& script, const std::string& extra,
                    std::string& output) {
    int status = 0;
    const std::string args = "--headless --content " STACKFORT_SOURCE_DIR "/content --script " + script +
                             " --seed 1 --trace " + (dir / "trace.jsonl") + " --data-dir " + (dir / "data") + " " +
                             extra;
    output = test::RunStackfort(args, status);
    if (status != 0) {
        output = "exit status " + std::to_string(status) + "\n" + output;
        return {};
    }
    return ReadFile(dir / "trace.jsonl");
}

TEST(TutorialRunTest, TheDemoPlaysTheTutorialThroughAndASecondRunSkipsIt) {
    const std::string demo = STACKFORT_SOURCE_DIR "/tools/demo.jsonl";
    const std::string script = ReadFile(demo);
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.find(R"("cmd":"money")"), std::string::npos) << "the tutorial's own money pays for everything";

    test::TempDir dir;
    std::string output;
    const std::string first = RunGame(dir, demo, "--reset-progress", output);
    ASSERT_FALSE(first.empty()) << output;
    for (const std::string& step : kSteps) EXPECT_EQ(Count(first, FunnelOf(step)), 1) << step;
    // In the script's order: each report comes after the one before.
    size_t at = 0;
    for (const std::string& step : kSteps) {
        const size_t next = first.find(FunnelOf(step));
        EXPECT_TRUE(next != std::string::npos && next >= at) << step << " out of order";
        at = next == std::string::npos ? at : next;
    }
    EXPECT_EQ(Count(first, R"("event":"WaveStarted")"), 2) << "the script starts both waves";
    EXPECT_NE(first.find(R"("event":"LevelCompleted")"), std::string::npos) << "the demo wins the first level";

    // Back on the first level with the same saves: left on TAP TO PLAY, no wave comes.
    const std::string idle = dir / "idle.jsonl";
    std::ofstream(idle) << R"({"t":20.0,"cmd":"quit"})"
                        << "\n";
    const std::string second = RunGame(dir, idle, "--level 0", output);
    ASSERT_FALSE(second.empty()) << output;
    EXPECT_NE(second.find(R"("event":"LevelLoaded","index":0)"), std::string::npos) << second;
    for (const std::string& step : kSteps) EXPECT_EQ(Count(second, FunnelOf(step)), 0) << step;
    EXPECT_EQ(second.find(R"("event":"LevelStarted")"), std::string::npos) << "no tap to play";
    EXPECT_EQ(Count(second, R"("event":"WaveStarted")"), 0) << "no wave before tap to play";
    EXPECT_EQ(second.find(R"("event":"EnemySpawned")"), std::string::npos);

    // Tapped to play: the first wave starts without a lift of the finger, its countdown from the tap.
    const std::string tap = dir / "tap.jsonl";
    std::ofstream(tap) << R"({"t":1.0,"press":"TapToPlayButton"})"
                       << "\n"
                       << R"({"t":8.0,"cmd":"quit"})"
                       << "\n";
    const std::string third = RunGame(dir, tap, "--level 0", output);
    ASSERT_FALSE(third.empty()) << output;
    const size_t started = third.find(R"("event":"LevelStarted")");
    const size_t wave = third.find(R"("event":"WaveStarted","wave":0)");
    ASSERT_NE(started, std::string::npos) << third;
    EXPECT_EQ(Count(third, R"("event":"WaveStarted","wave":0)"), 1) << "the first wave starts without a touch";
    EXPECT_GT(wave, started) << "at tap to play, not before";
    EXPECT_NE(third.find(R"("event":"EnemySpawned")"), std::string::npos) << "its countdown ran out";
}

// A player who only walks where the arrow and the line point (joystick drags, no teleports; the
// DEPLOY and MERGE buttons when the line says so) gets through: the first wave dies to the first
// cannon while the character stands by it, and the last step comes within two minutes of the tap.
TEST(TutorialRunTest, WalkingOnlyWhereTheScreenPointsFinishesTheTutorialWithinTwoMinutes) {
    const std::string walk = STACKFORT_SOURCE_DIR "/tests/app/scripts/tutorial-walk.jsonl";
    ASSERT_EQ(Count(ReadFile(walk), "goto"), 0) << "walks only";
    test::TempDir dir;
    std::string output;
    const std::string trace = RunGame(dir, walk, "--reset-progress", output);
    ASSERT_FALSE(trace.empty()) << output;
    for (const std::string& step : kSteps) EXPECT_EQ(Count(trace, FunnelOf(step)), 1) << step;
    auto timeOf = [&](const std::string& what) {
        const size_t at = trace.find(what);
        if (at == std::string::npos) return -1.0;
        const size_t line = trace.rfind('\n', at);
        const size_t t = trace.find(R"("t":)", line == std::string::npos ? 0 : line);
        return std::stod(trace.substr(t + 4));
    };
    const double tapped = timeOf(R"("event":"LevelStarted")");
    const double done = timeOf(FunnelOf("UpgradeCannon"));
    ASSERT_GE(tapped, 0);
    ASSERT_GE(done, 0);
    EXPECT_LT(done - tapped, 120) << "seconds from the tap to the last step";
    EXPECT_EQ(Count(trace, R"("event":"LevelLost")"), 0);
}

}  // namespace
}  // namespace sf
