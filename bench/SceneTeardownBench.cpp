// Leaving a level: destroying a level object that holds a pool of idle enemies, as the level
// manager does at every reload. Per enemy (the slope comes from the complexity fit): teardown
// must stay linear in the number of components, or a large pool takes seconds to leave.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemyTemplates.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

void BM_LeaveLevelWithPooledEnemies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EnemySettings kind;
    kind.enemyTemplate = EnemyTemplates::Make(EnemyType::Basic, 1, Color::Hex(0xe76f51), 1);
    kind.HitPoints = 100;
    kind.CountInPool = n;
    size_t components = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        Random::Seed(7);
        GameObject* level = scene->CreateObject("Level");
        EnemyPool* pool = nullptr;
        scene->Build([&] { pool = scene->CreateObject("EnemyPool", level)->AddComponent<EnemyPool>(); });
        pool->Init({&kind});
        scene->Frame(kDt);
        components = level->GetComponentsInChildren<Component>(true).size();
        state.ResumeTiming();

        scene->Destroy(level);
        scene->Frame(kDt);

        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["components"] = static_cast<double>(components);
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_LeaveLevelWithPooledEnemies)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace sf
