// A small headless battlefield for enemy tests: buildings with attack slots, routes, the base,
// a money pool, an enemy pool and a spawner, wired the way the level builder wires them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HpBarView.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/enemies/WaveSettings.h"
#include "game/enemies/WayPoint.h"
#include "support/TestWorld.h"

namespace sf::test {

/// An enemy with just what its behaviour needs: agent, trigger body, hit-point bar.
inline Template PlainEnemyTemplate() {
    // The lambda captures nothing and fills whatever root it is given, so the template stays
    // usable after this function returns and can build many enemies.
    return {"Enemy", [](GameObject& root) {
                root.AddComponent<Rigidbody>();
                root.AddComponent<SphereCollider>()->SetIsTrigger(true);
                auto* agent = root.AddComponent<NavAgent>();
                agent->SetEnabled(false);
                GameObject* bar = root.scene().CreateObject("HpBar", &root);
                auto* view = bar->AddComponent<HpBarView>();
                // The bar object serves as its own base, which spares the template another child.
                view->SetHpBarBase(bar);
                auto* enemy = root.AddComponent<Enemy>();
                enemy->SetAgent(agent);
                enemy->SetHpBarView(view);
                // The hit flash has two halves of this length, so it lasts 0.2 s in all. Tests
                // that wait for the flash to end depend on this value.
                enemy->SetHitDuration(0.1f);
            }};
}

/// A pickup with its physics parts and no looks.
inline Template PlainMoneyTemplate() {
    return {"Money", [](GameObject& root) {
                auto* body = root.AddComponent<Rigidbody>();
                // Two colliders sit on one object and are told apart only by the setters below:
                // this one stays solid, the next becomes the trigger for the pickup.
                auto* solid = root.AddComponent<SphereCollider>();
                auto* trigger = root.AddComponent<SphereCollider>();
                trigger->SetIsTrigger(true);
                auto* money = root.AddComponent<Money>();
                money->SetRigidbody(body);
                money->SetCollider(solid);
                money->SetPickupTrigger(trigger);
            }};
}

class EnemyField {
public:
    // The level object is the parent of the buildings, routes, base, pools and spawner added
    // later.
    explicit EnemyField(uint64_t seed = 1) : world(seed), scene(world.scene()) { level = world.Create("Level"); }

    /// A building at `position` with `slots` attack slots in a row in front of it (-z side).
    BaseBuilding* AddBuilding(Vec3 position, int slots) {
        // Filled in by the callback and used after it, so Build has to run the callback before it
        // returns.
        BaseBuilding* building = nullptr;
        scene.Build([&] {
            // The number is taken before the building joins the list, so the first one is
            // Building1. Routes below count from 0 instead.
            GameObject* obj = world.Create("Building" + std::to_string(buildings.size() + 1), level);
            obj->transform().SetPosition(position);
            building = obj->AddComponent<BaseBuilding>();
            std::vector<TargetForEnemy*> targets;
            for (int i = 0; i < slots; ++i) {
                GameObject* slot = world.Create("Slot" + std::to_string(i + 1), obj);
                // Slots stand 2 apart, starting 1 to the left. For a building at (0, 0, 10), slots
                // 0, 1 and 2 are at (-1, 0, 7), (1, 0, 7) and (3, 0, 7), so only a pair is
                // centred.
                slot->transform().SetPosition(position + Vec3{static_cast<float>(i) * 2.0f - 1.0f, 0, -3});
                targets.push_back(slot->AddComponent<TargetForEnemy>());
            }
            // The order of this list matters: the base hands out a building's slots from its
            // front.
            building->SetEnemyTargets(std::move(targets));
        });
        buildings.push_back(building);
        return building;
    }

    Route* AddRoute(const std::vector<Vec3>& points) {
        Route* route = nullptr;
        scene.Build([&] {
            GameObject* obj = world.Create("Route" + std::to_string(routes.size()), level);
            route = obj->AddComponent<Route>();
            // The route gets no list of points. They are its child objects, created in walking
            // order, so this loop must keep the order of the input.
            for (size_t i = 0; i < points.size(); ++i) {
                GameObject* p = world.Create("Point" + std::to_string(i), obj);
                p->transform().SetPosition(points[i]);
                p->AddComponent<WayPoint>();
            }
        });
        routes.push_back(route);
        return route;
    }

