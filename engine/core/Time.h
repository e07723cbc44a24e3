// Frame time, as set by the scene each frame. Inside a fixed step DeltaTime is the fixed step.
#pragma once

namespace sf {

class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    /// Seconds since the scene started, as of this frame; the fixed steps of a frame read the
    /// frame's time too, so a wait counts the same wherever it is started.
    static double time() { return _time; }
    static double realTime() { return _realTime; }
    static int frameCount() { return _frameCount; }

private:
    friend class Scene;
    static inline float _deltaTime = 1.0f / 60.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline double _time = 0;
    static inline double _realTime = 0;
    static inline int _frameCount = 0;
};

}  // namespace sf
