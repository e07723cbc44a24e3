// Real processes killed with SIGKILL, so no destructor or atexit handler gets a chance to tidy up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

// Exit codes a child uses when it did not get as far as being killed.
constexpr int kChildSaveFailed = 3;
constexpr int kChildThrew = 4;
constexpr int kChildFinished = 5;

// Runs body in a forked child; the child never returns into the test runner.
pid_t Spawn(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    try {
        body();
    } catch (...) {
        _exit(kChildThrew);
    }
    _exit(kChildFinished);
}

// "killed by SIGKILL", or how the child ended otherwise.
std::string WaitForEnd(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "waitpid failed";
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL ? "killed by SIGKILL" : "other signal";
    return "exited with " + std::to_string(WEXITSTATUS(status));
}

struct KillCase {
    const char* name;
    bool saveBeforeKill;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KilledChild : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledChild, LeavesExactlyTheSavedValues) {
    TempDir dir;
    const std::filesystem::path path = dir / "prefs.db";
    {
        SqlitePreferenceStore store(path);
        store.SetInt("lives", 3);
        store.SetFloat("volume", 0.75f);
        store.SetString("name", "old");
        store.SetInt("fov", 90);
    }
    const bool save = GetParam().saveBeforeKill;
    const pid_t child = Spawn([&] {
        SqlitePreferenceStore store(path);
        store.SetInt("lives", 9);
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "new");
        store.DeleteKey("fov");
        store.SetInt("added", 1);
        if (save && !store.Save()) _exit(kChildSaveFailed);
        kill(getpid(), SIGKILL);
    });
    ASSERT_GT(child, 0);
    ASSERT_EQ(WaitForEnd(child), "killed by SIGKILL");

    SqlitePreferenceStore store(path);
    if (save) {
        EXPECT_EQ(store.GetInt("lives", 0), 9);
        EXPECT_EQ(store.GetFloat("volume", 0.0f), 0.25f);
        EXPECT_EQ(store.GetString("name", ""), "new");
        EXPECT_FALSE(store.HasKey("fov"));
        EXPECT_EQ(store.GetInt("added", 0), 1);
    } else {
        EXPECT_EQ(store.GetInt("lives", 0), 3);
        EXPECT_EQ(store.GetFloat("volume", 0.0f), 0.75f);
        EXPECT_EQ(store.GetString("name", ""), "old");
        EXPECT_EQ(store.GetInt("fov", 0), 90);
        EXPECT_FALSE(store.HasKey("added"));
    }
}

INSTANTIATE_TEST_SUITE_P(Crash, KilledChild,
                         ::testing::Values(KillCase{"BeforeSave", false}, KillCase{"RightAfterSave", true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A child saves a new generation of many keys over and over and is killed at some moment, most likely
// in the middle of a save. Whatever it reached, every key must come from the same generation.
TEST(KilledDuringSave, NeverLeavesAMixOfOldAndNewValues) {
    constexpr int kKeys = 300;
    const int delaysMs[] = {0, 1, 2, 5, 10, 20, 40};
    for (const int delayMs : delaysMs) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the first save");
        TempDir dir;
        const std::filesystem::path path = dir / "prefs.db";
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = Spawn([&] {
            close(ready[0]);
            SqlitePreferenceStore store(path);
            for (int generation = 1; generation < 1000000; ++generation) {
                for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
                store.SetString("generation", std::to_string(generation));
                if (!store.Save()) _exit(kChildSaveFailed);
                if (generation == 1 && write(ready[1], "x", 1) != 1) _exit(kChildSaveFailed);
            }
        });
        ASSERT_GT(child, 0);
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        ASSERT_EQ(WaitForEnd(child), "killed by SIGKILL");
        ASSERT_TRUE(started);

        SqlitePreferenceStore store(path);
        const int generation = store.GetInt("key0", -1);
        EXPECT_GE(generation, 1);
        EXPECT_EQ(store.GetString("generation", ""), std::to_string(generation));
        int mismatched = 0;
        for (int k = 0; k < kKeys; ++k) mismatched += store.GetInt("key" + std::to_string(k), -1) != generation;
        EXPECT_EQ(mismatched, 0) << "generation " << generation;
    }
}

}  // namespace
}  // namespace sf
