// The window mode: the game in an SDL2 window drawn with OpenGL, the mouse (or a touch
// screen, or the arrow keys) as the finger, F1 for the developer overlay, F11 for
// fullscreen. With --screenshot it renders a few frames at a fixed 1/60 s, writes the PNG
// and exits; with --frames it stops after that many frames.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GameRun.h"
#include "app/WindowMain.h"
#include "engine/platform/sdl/WindowHost.h"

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

    WindowHost host;
    std::string error;
    if (!host.Open(hostOptions, error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    GameRun run(options);
    if (!run.Start(error)) {
        std::fprintf(stderr, "stackfort: %s\n", error.c_str());
        return 1;
    }
    host.Attach(run.scene());

    const bool stopAfterFrames = options.screenshotPath.empty() && options.frames >= 0;
    float dt = 0;
    while (!run.quitRequested() && host.BeginFrame(dt)) {
        run.Frame(dt);
        host.EndFrame();
        if (stopAfterFrames && host.frame() >= options.frames) break;
    }
    host.Detach(run.scene());
    if (!options.screenshotPath.empty()) {
        if (!host.screenshotWritten()) {
            std::fprintf(stderr, "stackfort: the screenshot %s was not written\n", options.screenshotPath.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sf
