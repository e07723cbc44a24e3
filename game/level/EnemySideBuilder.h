// Builds the fighting side of a level from its level file, for the level builder: the base's
// buildings and their slots, the base, the routes with their markers, the countdown, the
// money and enemy pools, the spawner with the level's waves, and the character (from the
// template given, placed at the level's start and handed the money pool). Call it from inside
// the level template's builder (or Scene::Build), so everything wakes wired up.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

class BaseBuilding;
class EnemyAssets;
class EnemyPool;
class EnemySpawner;
class GameObject;
class MoneyPool;
class Player;
class PlayerBase;
class Route;

struct EnemySide {
    PlayerBase* base = nullptr;
    EnemySpawner* spawner = nullptr;
    MoneyPool* moneyPool = nullptr;
    EnemyPool* enemyPool = nullptr;
    Player* player = nullptr;
    GameObject* canvas = nullptr;  ///< the level's own screen canvas (markers, countdown)
    GameObject* countdown = nullptr;
    std::vector<BaseBuilding*> buildings;
    std::vector<Route*> routes;
};

class EnemySideBuilder {
public:
    EnemySideBuilder() = delete;

    static constexpr int kMoneyInPool = 30;  ///< pickups built up front per level

    /// Everything under `levelRoot`. `assets` must outlive the level (the waves point into it).
    static EnemySide Build(GameObject& levelRoot, const LevelData& level, const EnemyAssets& assets,
                           const Template& playerTemplate);
};

}  // namespace sf
