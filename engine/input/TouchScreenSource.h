// Fingers of a real touch screen. The window hands in finger events with positions
// normalised to 0..1 (y down, as SDL gives them); Step() reports every finger once per
// frame, in the order they went down, with phases. A finger that goes down and up between
// two frames still gives a Began frame before its Ended frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace sf {

class TouchScreenSource {
public:
    static constexpr int kMaxFingers = 10;

    TouchScreenSource();
    void FingerDown(int64_t id, float x, float y);
    void FingerMotion(int64_t id, float x, float y);
    void FingerUp(int64_t id, float x, float y);
    /// Ends every finger (focus lost).
    void CancelAll();

    /// Call once per frame; returns the frame's touches (empty when no finger is on the glass).
    const std::vector<Touch>& Step();
    bool active() const { return !_fingers.empty(); }

private:
    struct Finger {
        int64_t id = 0;
        int fingerId = 0;
        Vec2 position;
        Vec2 last;
        bool reported = false;  ///< its Began has been handed out
        bool up = false;        ///< lifted; Ended goes out with the next Step
        bool ended = false;     ///< Ended has been handed out
    };
    Finger* Find(int64_t id);
    static Vec2 ToScreen(float x, float y);

    std::vector<Finger> _fingers;
    std::vector<Touch> _out;
};

}  // namespace sf
