/*
 * Brings up the window, renderer, overlay, sound and controller as one unit and drives a scene
 * through them frame by frame. Attach must come before input can reach a scene; each frame then
 * runs BeginFrame, the caller's own update and drawing, and EndFrame. Window events pass
 * HandlePause first, which may keep them, and what gets through goes to FeedInput and on into the
 * scene's touch sources. The clock holds the pause state that the event handling, the frame's
 * delta time and the sound all follow.
 */
#include "engine/platform/sdl/WindowHost.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace sf {

WindowHost::~WindowHost() { Close(); }

// Each failure undoes what had already started, newest first, so a false return leaves no window
// open and no sound running.
bool WindowHost::Open(const WindowHostOptions& options, std::string& error) {
    _options = options;
    // Sound first: SDL's ALSA device watcher naps 100 ms at a time and stopping the audio waits
    // for its nap to end, so it starts before the window and naps while the rest opens.
    if (options.screenshotPath.empty()) _audio = std::make_unique<SdlAudio>();
    if (!_window.Open(options.window, error)) {
        _audio.reset();
        return false;
    }
    if (!_renderer.Init(error)) {
        _window.Close();
        _audio.reset();
        return false;
    }
    if (!_overlay.Init(_window, error)) {
        _renderer.Shutdown();
        _window.Close();
        _audio.reset();
        return false;
    }
    _gamepad = std::make_unique<SdlGamepad>();
    _haptics = std::make_unique<SdlHaptics>();
    Haptics::SetDevice(_haptics.get());
    // Event listeners run in the order added and stop at the first that returns true, so hot-plug
    // events get here before the pause handling can keep them.
    _window.AddEventListener(_haptics.get(), [h = _haptics.get()](const SDL_Event& e) { return h->HandleEvent(e); });
    _window.AddEventListener(&_clock, [this](const SDL_Event& e) { return HandlePause(e); });
    // Input listeners run after the event listeners, so a press that HandlePause kept does not get
    // this far, while releases still do.
    _window.AddInputListener(this, [this](const SDL_Event& e) { FeedInput(e); });
    // Fingers arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Screen::SetSize(_window.drawableWidth(), _window.drawableHeight());
    _frame = 0;
    _screenshotDone = _screenshotWritten = false;
    return true;
}

void WindowHost::Close() {
    if (!_window.IsOpen()) return;
    // The listener captured a raw pointer to the haptics object, so it is removed before the
    // object is freed. The global device is cleared only if it is still this one.
    if (_haptics) {
        _window.RemoveEventListener(_haptics.get());
        if (Haptics::device() == _haptics.get()) Haptics::SetDevice(nullptr);
        _haptics.reset();
    }
    _window.RemoveEventListener(this);
    _window.RemoveEventListener(&_clock);
    // Set on the clock directly, without the sound and touch side effects of SetPaused, so that a
    // later Open does not begin paused.
    _clock.SetPaused(false);
    _audio.reset();
    _gamepad.reset();
    // The overlay and the renderer go while the window still has its GL context; closing the
    // window destroys it.
    _overlay.Shutdown();
    _renderer.Shutdown();
    _window.Close();
    _touches = nullptr;
    _scene = nullptr;
    Input::Clear();
}

void WindowHost::Attach(Scene& scene) {
    scene.GetOrAddSystem<RenderSystem>().SetRenderer(&_renderer);
    _touches = &scene.GetOrAddSystem<TouchSourceSystem>();
    // BeginFrame pumps events before it refreshes this size, so without it the first frame's mouse
    // events would be scaled without a current window size.
    _touches->mouse().SetWindowSize(_window.windowWidth(), _window.windowHeight());
    _scene = &scene;
}

void WindowHost::Detach(Scene& scene) {
    if (_scene != &scene) return;
    if (auto* r = scene.GetSystem<RenderSystem>()) r->SetRenderer(nullptr);
    _touches = nullptr;
    _scene = nullptr;
}

namespace {
// Returns false and leaves `out` unset for a key that does not steer, so callers must test the
// result first.
bool JoystickKeyOf(SDL_Keycode k, JoystickKey& out) {
    switch (k) {
        case SDLK_UP: out = JoystickKey::Up; return true;
        case SDLK_DOWN: out = JoystickKey::Down; return true;
        case SDLK_LEFT: out = JoystickKey::Left; return true;
        case SDLK_RIGHT: out = JoystickKey::Right; return true;
        case SDLK_w: out = JoystickKey::W; return true;
        case SDLK_a: out = JoystickKey::A; return true;
        case SDLK_s: out = JoystickKey::S; return true;
        case SDLK_d: out = JoystickKey::D; return true;
        default: return false;
    }
}
}  // namespace

void WindowHost::FeedInput(const SDL_Event& e) {
    // Runs even with no scene attached, passing null, so plugging and unplugging is still
    // followed.
    if (_gamepad) _gamepad->HandleEvent(e, _touches ? &_touches->gamepad() : nullptr);
    if (!_touches) return;
    MouseTouchSource& mouse = _touches->mouse();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                mouse.ButtonDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                mouse.ButtonUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mouse.Motion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        // SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's window
        // points.
        case SDL_FINGERDOWN: _touches->touchScreen().FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_FINGERMOTION:
            _touches->touchScreen().FingerMotion(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP: _touches->touchScreen().FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            JoystickKey k;
            // Auto-repeat of a held key is dropped, so a key is set once when pressed and once
            // when released.
            if (e.key.repeat == 0 && JoystickKeyOf(e.key.keysym.sym, k))
                _touches->keyboard().SetKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            // Releases may go to another window once focus is gone, so everything held is let go
            // here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _touches->ReleaseAll();
            break;
        default: break;
    }
}

