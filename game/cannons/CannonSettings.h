// The data asset of one cannon level: its price as a boxed cannon and how it fights.
#pragma once

#include <cstdint>

#include "game/carrying/ResourceSettings.h"
#include "game/data/BulletType.h"

namespace sf {

struct CannonSettings : ResourceSettings {
    float DelayBetweenShots = 0.5f;  ///< seconds between the ticks of the shot routine; a shot starts only on a tick
    int32_t Damage = 1;              ///< hit points one bullet takes from an enemy
    float ShotTime = 0.5f;           ///< seconds a bullet flies from the muzzle to the target
    int32_t BulletsCount = 10;       ///< bullets a new cannon starts with; the bubble's reference maximum
    int32_t Level = 1;               ///< 1, 2 or 3; two cannons of one level merge into the next
    float Radius = 5;                ///< metres: range of the trigger, the disc and the outline
    sf::BulletType BulletType = sf::BulletType::FirstCannonBullet;  ///< which bullet it fires
};

}  // namespace sf
