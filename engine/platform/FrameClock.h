// Real time between frames for the window mode: the elapsed time is clamped to at most
// 0.1 s (a stall, a dragged window or a return from another program does not jump the game
// ahead), and a smoothed frame time and rate are kept for the developer overlay. It also
// paces the loop to a target rate, whether or not the driver waits for the display: an
// unpaced loop on a driver that does not sync runs at hundreds of frames a second, burning
// cores while the driver's queued frames pile up in memory.
// The window's pause is the clock's: a paused clock lets no time pass, so the loop only
// draws the scene as it stands (FrameLoop) and nothing in the game needs to know.
#pragma once

namespace sf {

class FrameClock {
public:
    static constexpr float kMaxDeltaTime = 0.1f;  ///< seconds
    static constexpr float kFirstDeltaTime = 1.0f / 60.0f;

    /// `now` in seconds from any fixed origin; returns the clamped time since the last tick
    /// (0 while paused: the time spent paused is never handed to the game).
    float Tick(double now);

    /// Stops and restarts the game's time. Pacing and the frame rate go on while paused.
    void SetPaused(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }
    /// Unclamped seconds between the last two ticks.
    float rawDeltaTime() const { return _raw; }
    /// Exponential average of the raw frame time, seconds.
    float smoothedFrameTime() const { return _smoothed; }
    float framesPerSecond() const { return _smoothed > 0 ? 1.0f / _smoothed : 0.0f; }

    /// Frames a second the loop is paced to; 0 leaves it unpaced.
    void SetTargetFrameRate(int fps) { _target = fps > 0 ? fps : 0; }
    int targetFrameRate() const { return _target; }
    /// Called as a frame ends, at `now` (seconds, as for Tick): seconds to wait before the next
    /// frame begins (0: at once). Frames begin at even steps of 1 / target; a driver that
    /// already waits for the display gets no wait on top. A loop that falls more than a frame
    /// behind counts again from now rather than rushing to catch up.
    double Pace(double now);

private:
    double _due = -1;  ///< when the next frame is due; < 0 until the first paced frame
    int _target = 0;
    double _last = 0;
    bool _started = false;
    bool _paused = false;
    float _raw = 0;
    float _smoothed = 0;
};

}  // namespace sf
