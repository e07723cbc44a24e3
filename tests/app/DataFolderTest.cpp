// The data folder from outside the game: a second game on a folder in use is refused with a clear
// message and touches nothing there, and the wallet saved by developer commands never wraps round.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/FolderLock.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::RunStackfort;
using test::TempDir;

TEST(DataFolderTest, ASecondGameOnAFolderInUseIsRefusedAndWritesNothing) {
    TempDir data;
    // This test process stands for the game that is running on the folder.
    FolderLock::Result result = FolderLock::Result::Unavailable;
    std::string message;
    // The lock is held for as long as running owns it, so the pointer has to outlive the first run
    // below.
    auto running = FolderLock::TryTake(data.path, result, message);
    ASSERT_TRUE(running) << message;

    int status = 0;
    const std::string out = RunStackfort("--headless --frames 5 --data-dir " + data.path, status);
    // WIFEXITED comes first, so a crash does not count as a refusal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
    // The process named in the message must be the holder of the lock, which is this test, and not
    // the refused game.
    EXPECT_NE(out.find("the data folder '" + data.path + "' is in use by another running game (process " +
                       std::to_string(getpid()) + ")"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(data / "prefs.db")) << "the refused game opened the store";

    // Giving up the lock is the only change before the same command is run again. Its success, and
    // the prefs.db it leaves, show that the lock alone caused the refusal.
    running.reset();
    const std::string again = RunStackfort("--headless --frames 5 --data-dir " + data.path, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << again;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
}

TEST(DataFolderTest, TwoMoneyCommandsOfTheLargestAmountSaveTheLargestTotal) {
    TempDir data;
    {
        // The inner scope closes the stream, so the script is on disk before the game starts.
        std::ofstream script(data / "money.jsonl");
        script << R"({"t":0.5,"cmd":"money","amount":2147483647})"
               << "\n"
               << R"({"t":0.6,"cmd":"money","amount":2147483647})"
               << "\n"
               << R"({"t":0.7,"cmd":"quit"})"
               << "\n";
    }
    int status = 0;
    const std::string out = RunStackfort("--headless --reset-progress --seed 1 --script " + (data / "money.jsonl") +
                                             " --trace " + (data / "trace.jsonl") + " --data-dir " + data.path,
                                         status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // The first command fills the wallet to 2147483647. Adding the second would make 4294967294,
    // which wraps to -2 in 32 bits, so the game must report the overflow and keep the largest
    // value.
    EXPECT_NE(out.find("would overflow"), std::string::npos) << out;
    std::ifstream trace(data / "trace.jsonl");
    const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("event":"Snapshot","wallet":2147483647)"), std::string::npos) << text;
    // A minus sign right after the key would be a wrapped total in any money event, even if the
    // final snapshot looked right.
    EXPECT_EQ(text.find(R"("total":-)"), std::string::npos) << text;
    // The default of -1 tells a missing key from a saved amount. The store is read after the game
    // has exited, so this is what reached the disk.
    EXPECT_EQ(SqlitePreferenceStore(data / "prefs.db").GetInt("DataValue Money", -1), 2147483647);
}

}  // namespace
}  // namespace sf