    EnemySettings& AddKind(EnemyType type, int hitPoints, int countInPool = 4) {
        // Held by pointer so that the address stays good when the vector grows. Waves store that
        // address, and callers keep the returned reference while adding more kinds.
        auto kind = std::make_unique<EnemySettings>();
        kind->enemyTemplate = PlainEnemyTemplate();
        kind->Type = type;
        kind->HitPoints = hitPoints;
        kind->Damage = 10;
        kind->Cooldown = 1;
        kind->Speed = 3;
        kind->CountInPool = countInPool;
        kinds.push_back(std::move(kind));
        // A test can still change speed or cooldown through this reference; do so before Finish.
        return *kinds.back();
    }

    WaveSettings& AddWave(const EnemySettings& kind, int count, int perRoute, float betweenEnemies, float betweenGroups,
                          float beforeWave) {
        auto wave = std::make_unique<WaveSettings>();
        // Only the address is stored, so the kind must outlive the wave. One made by AddKind does,
        // as the field keeps it.
        wave->EnemySettings = &kind;
        wave->EnemiesCount = count;
        // The size of a group. With 6 enemies and 2 per route on two routes, the routes go 0, 0,
        // 1, 1, 0, 0.
        wave->EnemiesCountForOneRoot = perRoute;
        wave->CooldownBetweenEnemies = betweenEnemies;
        wave->CooldownBetweenGroups = betweenGroups;
        wave->CooldownBeforeWave = beforeWave;
        waves.push_back(std::move(wave));
        return *waves.back();
    }

    /// The base, the pools and the spawner over what was added so far.
    void Finish(bool tutorialSpawner = true) {
        scene.Build([&] {
            base = world.Create("Base", level)->AddComponent<PlayerBase>();
            base->SetBuildings(buildings);
            moneyPool = world.Create("MoneyPool", level)->AddComponent<MoneyPool>();
            moneyPool->SetTemplate(PlainMoneyTemplate());
            moneyPool->SetAmountInPool(4);
            enemyPool = world.Create("EnemyPool", level)->AddComponent<EnemyPool>();
            spawner = world.Create("Spawner", level)->AddComponent<EnemySpawner>();
            spawner->IsTutorialSpawner = tutorialSpawner;
            spawner->SetEnemyPool(enemyPool);
            spawner->SetMoneyPool(moneyPool);
            spawner->SetBase(base);
            spawner->SetRoutes(routes);
            // The spawner gets plain pointers and the field keeps ownership. Kinds are not handed
            // over here on their own: one that no wave refers to does not reach the spawner.
            std::vector<const WaveSettings*> list;
            for (auto& w : waves) list.push_back(w.get());
            spawner->SetWaves(std::move(list));
        });
        world.Step();  // Start: the pools fill
    }

    /// Living enemies of the level (active and not dead).
    std::vector<Enemy*> LiveEnemies() const {
        std::vector<Enemy*> out;
        // The search is relied on to leave out parked enemies. The check for dead ones is needed
        // as well, because a killed enemy's object stays active for seconds while it sinks.
        for (Enemy* e : scene.FindObjectsOfType<Enemy>())
            if (!e->IsDead()) out.push_back(e);
        return out;
    }

    // Must stay above scene, which is a reference into it: members are initialised in the order
    // they are declared.
    TestWorld world;
    Scene& scene;
    GameObject* level = nullptr;
    std::vector<BaseBuilding*> buildings;
    std::vector<Route*> routes;
    // Owned by the field, unlike the plain pointers above, which refer to objects made in the
    // scene.
    std::vector<std::unique_ptr<EnemySettings>> kinds;
    std::vector<std::unique_ptr<WaveSettings>> waves;
    PlayerBase* base = nullptr;
    MoneyPool* moneyPool = nullptr;
    EnemyPool* enemyPool = nullptr;
    EnemySpawner* spawner = nullptr;
};

}  // namespace sf::test
