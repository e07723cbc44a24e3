// One game per data folder: the lock is held for the run, refused to a second holder with a message
// that names the folder and the process, and never outlives its holder, however that one ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/FolderLock.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

TEST(FolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    FolderLock::Result result = FolderLock::Result::Unavailable;
    std::string message;
    auto first = FolderLock::TryTake(dir.Path(), result, message);
    ASSERT_TRUE(first);
    EXPECT_EQ(result, FolderLock::Result::Taken);

    // A second open of the lock file, as another game would make, even inside this process.
    EXPECT_FALSE(FolderLock::TryTake(dir.Path(), result, message));
    EXPECT_EQ(result, FolderLock::Result::InUse);
    EXPECT_NE(message.find("'" + dir.Path().string() + "' is in use"), std::string::npos) << message;
    EXPECT_NE(message.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << message;
    EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;

    first.reset();
    EXPECT_TRUE(FolderLock::TryTake(dir.Path(), result, message));
    EXPECT_EQ(result, FolderLock::Result::Taken);
}

// The lock file is only a name: deleting it (or putting another file in its place) while a game
// runs must not let a second game in, since the second would save over the first.
TEST(FolderLockTest, DeletingOrReplacingTheLockFileLetsNoSecondHolderIn) {
    TempDir dir;
    FolderLock::Result result = FolderLock::Result::Unavailable;
    std::string message;
    auto first = FolderLock::TryTake(dir.Path(), result, message);
    ASSERT_TRUE(first);
    for (const char* how : {"deleted", "replaced"}) {
        SCOPED_TRACE(how);
        std::filesystem::remove(dir / FolderLock::kFileName);
        if (how[0] == 'r') TempDir::Write(dir / FolderLock::kFileName, "1\n");
        EXPECT_FALSE(FolderLock::TryTake(dir.Path(), result, message));
        EXPECT_EQ(result, FolderLock::Result::InUse);
        EXPECT_NE(message.find("'" + dir.Path().string() + "' is in use"), std::string::npos) << message;
        EXPECT_EQ(message.find("(process"), std::string::npos) << "the file no longer names the holder: " << message;
    }
    first.reset();
    EXPECT_TRUE(FolderLock::TryTake(dir.Path(), result, message));
    EXPECT_EQ(result, FolderLock::Result::Taken);
}

TEST(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        FolderLock::Result result = FolderLock::Result::Unavailable;
        std::string message;
        auto lock = FolderLock::TryTake(dir.Path(), result, message);
        const char taken = lock ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(2);
        pause();  // holds the lock until killed
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    FolderLock::Result result = FolderLock::Result::Unavailable;
    std::string message;
    EXPECT_FALSE(FolderLock::TryTake(dir.Path(), result, message));
    EXPECT_EQ(result, FolderLock::Result::InUse);
    EXPECT_NE(message.find("(process " + std::to_string(child) + ")"), std::string::npos) << message;

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(FolderLock::TryTake(dir.Path(), result, message));
    EXPECT_EQ(result, FolderLock::Result::Taken);
    close(ready[0]);
    close(ready[1]);
}

TEST(FolderLockTest, AFolderWithoutRoomForTheLockIsReportedNotClaimed) {
    TempDir dir;
    FolderLock::Result result = FolderLock::Result::Taken;
    std::string message;
    EXPECT_FALSE(FolderLock::TryTake(dir / "missing", result, message));
    EXPECT_EQ(result, FolderLock::Result::Unavailable);
    EXPECT_NE(message.find("stackfort.lock"), std::string::npos) << message;
}

}  // namespace
}  // namespace sf
