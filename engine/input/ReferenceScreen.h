// The 1080 x 1920 portrait screen that the interface is laid out for and that input scripts
// are written in. Conversions scale each axis to the current screen (y up in both).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

struct ReferenceScreen {
    static constexpr float kWidth = 1080.0f;   ///< pixels
    static constexpr float kHeight = 1920.0f;  ///< pixels

    static Vec2 ToScreen(Vec2 reference) {
        return {reference.x * static_cast<float>(Screen::width()) / kWidth,
                reference.y * static_cast<float>(Screen::height()) / kHeight};
    }
    static Vec2 FromScreen(Vec2 screen) {
        return {screen.x * kWidth / static_cast<float>(Screen::width()),
                screen.y * kHeight / static_cast<float>(Screen::height())};
    }
};

}  // namespace sf
