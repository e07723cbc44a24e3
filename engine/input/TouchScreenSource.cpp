/*
 * Turns finger events that arrive at any moment between frames into one list of touches per frame.
 * The event methods only update the records in _fingers; Step() then compares each record with
 * what it last reported, picks the phase and drops the fingers whose end has gone out. The list it
 * returns is the member _out, so its contents hold only until the next Step().
 */
#include "engine/input/TouchScreenSource.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace sf {

TouchScreenSource::TouchScreenSource() {
    _fingers.reserve(kMaxFingers);
    _out.reserve(kMaxFingers);
}

Vec2 TouchScreenSource::ToScreen(float x, float y) {
    // Screen y grows upwards, so the event's y is flipped: 0.25 on a screen 1000 high gives 750.
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

TouchScreenSource::Finger* TouchScreenSource::Find(int64_t id) {
    // Lifted fingers are skipped, so an id that comes down again before the next Step() gets a
    // record of its own while the old one still waits to report its end.
    for (auto& f : _fingers)
        if (f.id == id && !f.up) return &f;
    return nullptr;
}

void TouchScreenSource::FingerDown(int64_t id, float x, float y) {
    if (Find(id) || static_cast<int>(_fingers.size()) >= kMaxFingers) return;
    Finger f;
    f.id = id;
    // The smallest finger number not in use, as phones number them.
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& o) { return o.fingerId == f.fingerId; }))
        ++f.fingerId;
    f.position = f.last = ToScreen(x, y);
    _fingers.push_back(f);
}

void TouchScreenSource::FingerMotion(int64_t id, float x, float y) {
    if (Finger* f = Find(id)) f->position = ToScreen(x, y);
}

void TouchScreenSource::FingerUp(int64_t id, float x, float y) {
    if (Finger* f = Find(id)) {
        f->position = ToScreen(x, y);
        f->up = true;
    }
}

void TouchScreenSource::CancelAll() {
    for (auto& f : _fingers) f.up = true;
}

const std::vector<Touch>& TouchScreenSource::Step() {
    _out.clear();
    for (auto& f : _fingers) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        // A new finger gets Began even when it is already lifted; `ended` stays false, so the
        // record survives the erase below.
        if (!f.reported) {
            t.phase = TouchPhase::Began;
            f.reported = true;
        } else {
            t.deltaPosition = f.position - f.last;
            if (f.up) {
                t.phase = TouchPhase::Ended;
                f.ended = true;
            } else {
                t.phase = t.deltaPosition.SqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        f.last = f.position;
        _out.push_back(t);
    }
    _fingers.erase(std::remove_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.ended; }),
                   _fingers.end());
    return _out;
}

}  // namespace sf
