#include "engine/platform/FrameClock.h"

#include <algorithm>

namespace sf {

float FrameClock::Tick(double now) {
    if (!_started) {
        _started = true;
        _last = now;
        _raw = kFirstDeltaTime;
        _smoothed = kFirstDeltaTime;
        return kFirstDeltaTime;
    }
    // A clock that runs backwards (a changed time source) counts as no time at all.
    _raw = static_cast<float>(std::max(now - _last, 0.0));
    _last = now;
    _smoothed += (_raw - _smoothed) * 0.1f;
    return _paused ? 0.0f : std::min(_raw, kMaxDeltaTime);
}

double FrameClock::Pace(double now) {
    if (_target <= 0) {
        _due = -1;
        return 0;
    }
    const double step = 1.0 / _target;
    if (_due < 0) {
        _due = now;  // the first paced frame may begin at once; the steps count from it
    } else {
        _due += step;
        // More than a frame behind: begin now and count from here (no rush of catch-up
        // frames). A clock that ran backwards never makes a wait longer than one step.
        if (_due < now - step) _due = now;
        if (_due > now + step) _due = now + step;
    }
    return std::max(_due - now, 0.0);
}

}  // namespace sf
