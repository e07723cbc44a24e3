// The touch input and its floating joystick (a ring and a knob), for the screen canvas.
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class RectTransform;

class JoystickTemplate {
public:
    JoystickTemplate() = delete;

    /// `rootCanvas` is the screen canvas it is instantiated under; its scale sets the
    /// joystick radius in pixels.
    static Template Make(RectTransform* rootCanvas);
};

}  // namespace sf
