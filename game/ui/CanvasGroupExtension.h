// The fade that takes a canvas group off the screen: input off as the fade begins, alpha to 0,
// then an optional callback. The developer panel's hide-all button hides the panel with it.
#pragma once

#include <string_view>

#include "engine/core/SmallFunction.h"

namespace sf {

class CanvasGroup;

class CanvasGroupExtension {
public:
    CanvasGroupExtension() = delete;

    static constexpr std::string_view kNegativeValue = "Value cannot be negative";

    /// Kills the group's running tweens (without completing them), then after `delay` seconds
    /// switches its interactable and blocks-input flags off and fades its alpha to 0 over
    /// `duration` seconds; `callback`, when given, runs once the fade is over. With no delay the
    /// flags go off in this call, and with no duration either the alpha and the callback follow
    /// in it too. A negative `duration` or `delay` throws std::invalid_argument (kNegativeValue,
    /// naming the argument) before anything changes.
    static void Hide(CanvasGroup& canvasGroup, float duration, float delay, SmallFunction<void()> callback = nullptr);
};

}  // namespace sf
