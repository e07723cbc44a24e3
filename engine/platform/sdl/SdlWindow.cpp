#include "engine/platform/sdl/SdlWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/X11Window.h"

namespace sf {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), options.x, options.y, std::max(options.width, 1),
                               std::max(options.height, 1), flags);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Late swap tearing where it exists, plain vsync otherwise; no vsync is fine too.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    _closeRequested = false;
    _focused = true;
    _fullscreen = _covering = false;
    X11Window::Guard(_window);
    RefreshSizes();
    RefreshWindowed();
    if (options.fullscreen) SetFullscreen(true);
    RefreshSizes();
    return true;
}

void SdlWindow::Close() {
    // A broken X connection takes every call with it: leave the rest to the process's end.
    const bool connectionLost = X11Window::IsConnectionLost();
    const bool guarded = _window != nullptr;
    // Still guarded while it goes: destroying a window someone else destroyed is an X error.
    if (_context && !connectionLost) SDL_GL_DeleteContext(_context);
    if (_window && !connectionLost) SDL_DestroyWindow(_window);
    if (guarded) X11Window::Sync();
    _context = nullptr;
    _window = nullptr;
    if (_sdlStarted && !connectionLost) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (guarded) X11Window::Unguard();
    _sdlStarted = false;
}

void SdlWindow::AddEventListener(const void* key, EventListener listener) {
    _listeners.push_back({key, std::move(listener)});
}

void SdlWindow::AddInputListener(const void* key, InputListener listener) {
    _inputListeners.push_back({key, std::move(listener)});
}

void SdlWindow::RemoveEventListener(const void* key) {
    std::erase_if(_listeners, [key](const Listener& l) { return l.key == key; });
    std::erase_if(_inputListeners, [key](const GameListener& l) { return l.key == key; });
}

void SdlWindow::PumpEvents() {
    if (X11Window::IsConnectionLost()) {
        _closeRequested = true;
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_SYSWMEVENT) {
            X11Window::HandleEvent(e);
            continue;
        }
        bool kept = false;
        for (Listener& l : _listeners)
            if (l.fn(e)) {
                kept = true;
                break;
            }
        // A kept press must not start a touch, but a release always ends one.
        const bool always = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYUP || e.type == SDL_FINGERUP ||
                            e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT;
        if (kept && !always) continue;
        HandleEvent(e);
        for (GameListener& l : _inputListeners) l.fn(e);
    }
    // Destroyed by another program: as a close, so the game saves and ends.
    if (lost()) _closeRequested = true;
    RefreshSizes();
}

bool SdlWindow::lost() const { return X11Window::IsLost(); }

void SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    Application::SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release of a held button may never arrive: lift the finger now.
                    _focused = false;
                    _mouseDown = false;
                    Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MOVED:
                    RefreshSizes();
                    RefreshWindowed();
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION: _mouse = ToPixels(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                _mouse = ToPixels(e.button.x, e.button.y);
                _mouseDown = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                _mouse = ToPixels(e.button.x, e.button.y);
                _mouseDown = false;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            break;
        default: break;
    }
}

void SdlWindow::RefreshSizes() {
    if (!_window) return;
    SDL_GetWindowSize(_window, &_windowW, &_windowH);
    SDL_GL_GetDrawableSize(_window, &_drawableW, &_drawableH);
    if (_drawableW <= 0 || _drawableH <= 0) {
        _drawableW = _windowW;
        _drawableH = _windowH;
    }
}

Vec2 SdlWindow::ToPixels(int x, int y) const {
    const float sx = _windowW > 0 ? static_cast<float>(_drawableW) / static_cast<float>(_windowW) : 1.0f;
    const float sy = _windowH > 0 ? static_cast<float>(_drawableH) / static_cast<float>(_windowH) : 1.0f;
    // Pixel centres, counted from the bottom edge.
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(_drawableH) - (static_cast<float>(y) + 0.5f) * sy};
}

void SdlWindow::RefreshWindowed() {
    if (!_window || _fullscreen || lost()) return;
    // SDL already counts a fullscreen window at the display's size; that is not a place to keep.
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    WindowRect r;
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.width, &r.height);
    _windowed = r;
}

void SdlWindow::SetFullscreen(bool on) {
    if (!_window || lost()) return;
    if (on == _fullscreen) return;
    if (on) {
        RefreshWindowed();
        // Without a window manager nobody carries out a fullscreen request: SDL would report
        // the display's size while the window stays as it was.
        _covering = !X11Window::HasWindowManager(_window);
        if (_covering) {
            SDL_Rect bounds;
            const int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
            if (SDL_GetDisplayBounds(display, &bounds) != 0) {
                Log::ErrorF("window: cannot enter fullscreen: ", SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(_window, SDL_FALSE);
            SDL_SetWindowPosition(_window, bounds.x, bounds.y);
            SDL_SetWindowSize(_window, bounds.w, bounds.h);
            SDL_RaiseWindow(_window);
        } else if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::ErrorF("window: cannot enter fullscreen: ", SDL_GetError());
            return;
        }
    } else if (_covering) {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
        _covering = false;
    } else if (SDL_SetWindowFullscreen(_window, 0) != 0) {
        Log::ErrorF("window: cannot leave fullscreen: ", SDL_GetError());
        return;
    }
    _fullscreen = on;
    // The sizes SDL reports from now on are the ones drawn at; resize events keep them current.
    RefreshSizes();
}

std::vector<WindowRect> SdlWindow::UsableAreas() const {
    std::vector<WindowRect> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    // The display the window is on comes first: it is where a default window opens.
    const int current = _window ? SDL_GetWindowDisplayIndex(_window) : -1;
    if (current > 0 && current < static_cast<int>(areas.size()))
        std::rotate(areas.begin(), areas.begin() + current, areas.begin() + current + 1);
    return areas;
}

void SdlWindow::Place(const WindowRect& rect) {
    if (!_window || lost() || rect.width <= 0 || rect.height <= 0) return;
    if (_fullscreen) {
        _windowed = rect;
        return;
    }
    SDL_SetWindowSize(_window, rect.width, rect.height);
    SDL_SetWindowPosition(_window, rect.x, rect.y);
    _windowed = rect;
    RefreshSizes();
}

void SdlWindow::Show() {
    if (!_window || lost()) return;
    const bool wasHidden = SDL_GetWindowFlags(_window) & SDL_WINDOW_HIDDEN;
    SDL_ShowWindow(_window);
    if (!wasHidden || _fullscreen || !X11Window::IsX11(_window) || !X11Window::HasWindowManager(_window)) return;
    // A window manager takes the place asked for before mapping as its frame's, which puts the
    // drawing area a title bar lower each run. Once the frame is known SDL allows for it, so
    // the place is asked again then (a few milliseconds; events stay queued).
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0)) break;
        SDL_Delay(4);
    }
    if (top > 0 || left > 0) SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
}

void SdlWindow::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
    if (!_window || width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::ErrorF("window: cannot make the icon: ", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::SwapBuffers() {
    if (_window && !lost()) SDL_GL_SwapWindow(_window);
}

double SdlWindow::Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace sf
