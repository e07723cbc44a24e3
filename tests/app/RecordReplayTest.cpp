// A game recorded with --record replays to the same trace.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the raw status from the pclose in RunStackfort, or -1 when the pipe did not open; what
// the game printed is dropped.
int RunGame(const std::string& args) {
    int status = 0;
    sf::test::RunStackfort("--headless --content " STACKFORT_SOURCE_DIR "/content " + args, status);
    return status;
}

TEST(RecordReplayTest, ARecordedGameReplaysToTheSameTrace) {
    const fs::path dir = fs::temp_directory_path() / ("stackfort-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game reads it.
    std::ofstream(dir / "play.jsonl") << R"({"t":0.5,"press":"TapToPlayButton"}
{"t":1.0,"touch":"began","x":540,"y":600}
{"t":1.1,"touch":"moved","x":620,"y":640}
{"t":1.3,"touch":"ended"}
{"t":6.0,"cmd":"kill_enemies"}
{"t":7.0,"cmd":"money","amount":40}
{"t":9.0,"cmd":"quit"}
)";
    // Each run gets its own data folder with the same single saved value, so the replay does not
    // start from what the recorded run saved.
    sf::test::MarkTutorialDone((dir / "a").string());
    sf::test::MarkTutorialDone((dir / "b").string());
    ASSERT_EQ(RunGame("--seed 5 --data-dir " + (dir / "a").string() + " --script " + (dir / "play.jsonl").string() +
                      " --record " + (dir / "rec.jsonl").string() + " --trace " + (dir / "t1.jsonl").string()),
              0);
    const std::string recorded = ReadFile(dir / "rec.jsonl");
    EXPECT_NE(recorded.find(R"("press":"TapToPlayButton")"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("cmd":"kill_enemies")"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("touch":"began")"), std::string::npos) << recorded;
    ASSERT_EQ(RunGame("--seed 5 --data-dir " + (dir / "b").string() + " --script " + (dir / "rec.jsonl").string() +
                      " --trace " + (dir / "t2.jsonl").string()),
              0);
    const std::string first = ReadFile(dir / "t1.jsonl"), second = ReadFile(dir / "t2.jsonl");
    // Two missing or empty traces would compare equal; a kill in the first shows that the commands
    // had an effect.
    EXPECT_NE(first.find("EnemyKilled"), std::string::npos);
    EXPECT_EQ(first, second);
    fs::remove_all(dir);
}

}  // namespace
