/*
 * Keeps one bit per held key in _keys and feeds a SingleFingerTracker once a frame. SetKey only
 * changes bits; Step reads whatever is held by then and places the finger from it.
 */
#include "engine/input/KeyboardJoystick.h"

#include "engine/core/Screen.h"
#include "engine/input/ReferenceScreen.h"

namespace sf {

void KeyboardJoystick::SetKey(JoystickKey key, bool down) {
    uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(key));
    _keys = down ? static_cast<uint8_t>(_keys | bit) : static_cast<uint8_t>(_keys & ~bit);
}

bool KeyboardJoystick::Held(JoystickKey a, JoystickKey b) const {
    uint8_t mask = static_cast<uint8_t>((1u << static_cast<unsigned>(a)) | (1u << static_cast<unsigned>(b)));
    return (_keys & mask) != 0;
}

// Up with D gives (1, 1), normalized to about (0.71, 0.71), so a diagonal reaches no further than
// a straight push.
Vec2 KeyboardJoystick::direction() const {
    Vec2 d{(Held(JoystickKey::Right, JoystickKey::D) ? 1.0f : 0.0f) -
               (Held(JoystickKey::Left, JoystickKey::A) ? 1.0f : 0.0f),
           (Held(JoystickKey::Up, JoystickKey::W) ? 1.0f : 0.0f) -
               (Held(JoystickKey::Down, JoystickKey::S) ? 1.0f : 0.0f)};
    return d.Normalized();
}

const std::vector<Touch>& KeyboardJoystick::Step(bool suppressed) {
    bool down = anyKeyDown() && !suppressed;
    Vec2 centre{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    // The first frame goes down at the centre, so the joystick's ring sits there.
    Vec2 at = centre;
    // On a screen 960 pixels high, radius 150 becomes 150 * 960 / 1920 = 75 pixels.
    if (down && _tracker.IsDown())
        at = centre + direction() * (radius * static_cast<float>(Screen::height()) / ReferenceScreen::kHeight);
    // The tracker steps even while suppressed, so it lets go of the finger and the next press
    // starts with Began.
    const std::vector<Touch>& out = _tracker.Step(down, at, true);
    return suppressed ? _none : out;
}

}  // namespace sf
