// Runs a scene in a window: the SDL window, the OpenGL renderer, the developer overlay and
// the game controller with its rumble and the sound card, plus the per-frame chores (events into the scene's touch
// sources: mouse, touch screen, controller stick, keyboard joystick; the screen size; the real frame time) and the
// "render N frames, write a PNG" mode.
// The game's window mode and the samples program both drive their loop through it.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameClock.h"
#include "engine/platform/sdl/DevOverlay.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlGamepad.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace sf {

class Scene;
class TouchSourceSystem;

struct WindowHostOptions {
    WindowOptions window;
    std::string screenshotPath;  ///< when set: render `screenshotFrames` frames, write this PNG, stop
    int screenshotFrames = 30;
    /// Frames a second the loop is paced to: -1 follows the attached scene's target, 0 is unpaced.
    int targetFrameRate = -1;
    /// Escape, P, a lost focus or a minimised window pause the game; off for scripted runs,
    /// which never pause.
    bool pausable = true;
    /// Pauses as this frame begins, as a press of P would (a screenshot of the paused game); -1: never.
    int pauseAtFrame = -1;
};

class WindowHost {
public:
    static constexpr float kScreenshotDeltaTime = 1.0f / 60.0f;

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool Open(const WindowHostOptions& options, std::string& error);
    void Close();

    /// Draws `scene` through the window's renderer and feeds it the window's input from now on.
    void Attach(Scene& scene);
    /// Stops feeding `scene` (call before destroying a scene that was attached).
    void Detach(Scene& scene);

    /// Reads events into the attached scene's touch sources and sets Screen's size. Returns false
    /// when the loop should end (window closed, screenshot written). `dt` is the real time
    /// since the last frame, at most 0.1 s; in screenshot mode a fixed 1/60 s.
    bool BeginFrame(float& dt);
    /// Draws the overlay, writes the screenshot when it is due, shows the picture.
    void EndFrame();

    /// The game's time stands still (FrameLoop then only draws the scene, with the pause card).
    bool paused() const { return _clock.paused(); }
    /// Pausing lifts every finger and key, so nothing is held when the game plays on.
    void SetPaused(bool paused);

    /// Screenshot mode finished; whether the PNG was written.
    bool screenshotDone() const { return _screenshotDone; }
    bool screenshotWritten() const { return _screenshotWritten; }
    int frame() const { return _frame; }

    /// Reads the current picture and writes it as a PNG (before the swap).
    bool SaveScreenshot(const std::string& path);

    /// Places the window (opened hidden) where the preferences say the player left it, made
    /// to fit the displays there are now, or at a portrait size that fits this display, and
    /// shows it. Call once the preferences are open.
    void ShowAtRememberedPlace();
    /// Keeps the window's size and place (the windowed one, when fullscreen) and the place the
    /// overlay was dragged to in the preferences. Call before they are saved and closed.
    void RememberPlace();

    SdlWindow& window() { return _window; }
    GlRenderer& renderer() { return _renderer; }
    DevOverlay& overlay() { return _overlay; }
    const FrameClock& clock() const { return _clock; }

private:
    void FeedInput(const SDL_Event& e);
    /// Pause and resume: Escape, P and a controller's Start toggle, a lost focus or a
    /// minimised window pauses, a click or a tap resumes. While paused no press reaches the game. True keeps the event.
    bool HandlePause(const SDL_Event& e);

    WindowHostOptions _options;
    SdlWindow _window;
    GlRenderer _renderer;
    DevOverlay _overlay;
    std::unique_ptr<SdlHaptics> _haptics;
    std::unique_ptr<SdlAudio> _audio;
    std::unique_ptr<SdlGamepad> _gamepad;  ///< none for screenshots, which are silent
    FrameClock _clock;
    TouchSourceSystem* _touches = nullptr;
    Scene* _scene = nullptr;
    int _frame = 0;
    bool _screenshotDone = false;
    bool _screenshotWritten = false;
};

}  // namespace sf
