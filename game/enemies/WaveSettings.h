// The data asset of one wave: one kind of enemy, how many, and the pauses between them.
#pragma once

#include <cstdint>

#include "game/enemies/EnemySettings.h"

namespace sf {

struct WaveSettings {
    /// The kind of every enemy of the wave. Data assets outlive every level that uses them.
    const sf::EnemySettings* EnemySettings = nullptr;
    int32_t EnemiesCount = 1;
    int32_t EnemiesCountForOneRoot = 1;  ///< enemies sent along one route before the next route
    float CooldownBetweenEnemies = 1;    ///< seconds after each spawn attempt within a group
    float CooldownBetweenGroups = 2;     ///< seconds when switching to the next route
    float CooldownBeforeWave = 3;        ///< seconds of countdown before the wave's first enemy
};

}  // namespace sf
