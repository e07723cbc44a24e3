// The data asset of one cannon level: its price as a boxed cannon and its level. The fighting
// values (range, damage, shot delay, bullets) join it with the deployed cannon.
#pragma once

#include <cstdint>

#include "game/carrying/ResourceSettings.h"

namespace sf {

struct CannonSettings : ResourceSettings {
    int32_t Level = 1;  ///< 1, 2 or 3; two cannons of one level merge into the next
};

}  // namespace sf
