// The character: a round little builder in blue overalls with a yellow helmet, a dynamic body
// and the trigger volume with which it collects money.
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class PlayerTemplate {
public:
    PlayerTemplate() = delete;

    static constexpr float kCollectRadius = 1.0f;  ///< metres of the trigger volume

    static Template Make();
};

}  // namespace sf
