#include "engine/input/Input.h"

namespace sf {

void Input::SetTouches(const std::vector<Touch>& touches) {
    _touches.assign(touches.begin(), touches.end());
    if (!_touches.empty()) _pointer = _touches[0].position;
}

void Input::Clear() {
    _touches.clear();
    _pointer = {};
}

const std::vector<Touch>& SingleFingerTracker::Step(bool down, Vec2 position) {
    _out.clear();
    if (down) {
        Touch t;
        t.position = position;
        if (!_down) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = position - _last;
            t.phase = t.deltaPosition.SqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        _out.push_back(t);
        _last = position;
    } else if (_down) {
        Touch t;
        t.phase = TouchPhase::Ended;
        t.position = _last;
        _out.push_back(t);
    }
    _down = down;
    return _out;
}

}  // namespace sf
