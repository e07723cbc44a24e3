// The countdown before a wave: a big number in a ring in the upper middle of the screen.
// Instantiate it under the screen canvas; the spawner switches it on while it counts.
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class Text;

class CountdownTemplate {
public:
    CountdownTemplate() = delete;

    static Template Make();
    /// The number label of a built countdown.
    static Text* Label(GameObject& countdown);
};

}  // namespace sf
