// The developer overlay, drawn with Dear ImGui over the game (F1 shows and hides it): frame
// time and rate, draw calls, a button for each developer command with its parameters, and
// what the last command said (its errors in red). It opens at the right edge, between the top
// bar strip and the bottom controls, where it hides no game control; dragged elsewhere, it
// stays there (the place is kept in the preferences). ImGui is fed the pointer from the
// window's own mouse events, not the global mouse state, which stays stale under XTEST input
// (VNC, remote desktops, xdotool).
#pragma once

#include <array>

#include <SDL.h>

#include <map>
#include <string>

#include "engine/render/RenderTypes.h"

namespace sf {

class SdlWindow;

struct OverlayStats {
    float frameTime = 0;        ///< seconds, smoothed
    float framesPerSecond = 0;  ///< achieved, smoothed
    int targetFrameRate = 0;    ///< what the loop is paced to; 0 unpaced
    RenderStats render;
    int frame = 0;
};

class DevOverlay {
public:
    /// Gap kept between the overlay and the window's edges, points.
    static constexpr float kEdgeGap = 8;
    /// Height of the overlay's centre by default, as a fraction of the window's height from the
    /// top: below the bars and buttons of the top strip, above the bottom controls.
    static constexpr float kDefaultCentreY = 0.55f;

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

    /// Top-left corner of the overlay in window points, once it has been drawn.
    bool HasPosition() const { return _hasPosition; }
    float positionX() const { return _x; }
    float positionY() const { return _y; }
    /// Saves the place the overlay was dragged to in the preferences (nothing when it was not).
    void RememberPosition() const;

    /// The pointer as the overlay last saw it from the window's events, window points.
    float mouseX() const { return _mouseX; }
    float mouseY() const { return _mouseY; }

private:
    bool HandleEvent(const SDL_Event& e);
    /// Hands ImGui the pointer the window's events described (after the backend's frame start).
    void FeedMouse();
    void DrawOutcome();
    /// Whether a window point lies on the overlay as last drawn.
    bool IsOnOverlay(int x, int y) const;

    SdlWindow* _window = nullptr;
    bool _initialised = false;
    bool _visible = false;
    std::string _lastCommand;
    std::map<std::string, int> _numbers;        ///< "command/param" -> value being edited
    std::map<std::string, std::string> _texts;  ///< "command/param" -> text being edited

    // The pointer from the window's events.
    float _mouseX = -1, _mouseY = -1;
    bool _mouseInside = false;
    bool _held[3] = {};
    /// A press seen since the last frame: held for that frame even if released already, so a
    /// click shorter than a frame is not lost.
    bool _pressed[3] = {};
    /// The overlay's window as last drawn: left, top, right, bottom in window points.
    std::array<float, 4> _drawnRect = {0, 0, 0, 0};

    // Placement.
    bool _placementLoaded = false;
    bool _hasRemembered = false;  ///< a dragged-to place came from the preferences
    bool _moved = false;          ///< the player dragged it (or it came from the preferences)
    bool _hasPosition = false;
    float _x = 0, _y = 0;
};

}  // namespace sf
