// The developer overlay, drawn with Dear ImGui over the game (F1 shows and hides it): frame
// time and rate, draw calls, and a button for each developer command with its parameters.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "engine/render/RenderTypes.h"

namespace sf {

class SdlWindow;

struct OverlayStats {
    float frameTime = 0;  ///< seconds, smoothed
    float framesPerSecond = 0;
    RenderStats render;
    int frame = 0;
};

class DevOverlay {
public:
    DevOverlay() = default;
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// Sets up ImGui on the window's GL context and listens to its events (F1 toggles).
    bool Init(SdlWindow& window, std::string& error);
    void Shutdown();

    bool visible() const { return _visible; }
    void SetVisible(bool v) { _visible = v; }
    void Toggle() { _visible = !_visible; }

    /// Builds and draws the overlay into the current framebuffer (after the frame, before the swap).
    void Draw(const OverlayStats& stats);
    /// Name of the developer command the last button press ran (empty if none yet).
    const std::string& lastCommand() const { return _lastCommand; }
    /// Runs what a press of the command's button runs, with the overlay's current values.
    bool Press(const std::string& command);

private:
    bool HandleEvent(const SDL_Event& e);

    SdlWindow* _window = nullptr;
    bool _initialised = false;
    bool _visible = false;
    std::string _lastCommand;
    std::map<std::string, int> _numbers;        ///< "command/param" -> value being edited
    std::map<std::string, std::string> _texts;  ///< "command/param" -> text being edited
};

}  // namespace sf
