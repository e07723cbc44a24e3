// One wave as authored in the data assets (section "waves").
#pragma once

#include <cstdint>
#include <string>

namespace sf {

struct WaveData {
    std::string EnemySettings;           ///< id of the enemy kind of every enemy of the wave
    int32_t EnemiesCount = 0;            ///< enemies in the wave, at least 1
    int32_t EnemiesCountForOneRoot = 0;  ///< enemies sent along one route before the next route
    float CooldownBetweenEnemies = 0;    ///< seconds after each spawn attempt within a group
    float CooldownBetweenGroups = 0;     ///< seconds when switching to the next route
    float CooldownBeforeWave = 0;        ///< seconds of countdown before the first enemy
};

}  // namespace sf
