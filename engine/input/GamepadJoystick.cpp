#include "engine/input/GamepadJoystick.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/ReferenceScreen.h"

namespace sf {

void GamepadJoystick::Release() {
    _stick = {};
    _presses.clear();
}

Vec2 GamepadJoystick::tilt() const {
    const float length = _stick.Length();
    if (length <= deadZone || length <= 0) return {};
    // Measured from the dead zone's edge, so steering starts gently instead of with a jump.
    const float t = std::clamp((length - deadZone) / std::max(1.0f - deadZone, 1e-3f), 0.0f, 1.0f);
    return _stick / length * t;
}

void GamepadJoystick::Press(GamepadButton button) {
    // A handful a frame at most; more than that is a stuck event stream, not a player.
    if (_presses.size() < 16) _presses.push_back(button);
}

const std::vector<GamepadButton>& GamepadJoystick::TakePresses() {
    _taken.swap(_presses);
    _presses.clear();
    return _taken;
}

const std::vector<Touch>& GamepadJoystick::Step(bool suppressed) {
    const Vec2 t = tilt();
    const bool down = !suppressed && t.SqrLength() > 0;
    const Vec2 centre{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    // The first frame goes down at the centre, so the joystick's ring sits there.
    Vec2 at = centre;
    if (down && _tracker.IsDown())
        at = centre + t * (radius * static_cast<float>(Screen::height()) / ReferenceScreen::kHeight);
    const std::vector<Touch>& out = _tracker.Step(down, at, true);
    return suppressed ? _none : out;
}

}  // namespace sf
