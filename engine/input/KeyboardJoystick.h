// Arrow keys or WASD as a finger held on the screen: it goes down at the screen centre and,
// while keys are held, sits at centre + direction x radius, so the floating joystick steers
// the same way as with a real finger. Its touches are marked synthetic (no button presses).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace sf {

/// Keys that steer; the window maps its key codes to these (arrows and W, A, S, D).
enum class JoystickKey : uint8_t { Up, Down, Left, Right, W, A, S, D };

class KeyboardJoystick {
public:
    /// Distance of the held finger from the screen centre, in reference-screen pixels
    /// (1080 x 1920), scaled with the screen height.
    float radius = 150.0f;

    void SetKey(JoystickKey key, bool down);
    void ReleaseAll() { _keys = 0; }
    bool anyKeyDown() const { return _keys != 0; }
    /// Unit direction of the held keys (screen right = +x, up = +y); zero when they cancel out.
    Vec2 direction() const;

    /// Call once per frame. While `suppressed` (another source owns the finger) the finger is
    /// lifted and nothing is returned; it goes down again at the centre once released.
    const std::vector<Touch>& Step(bool suppressed = false);

private:
    bool Held(JoystickKey a, JoystickKey b) const;

    SingleFingerTracker _tracker;
    std::vector<Touch> _none;
    uint8_t _keys = 0;
};

}  // namespace sf
