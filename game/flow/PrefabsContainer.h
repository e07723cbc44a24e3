// The level list (a global data asset): level templates in playing order, and a debug level
// that replaces them all while isDebug is set.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace sf {

struct PrefabsContainer {
    bool isDebug = false;
    Template debugLevel;
    /// Index 0 is the first level the player sees (the tutorial); its root carries a Level.
    std::vector<Template> levels;
};

}  // namespace sf
