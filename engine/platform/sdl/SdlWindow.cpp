#include "engine/platform/sdl/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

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
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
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
    if (options.fullscreen) SetFullscreen(true);
    RefreshSizes();
    return true;
}

void SdlWindow::Close() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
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
    RefreshSizes();
}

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
                case SDL_WINDOWEVENT_RESIZED: RefreshSizes(); break;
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

void SdlWindow::SetFullscreen(bool on) {
    if (!_window) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::ErrorF("window: cannot ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
        return;
    }
    _fullscreen = on;
    RefreshSizes();
}

void SdlWindow::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

double SdlWindow::Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace sf
