// A game controller's left stick as a finger held on the screen, like the keyboard's: out of
// the dead zone it goes down at the screen centre and then sits at centre + direction x
// tilt x radius, so the floating joystick's knob follows the stick and reaches its ring at full
// tilt. Its touches are synthetic (they never press the interface). Button presses wait for
// the frame's input, where the touch system raises them (Input::OnGamepadButton).
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace sf {

class GamepadJoystick {
public:
    /// Distance of the finger from the centre at full tilt, in reference-screen pixels (1080 x
    /// 1920), scaled with the screen height: the on-screen joystick's radius, which the game sets.
    float radius = 70.0f;
    /// Tilt (0..1 of full) the stick must pass before it steers; a resting stick drifts a little.
    float deadZone = 0.2f;

    /// The stick's position, each axis -1..1, right and up positive.
    void SetStick(Vec2 stick) { _stick = stick; }
    /// The controller went away: the stick is let go and pending presses dropped.
    void Release();
    /// The tilt past the dead zone: its direction, with a length from 0 (in the dead zone) to 1.
    Vec2 tilt() const;
    bool steering() const { return tilt().SqrLength() > 0; }

    void Press(GamepadButton button);
    /// Presses since the last call, oldest first.
    const std::vector<GamepadButton>& TakePresses();

    /// Call once per frame. While `suppressed` (another source owns the finger) the finger is
    /// lifted and nothing is returned.
    const std::vector<Touch>& Step(bool suppressed = false);

private:
    SingleFingerTracker _tracker;
    std::vector<Touch> _none;
    std::vector<GamepadButton> _presses;
    std::vector<GamepadButton> _taken;
    Vec2 _stick;
};

}  // namespace sf
