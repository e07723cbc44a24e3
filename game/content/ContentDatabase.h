// Everything loaded from the content folder: the data assets by id and the levels in playing order.
#pragma once

#include <vector>

#include "game/content/AssetList.h"
#include "game/content/EnemyKindData.h"
#include "game/content/LevelData.h"
#include "game/content/WaveData.h"
#include "game/economy/ResourceData.h"

namespace sf {

struct ContentDatabase {
    AssetList<EnemyKindData> enemies;
    AssetList<WaveData> waves;
    AssetList<ResourceData> resources;
    std::vector<LevelData> levels;  ///< playing order (by the NN of the file names)
};

}  // namespace sf
