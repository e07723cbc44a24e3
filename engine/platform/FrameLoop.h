// One turn of a window's loop after the clock's tick. A running clock runs the game's frame;
// a paused one only draws the scene as it stands with the pause card over it, so no time
// passes for the simulation, routines, tweens, particles or any timer of the game.
#pragma once

#include "engine/platform/FrameClock.h"

namespace sf {

class Scene;

class FrameLoop {
public:
    /// `run(dt)` runs one whole frame of the game.
    template <typename RunFrame> static void Turn(Scene& scene, const FrameClock& clock, float dt, RunFrame&& run) {
        if (clock.paused())
            DrawPaused(scene);
        else
            run(dt);
    }
    /// Draws `scene` without advancing it, the pause card on top.
    static void DrawPaused(Scene& scene);
};

}  // namespace sf
