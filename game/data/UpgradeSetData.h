// One set of upgrade lines for a carrier kind as authored in the data assets (section "upgrades"):
// the tuning a courier's upgradable values are given at creation.
#pragma once

#include "game/upgrades/Upgrade.h"

namespace sf {

struct UpgradeSetData {
    Upgrade speed;           ///< running speed without cargo, units per second
    Upgrade speedWithCargo;  ///< running speed with items on the stack, units per second
    Upgrade capacity;        ///< items the stack holds
    Upgrade damage;          ///< damage per shot
    Upgrade fireSpeed;       ///< shots per second
};

}  // namespace sf
