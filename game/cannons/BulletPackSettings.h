// The data asset of a bullet pack: its price and how many bullets it loads into a cannon.
#pragma once

#include <cstdint>

#include "game/carrying/ResourceSettings.h"

namespace sf {

struct BulletPackSettings : ResourceSettings {
    int32_t Amount = 10;  ///< bullets one pack adds to a cannon
};

}  // namespace sf