void WindowHost::SetPaused(bool paused) {
    if (paused == _clock.paused()) return;
    // Only pausing can be refused; resuming goes through whatever the options say.
    if (paused && !_options.pausable) return;
    _clock.SetPaused(paused);
    if (_audio) _audio->SetPaused(paused);
    if (paused && _touches) _touches->ReleaseAll();
    Log::InfoF(paused ? "paused" : "playing on");
}

bool WindowHost::HandlePause(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_p) {
                // A repeat does not toggle, or holding the key would flicker between paused and
                // playing, but it is still kept from the game. When pausing is off, SetPaused does
                // nothing and the key passes on.
                if (e.key.repeat == 0) SetPaused(!paused());
                return _options.pausable;
            }
            // Steering keys wait; the window's own keys (F11, the overlay's) still work.
            if (JoystickKey k; paused() && JoystickKeyOf(e.key.keysym.sym, k)) return true;
            return false;
        case SDL_WINDOWEVENT:
            // Regaining focus does not resume; that takes a key, a click, a tap or Start.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                SetPaused(true);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (!paused()) return false;
            SetPaused(false);
            // The press that resumes is kept, so it does not also act in the game.
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
                SetPaused(!paused());
                return true;
            }
            return paused();
        default: return false;
    }
}

bool WindowHost::BeginFrame(float& dt) {
    if (_screenshotDone) return false;
    // Frame pacing: the target rate holds whether or not the driver waits for the display
    // (a screenshot run renders its frames at once).
    const int target = !_options.screenshotPath.empty() ? 0
                       : _options.targetFrameRate >= 0  ? _options.targetFrameRate
                       : _scene                         ? _scene->targetFrameRate()
                                                        : 0;
    // With targetFrameRate at -1 and a scene asking for 60, the target is 60; with no scene, or in
    // a screenshot run, it is 0, which means unpaced.
    _clock.SetTargetFrameRate(target);
    if (const double wait = _clock.Pace(SdlWindow::Now()); wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Pumped after the wait, so the frame works with the newest input.
    _window.PumpEvents();
    if (_window.closeRequested()) return false;
    Screen::SetSize(_window.drawableWidth(), _window.drawableHeight());
    if (_touches && _gamepad) _gamepad->Poll(_touches->gamepad());
    // Mouse events come in window points; the touch source scales them to drawable pixels.
    if (_touches) _touches->mouse().SetWindowSize(_window.windowWidth(), _window.windowHeight());
    // `_frame` has not been raised yet, so the sum is the number of the frame now beginning: a
    // value of 1 pauses the first one. Coming before the delta time is chosen, it makes this
    // frame's `dt` 0 already.
    if (_frame + 1 == _options.pauseAtFrame) SetPaused(true);
    const float real = _clock.Tick(SdlWindow::Now());
    // Pause wins over screenshot mode. Otherwise a screenshot run steps by a fixed 1/60 s, so 30
    // frames are half a second of game time however long they take to draw.
    dt = paused() ? 0.0f : _options.screenshotPath.empty() ? real : kScreenshotDeltaTime;
    ++_frame;
    return true;
}

void WindowHost::EndFrame() {
    OverlayStats stats;
    stats.frameTime = _clock.smoothedFrameTime();
    stats.framesPerSecond = _clock.framesPerSecond();
    stats.render = _renderer.stats();
    stats.frame = _frame;
    stats.targetFrameRate = _clock.targetFrameRate();
    // A window destroyed by another program has nothing left to draw on.
    if (_window.lost()) return;
    _overlay.Draw(stats);
    // BeginFrame has already counted this frame, so with 30 the picture is taken at the end of the
    // 30th, overlay included, and before the swap, after which the back buffer's content is
    // undefined.
    if (!_options.screenshotPath.empty() && _frame >= _options.screenshotFrames) {
        _screenshotWritten = SaveScreenshot(_options.screenshotPath);
        // Set even when writing failed, so the next BeginFrame ends the loop instead of trying
        // again.
        _screenshotDone = true;
    }
    _window.SwapBuffers();
}

void WindowHost::ShowAtRememberedPlace() {
    WindowRect remembered;
    const bool hasRemembered = WindowPlacement::Load(remembered);
    const std::vector<WindowRect> areas = _window.UsableAreas();
    const WindowRect place = WindowPlacement::Choose(hasRemembered ? &remembered : nullptr, areas);
    // Placed while still hidden, so the window does not appear in one spot and then jump.
    _window.Place(place);
    _window.Show();
    Log::InfoF("window: ", place.width, " x ", place.height, " at ", place.x, ", ", place.y,
               hasRemembered ? " (as last left)" : "");
}

void WindowHost::RememberPlace() {
    WindowPlacement::Save(_window.windowedRect());
    _overlay.RememberPosition();
}

bool WindowHost::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    _renderer.ReadPixels(rgba, w, h);
    if (!Screenshot::WritePng(path, w, h, rgba)) return false;
    Log::InfoF("screenshot: ", path, " (", w, " x ", h, ")");
    return true;
}

}  // namespace sf
