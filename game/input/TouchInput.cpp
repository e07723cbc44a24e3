#include "game/input/TouchInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Helper.h"

namespace sf {

void TouchInput::Awake() {
    _instance = this;
    // A controller's stick reaches this joystick's ring at full tilt (the radius still in
    // reference units here, as the stick's is).
    if (auto* sources = scene().GetSystem<TouchSourceSystem>()) sources->gamepad().radius = _maxTouchShift;
    if (!_parentCanvas) return;
    // A screen canvas's scale is written by the first layout, which may not have run yet;
    // the canvas knows it already.
    const Canvas* canvas = _parentCanvas->gameObject().GetComponent<Canvas>();
    _maxTouchShift *= canvas ? canvas->scaleFactor() : _parentCanvas->transform().localScale().x;
}

void TouchInput::TurnOffInput() {
    _touchBegan = false;
    OnTouchEnded.Raise();
    _isOff = true;
}

void TouchInput::Update() {
    if (_isOff) return;
    // No finger, nothing to read: asked first, as the interface test walks every screen canvas.
    if (Input::touchCount() == 0) return;
    // A touch that began outside the interface keeps working over buttons; one that begins
    // on a button is not read while the pointer stays over the interface.
    if (!_touchBegan && Helper::IsPointerOverUI()) return;

    const Touch& touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            _firstTouch = touch.position;
            _touchBegan = true;
            OnTouchBegan.Raise(touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            _currentTouchShift = Vec2::Distance(_firstTouch, touch.position);
            Vec2 clamped = touch.position;
            if (_currentTouchShift >= _maxTouchShift) {
                const float t = std::clamp(_maxTouchShift / _currentTouchShift, 0.0f, 1.0f);
                clamped = _firstTouch + (touch.position - _firstTouch) * t;
            }
            _inputVector = clamped;
            OnTouchStay.Raise(clamped - _firstTouch);
            break;
        }
        case TouchPhase::Ended:
            _touchBegan = false;
            OnTouchEnded.Raise();
            break;
        case TouchPhase::Canceled: break;
    }
}

}  // namespace sf
