// Marks the scene node under which the level manager creates levels. No behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class PrefabBasedLevelHolder : public Component {};

}  // namespace sf
