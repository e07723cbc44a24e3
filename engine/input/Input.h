// Touches of the current frame. Screen positions are pixels of the current screen, y up.
// Sources (mouse, touch screen, keyboard, script) feed touches in; game code reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A game controller's buttons, named by their place on the usual pad (A is the bottom one).
enum class GamepadButton : uint8_t { A, B, X, Y, Start };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
    /// The keyboard joystick's finger: it steers like a finger but never presses the interface.
    bool synthetic = false;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int i) { return _touches[static_cast<size_t>(i)]; }
    static const std::vector<Touch>& touches() { return _touches; }
    /// Where the pointer is (the first touch, or the last mouse position), in screen pixels.
    static Vec2 pointerPosition() { return _pointer; }
    static bool pointerDown() {
        return !_touches.empty() && _touches[0].phase != TouchPhase::Ended && _touches[0].phase != TouchPhase::Canceled;
    }

    /// Replaces this frame's touches (called once per frame by the active source), then
    /// raises OnTouchesSet so the interface handles the pointer before any Update runs.
    static void SetTouches(const std::vector<Touch>& touches);
    static void SetPointer(Vec2 p) { _pointer = p; }
    static void Clear();

    /// Raised by every SetTouches, after the touches are in place.
    static inline Event<> OnTouchesSet;
    /// A game controller's button went down; raised at the frame's input, after the touches.
    static inline Event<GamepadButton> OnGamepadButton;

private:
    static inline std::vector<Touch> _touches;
    static inline Vec2 _pointer;
};

/// Turns "finger down / at / up" samples into touch phases, one finger.
class SingleFingerTracker {
public:
    /// Call once per frame with the finger's state; returns the touch list for the frame.
    const std::vector<Touch>& Step(bool down, Vec2 position, bool synthetic = false);
    bool IsDown() const { return _down; }
    Vec2 lastPosition() const { return _last; }

private:
    std::vector<Touch> _out;
    Vec2 _last;
    bool _down = false;
    bool _synthetic = false;
};

}  // namespace sf
