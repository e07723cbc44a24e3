// Everything loaded from the content folder: the data assets by id and the levels in playing order.
#pragma once

#include <vector>

#include "game/cannons/BulletPackSettings.h"
#include "game/cannons/CannonSettings.h"
#include "game/data/AssetList.h"
#include "game/data/BulletLookData.h"
#include "game/data/CourierData.h"
#include "game/data/EnemyKindData.h"
#include "game/data/LevelData.h"
#include "game/data/UpgradeSetData.h"
#include "game/data/WaveData.h"
#include "game/economy/ResourceData.h"

namespace sf {

struct ContentDatabase {
    AssetList<EnemyKindData> enemies;
    AssetList<WaveData> waves;
    AssetList<ResourceData> resources;
    AssetList<BulletPackSettings> bulletPacks;  ///< items.json; each value's `id` is its key
    AssetList<CannonSettings> cannons;          ///< items.json; each value's `id` is its key
    AssetList<BulletLookData> bulletLooks;      ///< bullets.json; keyed by the BulletType name
    AssetList<UpgradeSetData> upgrades;         ///< one set of five lines per carrier kind
    AssetList<CourierData> couriers;            ///< the characters' authored tuning
    std::vector<LevelData> levels;              ///< playing order (by the NN of the file names)
};

}  // namespace sf
