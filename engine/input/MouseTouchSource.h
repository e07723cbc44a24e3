// The left mouse button as the first finger. The window hands in button and motion events
// in window coordinates (y down); Step() turns them into one touch per frame, y up, in
// screen pixels. A press and release that both fall between two frames still give a Began
// frame and then an Ended frame: a quick click is never lost.
#pragma once

#include <array>
#include <vector>

#include "engine/input/Input.h"

namespace sf {

class MouseTouchSource {
public:
    /// Size of the window in the units of its mouse events; 0 means the same as Screen.
    void SetWindowSize(int width, int height);

    void ButtonDown(float x, float y);
    void ButtonUp(float x, float y);
    void Motion(float x, float y);
    /// Ends a held button (focus lost, the window closed under the finger).
    void Cancel();

    /// Call once per frame; returns the frame's touches (empty while the button is up).
    const std::vector<Touch>& Step();

    /// Last known pointer position in screen pixels, y up, pressed or not.
    Vec2 position() const { return _position; }
    /// The button is held as far as the touches reported so far go.
    bool IsDown() const { return _tracker.IsDown(); }

private:
    struct Transition {
        bool down = false;
        Vec2 position;
    };
    static constexpr int kQueueCapacity = 16;

    Vec2 ToScreen(float x, float y) const;
    void Push(bool down, Vec2 position);
    bool LogicalDown() const;

    std::array<Transition, kQueueCapacity> _queue{};
    int _queueHead = 0;
    int _queueCount = 0;
    std::vector<Touch> _out;
    SingleFingerTracker _tracker;
    Vec2 _position;
    int _windowWidth = 0;
    int _windowHeight = 0;
};

}  // namespace sf
