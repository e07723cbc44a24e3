/*
 * Turns the touch events into a joystick on screen. The begin event places both parts at the
 * contact point and shows them, each stay event moves only the knob, and the end event hides both
 * again. Later events carry just an offset, so the first contact is kept in _startPosition for
 * them.
 */
#include "game/input/TouchInputView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/input/TouchInput.h"

namespace sf {

void TouchInputView::Start() {
    TouchInput* input = TouchInput::Instance();
    if (!input) return;
    _subscriptions.emplace_back(input->OnTouchBegan.Add(this, &TouchInputView::ShowTouchPad));
    _subscriptions.emplace_back(input->OnTouchStay.Add(this, &TouchInputView::MoveTouchPad));
    _subscriptions.emplace_back(input->OnTouchEnded.Add(this, &TouchInputView::HideTouchPad));
}

void TouchInputView::OnDisable() { _subscriptions.clear(); }

void TouchInputView::ShowTouchPad(Vec2 position) {
    _startPosition = position;
    for (RectTransform* part : {_touchCircle, _touchPad}) {
        if (!part) continue;
        part->transform().SetPosition({position.x, position.y, 0});
        part->gameObject().SetActive(true);
    }
}

void TouchInputView::MoveTouchPad(Vec2 offset) {
    // With a first contact at (200, 300), an offset of (30, -40) puts the knob at (230, 260).
    if (_touchPad) _touchPad->transform().SetPosition({_startPosition.x + offset.x, _startPosition.y + offset.y, 0});
}

void TouchInputView::HideTouchPad() {
    for (RectTransform* part : {_touchCircle, _touchPad})
        if (part) part->gameObject().SetActive(false);
}

}  // namespace sf
