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
    return std::min(_raw, kMaxDeltaTime);
}

}  // namespace sf
