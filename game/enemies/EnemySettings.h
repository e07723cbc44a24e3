// The data asset of one kind of enemy: what the pool builds it from and its tuning.
#pragma once

#include <cstdint>

#include "engine/core/Scene.h"
#include "game/data/EnemyType.h"

namespace sf {

struct EnemySettings {
    Template enemyTemplate;  ///< builds one enemy (an object with an Enemy component)
    EnemyType Type = EnemyType::Basic;
    int32_t HitPoints = 100;   ///< at every (re)spawn
    int32_t Damage = 10;       ///< per hit on a building
    float Cooldown = 1;        ///< seconds between hits
    float Speed = 3.5f;        ///< scene units per second; slowed during each hit flash, then back to it
    int32_t CountInPool = 10;  ///< enemies built up front
};

}  // namespace sf
