// Which level manager the scene uses: levels built from templates, or one scene per level.
#pragma once

#include <cstdint>

namespace sf {

enum class LevelManagerBaseType : int32_t { Prefabs = 0, Scenes = 1 };

}  // namespace sf
