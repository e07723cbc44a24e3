/*
 * Holds the frame's touches and the pointer, and turns one finger's down or up samples into phases
 * by comparing each sample with the one before.
 */
#include "engine/input/Input.h"

namespace sf {

void Input::SetTouches(const std::vector<Touch>& touches) {
    // Assigning a vector from its own range is undefined, so handing touches() back in skips the
    // copy.
    if (&touches != &_touches) _touches.assign(touches.begin(), touches.end());
    if (!_touches.empty()) _pointer = _touches[0].position;
    OnTouchesSet.Raise();
}

void Input::Clear() {
    _touches.clear();
    _pointer = {};
}

const std::vector<Touch>& SingleFingerTracker::Step(bool down, Vec2 position, bool synthetic) {
    _out.clear();
    if (down) {
        Touch t;
        t.position = position;
        if (!_down) {
            t.phase = TouchPhase::Began;
            _synthetic = synthetic;
        } else {
            t.deltaPosition = position - _last;
            t.phase = t.deltaPosition.SqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.synthetic = _synthetic;
        _out.push_back(t);
        _last = position;
    } else if (_down) {
        Touch t;
        t.phase = TouchPhase::Ended;
        // The position passed with a release is ignored: Ended repeats the last held position with
        // zero delta.
        t.position = _last;
        t.synthetic = _synthetic;
        _out.push_back(t);
    }
    _down = down;
    return _out;
}

}  // namespace sf
