// Level templates for level and level-manager tests: a root with its Level, a base of one
// building, one route, the pools and a spawner whose waves the test starts itself (or, as in
// the game, the first lift of the finger), wired the way the level builder wires them. The data
// assets live in the fixture and outlive the levels.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/carrying/FollowingStack.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyFixture.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HpBarView.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/enemies/WaveSettings.h"
#include "game/enemies/WayPoint.h"
#include "game/input/JoystickTemplate.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf::test {

struct LevelShape {
    std::vector<int> waves = {2};  ///< enemies per wave
    int slots = 6;
    int reward = 100;
    int moneyInPool = 4;
    /// As in the game: a joystick in the level and the first lift of the finger starts the waves.
    bool touchStartsWaves = false;
};

class LevelTemplates {
public:
    Template Make(std::string name, LevelShape shape) {
        std::vector<const WaveSettings*> waves;
        for (int count : shape.waves) {
            WaveSettings& w = _waves.emplace_back();
            w.EnemySettings = &_kind;
            w.EnemiesCount = count;
            w.EnemiesCountForOneRoot = count;
            w.CooldownBetweenEnemies = 0.02f;
            w.CooldownBetweenGroups = 0;
            w.CooldownBeforeWave = 0;
            waves.push_back(&w);
        }
        return {std::move(name), [this, shape, waves](GameObject& root) {
                    Scene& scene = root.scene();
                    auto* level = root.AddComponent<Level>();

                    GameObject* buildingObj = scene.CreateObject("Building", &root);
                    buildingObj->transform().SetLocalPosition({0, 0, 10});
                    auto* building = buildingObj->AddComponent<BaseBuilding>();
                    std::vector<TargetForEnemy*> slots;
                    for (int i = 0; i < shape.slots; ++i) {
                        GameObject* slot = scene.CreateObject("Slot", buildingObj);
                        slot->transform().SetLocalPosition({static_cast<float>(i) - 3.0f, 0, -3});
                        slots.push_back(slot->AddComponent<TargetForEnemy>());
                    }
                    building->SetEnemyTargets(std::move(slots));
                    auto* base = scene.CreateObject("Base", &root)->AddComponent<PlayerBase>();
                    base->SetBuildings({building});

                    GameObject* routeObj = scene.CreateObject("Route", &root);
                    auto* route = routeObj->AddComponent<Route>();
                    for (float z : {-10.0f, 0.0f}) {
                        GameObject* p = scene.CreateObject("Point", routeObj);
                        p->transform().SetLocalPosition({0, 0, z});
                        p->AddComponent<WayPoint>();
                    }

                    auto* moneyPool = scene.CreateObject("MoneyPool", &root)->AddComponent<MoneyPool>();
                    moneyPool->SetTemplate(MoneyTemplate());
                    moneyPool->SetAmountInPool(shape.moneyInPool);
                    auto* enemyPool = scene.CreateObject("EnemyPool", &root)->AddComponent<EnemyPool>();
                    auto* spawner = scene.CreateObject("Spawner", &root)->AddComponent<EnemySpawner>();
                    spawner->IsTutorialSpawner = !shape.touchStartsWaves;  // otherwise the test starts each wave
                    spawner->SetEnemyPool(enemyPool);
                    spawner->SetMoneyPool(moneyPool);
                    spawner->SetBase(base);
                    spawner->SetRoutes({route});
                    spawner->SetWaves(waves);

                    GameObject* controls = scene.CreateObject("Controls", &root);
                    GameObject* playerObj = scene.CreateObject("Player", &root);
                    // A courier needs its values and its stack.
                    playerObj->AddComponent<UpgradableParameters>();
                    playerObj->AddComponent<FollowingStack>();
                    auto* player = playerObj->AddComponent<Player>();
                    player->transform().SetLocalPosition({0, 0, -5});
                    auto* baseCamera = scene.CreateObject("BaseCamera", &root)->AddComponent<VirtualCamera>();
                    if (shape.touchStartsWaves) {
                        GameObject* canvas = scene.CreateObject("Canvas", &root);
                        canvas->AddComponent<Canvas>();
                        scene.Instantiate(JoystickTemplate::Make(&RectTransform::Of(*canvas)), canvas);
                    }

                    level->SetBase(base);
                    level->SetSpawner(spawner);
                    level->SetTurnOffOnLevelWinOrLose({controls});
                    level->SetLevelWinReward(shape.reward);
                    level->SetPlayer(player);
                    level->SetBaseCamera(baseCamera);
                }};
    }

    /// A root without a Level: a broken level template.
    static Template Empty(std::string name) {
        return {std::move(name), [](GameObject&) {}};
    }

    static Template MoneyTemplate() { return PlainMoneyTemplate(); }

private:
    static Template EnemyTemplate() { return PlainEnemyTemplate(); }

    EnemySettings MakeKind() {
        EnemySettings kind;
        kind.enemyTemplate = EnemyTemplate();
        kind.Type = EnemyType::Basic;
        kind.HitPoints = 50;
        kind.Damage = 10;
        kind.Cooldown = 1;
        kind.Speed = 3;
        kind.CountInPool = 4;
        return kind;
    }

    EnemySettings _kind = MakeKind();
    std::deque<WaveSettings> _waves;  // stable addresses
};

/// Parts of a live level, found by name.
struct LevelParts {
    explicit LevelParts(Level& live) : level(live) {
        GameObject& root = level.gameObject();
        base = root.GetComponentInChildren<PlayerBase>();
        spawner = root.GetComponentInChildren<EnemySpawner>();
        building = root.GetComponentInChildren<BaseBuilding>();
        moneyPool = root.GetComponentInChildren<MoneyPool>();
        baseCamera = root.GetComponentInChildren<VirtualCamera>();
        controls = root.transform().Find("Controls") ? &root.transform().Find("Controls")->gameObject() : nullptr;
    }

    /// Starts the current wave and steps until all its enemies are out. No wave runs before
    /// tap to play, so the level is started first.
    template <typename World> void SpawnWave(World& world, int count) {
        level.SetLevelStarted(true);
        spawner->SpawnOneWave();
        world.StepUntil([&] { return static_cast<int>(spawner->InWaveEnemies().size()) >= count; }, 5);
    }
    /// Kills `n` living enemies of the current wave through the normal damage path.
    void Kill(int n) {
        std::vector<Enemy*> alive = spawner->InWaveEnemies();
        for (int i = 0; i < n && i < static_cast<int>(alive.size()); ++i)
            alive[static_cast<size_t>(i)]->TryKillMe(10000);
    }

    Level& level;
    PlayerBase* base = nullptr;
    EnemySpawner* spawner = nullptr;
    BaseBuilding* building = nullptr;
    MoneyPool* moneyPool = nullptr;
    VirtualCamera* baseCamera = nullptr;
    GameObject* controls = nullptr;
};

}  // namespace sf::test
