// Turns a level file into the level's object template: the level root with its Level, the
// ground with the floor and the obstacles, the navigation mesh baked from them and the base's
// buildings, the fighting side (base, routes, spawner and its waves, pools, the character with
// its courier tuning), the joystick, the cannon side (deploy zones, bullet and bubble pools, the
// character's cannon buttons), the producing side (machines, pay zones, bin; the cannon
// machines hand their cannons the pools and the content's cannon levels), and the level's two
// cameras. Later kinds of level objects join this builder.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "game/data/LevelData.h"

namespace sf {

class EnemyAssets;
class Level;
struct ContentDatabase;

class LevelBuilder {
public:
    LevelBuilder() = delete;

    /// The view that follows the character; the base camera outranks it at a win and a loss.
    static constexpr int kFollowCameraPriority = 10;
    static constexpr int kBaseCameraIdlePriority = 0;
    /// How far the plain ground reaches beyond the floor on every side, in floor sizes.
    static constexpr float kSurroundings = 1.5f;

    /// "Level 01-first". `level`, `assets` and `content` (the items' settings, the couriers and
    /// their upgrade sets) must outlive every level built from the template.
    static Template Make(const LevelData& level, const EnemyAssets& assets, const ContentDatabase& content);
    /// Builds the level under `root` (inside a template builder, so everything wakes wired up).
    /// The level's places are its own coordinates: the navigation mesh is baked there, so the
    /// level holder stays at the origin.
    static Level* Build(GameObject& root, const LevelData& level, const EnemyAssets& assets,
                        const ContentDatabase& content);
    /// The character as the level's courier id says; default tuning (with an error) when the
    /// content lacks the courier or its upgrade set.
    static Template PlayerOf(const LevelData& level, const ContentDatabase& content);

    static NavMeshFloor NavFloor(const LevelData& level);
    /// What agents walk around: the obstacles and the base's buildings.
    static std::vector<NavMeshObstacle> NavObstacles(const LevelData& level);
};

}  // namespace sf
