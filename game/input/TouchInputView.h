// Draws the floating joystick: a ring at the first contact point and a knob that follows the
// finger inside the ring's circle. It only listens to TouchInput.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class RectTransform;
class TouchInput;

class TouchInputView : public Component {
public:
    // Authored: parts of the interface canvas.
    void SetTouchPad(RectTransform* knob) { _touchPad = knob; }
    void SetTouchCircle(RectTransform* ring) { _touchCircle = ring; }

    void Start() override;
    void OnDisable() override;

private:
    void ShowTouchPad(Vec2 position);
    void MoveTouchPad(Vec2 offset);
    void HideTouchPad();

    RectTransform* _touchPad = nullptr;
    RectTransform* _touchCircle = nullptr;
    Vec2 _startPosition{};
    /// The input's events, from Start until this view is switched off.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
