// What the autoplay player means to do next: walk somewhere, press a button, or both (walk
// to a pad, then press DEPLOY once it shows).
#pragma once

#include "engine/core/Math.h"

namespace sf {

struct BotIntent {
    const char* rule = "wait";  ///< the rule that chose it, for the record
    bool walk = false;
    Vec3 to;
    float near = 0.7f;  ///< metres from `to` that count as there
    /// A button to press once it shows (nullptr: none); pressed wherever the character is
    /// when `walk` is false.
    const char* press = nullptr;
    /// A tap of the world (finger down and up in one place): the lift that starts the waves.
    bool tap = false;
};

}  // namespace sf
