// Real time between frames for the window mode: the elapsed time is clamped to at most
// 0.1 s (a stall, a dragged window or a return from another program does not jump the game
// ahead), and a smoothed frame time and rate are kept for the developer overlay.
#pragma once

namespace sf {

class FrameClock {
public:
    static constexpr float kMaxDeltaTime = 0.1f;  ///< seconds
    static constexpr float kFirstDeltaTime = 1.0f / 60.0f;

    /// `now` in seconds from any fixed origin; returns the clamped time since the last tick.
    float Tick(double now);
    /// Unclamped seconds between the last two ticks.
    float rawDeltaTime() const { return _raw; }
    /// Exponential average of the raw frame time, seconds.
    float smoothedFrameTime() const { return _smoothed; }
    float framesPerSecond() const { return _smoothed > 0 ? 1.0f / _smoothed : 0.0f; }

private:
    double _last = 0;
    bool _started = false;
    float _raw = 0;
    float _smoothed = 0;
};

}  // namespace sf
