// The game work of a level full of walking enemies: state machines, navigation crowd, bodies
// and triggers, rigs, routines and tweens (the meshes are switched off: drawing is not part
// of it). Per frame, per enemy (the slope comes from the complexity fit), and heap
// allocations per frame once the level is warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/TargetForEnemy.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kMapSize = 80;

struct WalkingLevel {
    explicit WalkingLevel(int enemies) {
        Random::Seed(7);
        // The level's camera, looking down the map as in play.
        scene.Build([&] {
            GameObject* cam = scene.CreateObject("Main Camera");
            cam->transform().SetPosition({0, 30, -40});
            cam->transform().SetEulerAngles({40, 0, 0});
            cam->AddComponent<Camera>();
        });
        scene.GetOrAddSystem<NavMeshSystem>().Bake({{0, 0, 0}, {kMapSize, kMapSize}}, {});
        GameObject* level = scene.CreateObject("Level");
        kind.enemyTemplate = EnemyTemplates::Make(EnemyType::Basic, 1, Color::Hex(0xe76f51), 1);
        kind.HitPoints = 100;
        kind.CountInPool = enemies;
        scene.Build([&] {
            GameObject* b = scene.CreateObject("Building", level);
            building = b->AddComponent<BaseBuilding>();
            GameObject* s = scene.CreateObject("Slot", b);
            s->transform().SetPosition({0, 0, 30});
            slot = s->AddComponent<TargetForEnemy>();
            base = scene.CreateObject("Base", level)->AddComponent<PlayerBase>();
            base->SetBuildings({building});
            money = scene.CreateObject("MoneyPool", level)->AddComponent<MoneyPool>();
            money->SetTemplate(CoinTemplate::Make());
            money->SetAmountInPool(8);
            pool = scene.CreateObject("EnemyPool", level)->AddComponent<EnemyPool>();
        });
        pool->Init({&kind});
        for (MeshRenderer* r : level->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);

        // Lanes side by side, each a long zigzag down and up the map, so every enemy walks
        // for the whole run instead of arriving.
        std::vector<Vec3> route;
        for (int i = 0; i < enemies; ++i) {
            const float x = -30 + static_cast<float>(i % 25) * 2.4f;
            const float z0 = -34 + static_cast<float>(i / 25) * 1.6f;
            route.clear();
            route.push_back({x, 0, z0});
            for (int leg = 0; leg < 40; ++leg) route.push_back({x + (leg % 2 ? 1.0f : -1.0f), 0, leg % 2 ? z0 : 34.0f});
            Enemy* e = pool->Take(EnemyType::Basic);
            e->Refresh(route, building, money, slot);
            walkers.push_back(e);
        }
    }
    Scene scene;
    EnemySettings kind;
    BaseBuilding* building = nullptr;
    TargetForEnemy* slot = nullptr;
    PlayerBase* base = nullptr;
    MoneyPool* money = nullptr;
    EnemyPool* pool = nullptr;
    std::vector<Enemy*> walkers;
};

void BM_WalkingEnemiesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WalkingLevel level(n);
    for (int i = 0; i < 180; ++i) level.scene.Frame(kDt);  // warm: every agent walking, lists grown
    bench::AllocScope allocs;
    for (auto _ : state) level.scene.Frame(kDt);
    const double allocations = static_cast<double>(allocs.Count());  // before the counters allocate
    int walking = 0;
    for (Enemy* e : level.walkers) walking += e->TargetIndex() > 0 && !e->NeedToAttack() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["allocs/frame"] = allocations / static_cast<double>(state.iterations());
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_WalkingEnemiesFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace sf
