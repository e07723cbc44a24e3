// The game's window: SDL2 with an OpenGL 3.3 core context. Portrait 540 x 960 unless told a
// place (the game picks one that fits the display), resizable, F11 for fullscreen with or
// without a window manager, high-DPI aware (sizes handed out are drawable pixels).
// Pumps events: quit, focus (a lost focus also lifts the mouse button), resizes, moves, F11,
// the window destroyed by another program (a close), and hands them to listeners (the
// overlay first, then the game's input).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/platform/WindowPlacement.h"

namespace sf {

struct WindowOptions {
    std::string title = "Stackfort";
    int width = 540;  ///< window size in screen points
    int height = 960;
    int x = SDL_WINDOWPOS_CENTERED;  ///< position of the drawing area's top-left corner, screen points
    int y = SDL_WINDOWPOS_CENTERED;
    bool hidden = false;  ///< opened unseen, to be placed and shown later (Show)
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool fullscreen = false;
};

class SdlWindow {
public:
    /// Sees every event first; returning true keeps it from the game.
    using EventListener = SmallFunction<bool(const SDL_Event&)>;
    /// Sees what reaches the game: events no event listener kept, and always button and key
    /// releases, window events and quit (so nothing stays held).
    using InputListener = SmallFunction<void(const SDL_Event&)>;

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Starts SDL's video, opens the window and makes its GL context current.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    /// Reads every pending event. Call once a frame, before reading the mouse or keys.
    void PumpEvents();
    bool closeRequested() const { return _closeRequested; }
    void RequestClose() { _closeRequested = true; }

    void AddEventListener(const void* key, EventListener listener);
    void AddInputListener(const void* key, InputListener listener);
    /// Removes both kinds of listener registered under `key`.
    void RemoveEventListener(const void* key);

    /// Size of the drawing surface in pixels (larger than the window on high-DPI screens).
    int drawableWidth() const { return _drawableW; }
    int drawableHeight() const { return _drawableH; }
    int windowWidth() const { return _windowW; }
    int windowHeight() const { return _windowH; }

    /// Left button held after the last pump (as far as the game saw it).
    bool mouseDown() const { return _mouseDown; }
    /// Pointer position in drawable pixels, y up from the bottom edge.
    Vec2 mousePosition() const { return _mouse; }

    bool focused() const { return _focused; }
    bool fullscreen() const { return _fullscreen; }
    /// Fullscreen on the window's display. With a window manager it is asked for fullscreen;
    /// without one (which would leave the window as it was) the window itself covers the
    /// display without its frame. Leaving restores the size and place it had.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }

    /// The usable area of every display (without panels and docks), screen points.
    std::vector<WindowRect> UsableAreas() const;
    /// Moves and sizes the window (its drawing area); while fullscreen, where it returns to.
    void Place(const WindowRect& rect);
    void Show();
    /// Where the window was and how large, the last time it was not fullscreen.
    const WindowRect& windowedRect() const { return _windowed; }
    /// The icon, `width` x `height` pixels of RGBA, rows top first.
    void SetIcon(int width, int height, const std::vector<uint8_t>& rgba);
    /// Another program destroyed the window (or the display went away): closeRequested is set
    /// and nothing more may be drawn.
    bool lost() const;

    void SwapBuffers();
    /// Seconds from a fixed origin, from the high-resolution counter.
    static double Now();

    SDL_Window* handle() const { return _window; }
    SDL_GLContext glContext() const { return _context; }

private:
    void HandleEvent(const SDL_Event& e);
    void RefreshSizes();
    /// Remembers the window's place while it is not fullscreen.
    void RefreshWindowed();
    Vec2 ToPixels(int x, int y) const;

    struct Listener {
        const void* key;
        EventListener fn;
    };
    struct GameListener {
        const void* key;
        InputListener fn;
    };
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::vector<Listener> _listeners;
    std::vector<GameListener> _inputListeners;
    int _drawableW = 0, _drawableH = 0, _windowW = 0, _windowH = 0;
    Vec2 _mouse;
    bool _mouseDown = false;
    bool _focused = true;
    bool _fullscreen = false;
    /// Fullscreen is the window covering its display (no window manager to ask).
    bool _covering = false;
    WindowRect _windowed;
    bool _closeRequested = false;
    bool _sdlStarted = false;
};

}  // namespace sf
