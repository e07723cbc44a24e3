// The second level's balance, played headless from scripts in tests/app/scripts: with the money a
// player brings from the first level, one who stands still loses, and one who buys four cannons,
// merges them up to a level-3 cannon at the crossing and keeps it loaded wins.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

struct Outcome {
    bool won = false;
    bool lost = false;
    std::string output;
    std::string trace;
};

Outcome PlayLevelTwo(const std::string& script, int seed) {
    test::TempDir dir;
    int status = 0;
    const std::string args = "--headless --content " STACKFORT_SOURCE_DIR "/content --script " STACKFORT_SOURCE_DIR
                             "/tests/app/scripts/" +
                             script + " --level 1 --reset-progress --seed " + std::to_string(seed) + " --trace " +
                             (dir / "trace.jsonl") + " --data-dir " + (dir / "data");
    Outcome outcome;
    outcome.output = test::RunStackfort(args, status);
    EXPECT_EQ(status, 0) << outcome.output;
    std::ifstream in(dir / "trace.jsonl");
    const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    outcome.trace = trace;
    outcome.won = trace.find("\"event\":\"LevelCompleted\"") != std::string::npos;
    outcome.lost = trace.find("\"event\":\"LevelLost\"") != std::string::npos;
    return outcome;
}

TEST(LevelTwoBalanceTest, StandingStillLosesAndMergingUpToLevelThreeWins) {
    for (int seed : {1, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome idle = PlayLevelTwo("level2-idle.jsonl", seed);
        EXPECT_TRUE(idle.lost && !idle.won) << idle.output;
        const Outcome merged = PlayLevelTwo("level2-merge-to-three.jsonl", seed);
        EXPECT_TRUE(merged.won && !merged.lost) << merged.output;
    }
}

// Packs carried from the bullet machine past the bin (walked by the joystick, within its reach,
// never stopping) all reach the cannon: the bin takes nothing from a character on its way.
TEST(LevelTwoBalanceTest, PacksCarriedPastTheBinArriveAtTheCannon) {
    const Outcome run = PlayLevelTwo("level2-carry-past-bin.jsonl", 1);
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = run.trace.find(what); at != std::string::npos; at = run.trace.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(R"("event":"ItemHandedOver","courier":"Player","receiver":"Bin")"), 0) << run.output;
    EXPECT_EQ(count(R"("event":"ItemHandedOver","courier":"Player","receiver":"Zone")"), 2) << "both packs loaded";
}

}  // namespace
}  // namespace sf
