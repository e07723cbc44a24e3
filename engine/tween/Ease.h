// The standard Penner easing curves. OutQuad is the default of every tween.
#pragma once

namespace sf {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased value of t in 0..1 (0 maps to 0 and 1 to 1 for every curve).
float Evaluate(Ease ease, float t);
/// Ease by name ("OutQuad"); returns false for an unknown name.
bool ParseEase(const char* name, Ease& out);

}  // namespace sf
