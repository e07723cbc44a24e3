// The start in two steps, as a window run takes it (the preparation on a second thread while the
// window opens, the scene after): the game plays exactly as after a start on one thread, and a
// fault of either step ends a window run with the message and exit status a headless run gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "app/GameRun.h"
#include "engine/core/Screen.h"
#include "engine/prefs/FolderLock.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::RunStackfort;
using test::TempDir;

/// Window runs in this test use the offscreen driver; the variable is put back afterwards.
class OffscreenWindows {
public:
    OffscreenWindows() {
        if (const char* now = std::getenv("SDL_VIDEODRIVER")) _previous = now;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenWindows() {
        if (_previous)
            setenv("SDL_VIDEODRIVER", _previous->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    OffscreenWindows(const OffscreenWindows&) = delete;
    OffscreenWindows& operator=(const OffscreenWindows&) = delete;

private:
    std::optional<std::string> _previous;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Plays the first 15 s of the demo in a window's way (content watched, the other levels'
/// checks after the first frame) and returns its trace; `split` prepares on another thread.
std::string PlayDemoStart(bool split) {
    TempDir dir;
    AppOptions options;
    options.contentDir = STACKFORT_SOURCE_DIR "/content";
    options.scriptPath = STACKFORT_SOURCE_DIR "/tools/demo.jsonl";
    options.dataDir = dir / "data";
    options.tracePath = dir / "trace.jsonl";
    options.resetProgress = true;
    options.seed = 1;
    Screen::SetSize(1080, 1920);
    {
        GameRun run(options);
        std::string error;
        if (split) {
            bool prepared = false;
            std::thread preparation([&] { prepared = run.Prepare(error); });
            preparation.join();
            EXPECT_TRUE(prepared) << error;
            if (!prepared) return {};
            EXPECT_TRUE(run.BuildScene(error)) << error;
        } else {
            EXPECT_TRUE(run.Start(error)) << error;
        }
        if (!error.empty()) return {};
        for (int i = 0; i < 15 * 60 && !run.quitRequested(); ++i) run.Frame(1.0f / 60.0f);
        EXPECT_TRUE(run.Finish(error)) << error;
    }
    return ReadFile(dir / "trace.jsonl");
}

TEST(SplitStartTest, PreparedOnAnotherThreadTheGamePlaysAsAfterAStartOnOne) {
    const std::string oneThread = PlayDemoStart(false);
    const std::string split = PlayDemoStart(true);
    ASSERT_NE(oneThread.find(R"("event":"LevelLoaded")"), std::string::npos) << oneThread;
    ASSERT_NE(oneThread.find(R"("event":"ItemTaken")"), std::string::npos) << "the demo got to carrying";
    EXPECT_TRUE(split == oneThread) << "one thread:\n" << oneThread << "\nsplit:\n" << split;
}

TEST(SplitStartTest, BuildingTheSceneOfARunThatWasNotPreparedIsRefused) {
    GameRun run(AppOptions{});
    std::string error;
    EXPECT_FALSE(run.BuildScene(error));
    EXPECT_EQ(error, "the run was not prepared");
}

TEST(WindowStartTest, AFaultOfEitherStartStepEndsAWindowRunAsItEndsAHeadlessOne) {
    TempDir dir;
    const std::string inUse = dir / "in-use";
    fs::create_directories(inUse);
    FolderLock::Result result = FolderLock::Result::Unavailable;
    std::string message;
    // This test process stands for a game already running on that folder.
    auto running = FolderLock::TryTake(inUse, result, message);
    ASSERT_TRUE(running) << message;
    struct Case {
        std::string what;
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"the data folder is in use", "--data-dir " + inUse,
         "stackfort: the data folder '" + inUse + "' is in use by another running game"},
        {"the trace cannot be written", "--data-dir " + (dir / "a") + " --trace " + (dir / "no-such/trace.jsonl"),
         "stackfort: cannot write the trace " + (dir / "no-such/trace.jsonl")},
        {"the input script is missing (the scene step)",
         "--data-dir " + (dir / "b") + " --script " + (dir / "no-such.jsonl"),
         "stackfort: cannot read the input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int headlessStatus = 0;
        const std::string headless = RunStackfort("--headless --frames 5 --seed 1 " + c.args, headlessStatus);
        int windowStatus = 0;
        std::string window;
        {
            OffscreenWindows offscreen;
            window = RunStackfort("--frames 5 --seed 1 " + c.args, windowStatus);
        }
        ASSERT_TRUE(WIFEXITED(windowStatus)) << "the window run crashed: " << window;
        EXPECT_EQ(WEXITSTATUS(windowStatus), 1) << window;
        EXPECT_EQ(windowStatus, headlessStatus);
        EXPECT_NE(headless.find(c.error), std::string::npos) << headless;
        EXPECT_NE(window.find(c.error), std::string::npos) << window;
    }
    EXPECT_FALSE(fs::exists(fs::path(inUse) / "prefs.db")) << "the refused game opened the store";
}

}  // namespace
}  // namespace sf
