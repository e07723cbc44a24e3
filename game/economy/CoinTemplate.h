// The money pickup: a gold coin with a solid body collider (on while it lies as loot) and an
// always-on pickup trigger, so the character also finds a coin whose body collider is off.
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class CoinTemplate {
public:
    CoinTemplate() = delete;

    static constexpr float kBodyRadius = 0.3f;     ///< metres
    static constexpr float kPickupRadius = 0.45f;  ///< metres

    static Template Make();
};

}  // namespace sf
