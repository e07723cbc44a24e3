// The one entry point for haptic feedback: honours the player's vibration setting and hands
// the request to the handler, which plays at most one haptic per frame.
#pragma once

#include "game/services/MyHapticTypes.h"

namespace sf {

class MyVibration {
public:
    MyVibration() = delete;

    /// Asks for a haptic of `hapticType` at the end of this frame; nothing while vibration is off.
    static void Haptic(MyHapticTypes hapticType);
};

}  // namespace sf
