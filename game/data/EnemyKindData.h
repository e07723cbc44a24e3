// One enemy kind as authored in the data assets (section "enemies"): what an enemy's settings
// and its template are built from.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "game/data/EnemyType.h"

namespace sf {

struct EnemyKindData {
    /// The enemy types' names in value order, as the data files write them.
    static constexpr std::array<std::string_view, 4> kTypeNames = {
        EnemyTypeName(EnemyType::Basic), EnemyTypeName(EnemyType::Big), EnemyTypeName(EnemyType::Fast),
        EnemyTypeName(EnemyType::Boss)};

    int32_t Type = 0;         ///< an EnemyType value (names in kTypeNames); the key of the enemy pools
    int32_t HitPoints = 0;    ///< at (re)spawn
    int32_t Damage = 0;       ///< per hit on a building
    float Cooldown = 0;       ///< seconds between hits
    float Speed = 0;          ///< initial navigation speed, units per second
    int32_t CountInPool = 0;  ///< enemies created in advance

    struct Look {
        float size = 1;                ///< scale of the body, 1 = a basic enemy
        Color color = Color::White();  ///< body colour
    };
    Look look;
};

}  // namespace sf
