// The window mode: the game in an SDL2 window drawn with OpenGL, the mouse (or a touch
// screen, or the arrow keys) as the finger, F1 for the developer overlay, F2 for the developer
// panel, F11 for fullscreen. With --screenshot it renders a few frames at a fixed 1/60 s, writes the PNG
// and exits; with --frames it stops after that many frames, with --first-level-frame right after
// the first frame that shows the level (the start-up measure, bench/startup).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameRun.h"
#include "app/WindowIcon.h"
#include "app/WindowMain.h"
#include "engine/core/Log.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/sdl/WindowHost.h"
#include "game/ui/DevPanel.h"

namespace sf {

namespace {
/// Frames rendered before a screenshot when --frames does not say: half a second of play,
/// enough for the start-up scene to load and settle.
constexpr int kScreenshotFrames = 30;
}  // namespace

int RunWindowed(const AppOptions& options) {
    WindowHostOptions hostOptions;
    hostOptions.screenshotPath = options.screenshotPath;
    hostOptions.screenshotFrames = options.frames >= 0 ? std::max(options.frames, 1) : kScreenshotFrames;
    hostOptions.targetFrameRate = options.fps;
    hostOptions.pausable = options.scriptPath.empty();
    hostOptions.pauseAtFrame = options.pauseAtFrame;
    // Desktop window: opened unseen, then placed once the preferences (where the player left
    // it) are open. Screenshots keep the fixed 540 x 960; --window sets the size (and is not
    // remembered, so a one-off size does not replace where the player left the window).
    const bool placed = options.screenshotPath.empty() && options.windowWidth == 0;
    hostOptions.window.hidden = placed;
    if (options.windowWidth > 0) {
        hostOptions.window.width = options.windowWidth;
        hostOptions.window.height = options.windowHeight;
    }

    WindowHost host;
    GameRun run(options);
    // Start-up: the game's preparation (saves, content, the first level's navigation) runs
    // beside the window's opening, which keeps this thread busy in SDL and the driver and
    // touches none of it; the scene is built here once both are done.
    std::string prepareError;
    bool prepared = false;
    std::exception_ptr prepareFailure;
    std::thread preparation([&run, &prepareError, &prepared, &prepareFailure] {
        try {
            prepared = run.Prepare(prepareError);
        } catch (...) {
            prepareFailure = std::current_exception();
        }
    });
    std::string error;
    const bool opened = host.Open(hostOptions, error);
    preparation.join();
    if (prepareFailure) std::rethrow_exception(prepareFailure);
    // The window's fault first, as when nothing was prepared before it opened.
    if (!opened) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    if (!prepared || !run.BuildScene(error)) {
        std::fprintf(stderr, "stackfort: %s\n", (prepared ? error : prepareError).c_str());
        return 1;
    }
    host.Attach(run.scene());
    // Developer panel: F2 opens and closes it (not while the overlay takes the typing).
    host.window().AddInputListener(&run, [](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F2 && e.key.repeat == 0) DevPanel::ToggleRequested();
    });
    // Desktop window: its icon and place.
    host.window().SetIcon(WindowIcon::kSize, WindowIcon::kSize, WindowIcon::Pixels());
    if (placed) host.ShowAtRememberedPlace();

    // Autoplay in the window: at the window's pace, so a person can watch; a real touch takes
    // over and the player program waits until the hands have been off for a while.
    std::unique_ptr<AutoplaySession> autoplay;
    if (!options.autoplay.empty()) {
        run.scene().GetOrAddSystem<TouchSourceSystem>().SetLiveTakeover(true);
        autoplay = std::make_unique<AutoplaySession>(run, options);
    }

    const bool stopAfterFrames = options.screenshotPath.empty() && options.frames >= 0;
    float dt = 0;
    while (!run.quitRequested() && host.BeginFrame(dt)) {
        FrameLoop::Turn(run.scene(), host.clock(), dt, [&run, &autoplay](float frameDt) {
            if (autoplay) autoplay->BeforeFrame();
            run.Frame(frameDt);
        });
        host.EndFrame();
        if (autoplay && autoplay->AfterFrame()) break;
        if (stopAfterFrames && host.frame() >= options.frames) break;
        if (options.firstLevelFrame && run.levelShown()) {
            // The wall clock at the swap, for the start-up measure's time without the teardown.
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            Log::InfoF("first frame with the level: frame ", host.frame(), ", swapped at ",
                       static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, " ns");
            break;
        }
    }
    if (autoplay && !autoplay->Finish(error)) std::fprintf(stderr, "stackfort: %s\n", error.c_str());
    autoplay.reset();
    host.window().RemoveEventListener(&run);
    host.Detach(run.scene());
    // Desktop window: kept before the preferences are saved (also when another program
    // destroyed the window: that ends the run like a close).
    if (placed) host.RememberPlace();
    if (!run.Finish(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    if (!options.screenshotPath.empty()) {
        if (!host.screenshotWritten()) {
            std::fprintf(stderr, "stackfort: the screenshot %s was not written\n", options.screenshotPath.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sf
