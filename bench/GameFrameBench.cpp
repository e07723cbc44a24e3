// The whole game's frame on the bench's stress level (see StressLevel.h), headless as
// --headless runs it: 25 to 300 enemies walking with their health bars showing (or not), and
// twelve deployed, loaded cannons firing into 300; then the same crowds at the base's slots. Reports the time of
// Scene::Frame alone per frame, per enemy and per entity (enemies + cannons), and the heap allocations per frame once
// the level is warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "AllocCounter.h"
#include "StressLevel.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"

namespace sf {
namespace {

using bench::StressLevel;

/// Frames played before allocations are counted (10 s of game time).
constexpr int64_t kWarmFrames = 600;

/// One frame: the bench's stand-ins first, untimed; then the scene's frame, timed.
double TimedFrame(StressLevel& level) {
    level.Tend();
    const auto start = std::chrono::steady_clock::now();
    level.Frame();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

void Run(benchmark::State& state, int enemies, bool bars, int cannons,
         StressLevel::Scenario scenario = StressLevel::Scenario::Walking) {
    StressLevel level;
    if (!level.Build(enemies, bars, cannons, false, scenario)) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    const int errorsBefore = level.logErrors();
    const int shotsBefore = level.shots();
    const int coinsBefore = level.coins();
    double frameSeconds = 0;
    double aliveSum = 0;
    // Allocations are counted once the level is warm: the first seconds of fire still grow the
    // pools (coins, bubbles, routine frames) to their peak.
    std::optional<bench::AllocScope> allocs;
    int64_t frame = 0, counted = 0;
    for (auto _ : state) {
        if (frame++ == kWarmFrames) allocs.emplace();
        counted += allocs ? 1 : 0;
        const double seconds = TimedFrame(level);
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        aliveSum += static_cast<double>(level.spawner().InWaveEnemies().size());
    }
    // Read before the counters below allocate.
    const double allocations = allocs ? static_cast<double>(allocs->Count()) : 0;
    allocs.reset();
    const double frames = static_cast<double>(state.iterations());
    const double alive = aliveSum / frames;
    int walking = 0;
    for (Enemy* e : level.spawner().InWaveEnemies()) walking += e->TargetIndex() > 0 && !e->NeedToAttack() ? 1 : 0;
    const double perFrameUs = frameSeconds * 1e6 / frames;
    state.counters["allocs/frame"] = counted > 0 ? allocations / static_cast<double>(counted) : 0;
    state.counters["alive"] = alive;
    state.counters["walking"] = walking;
    state.counters["attacking"] = level.Attacking();
    state.counters["us/enemy"] = alive > 0 ? perFrameUs / alive : 0;
    state.counters["us/entity"] = perFrameUs / (alive + static_cast<double>(cannons));
    state.counters["shots/s"] = static_cast<double>(level.shots() - shotsBefore) / (frames * StressLevel::kDt);
    state.counters["coins/s"] = static_cast<double>(level.coins() - coinsBefore) / (frames * StressLevel::kDt);
    state.counters["log_errors"] = level.logErrors() - errorsBefore;
    state.counters["load_frame_ms"] = level.longestLoadFrameMs();
}

/// Arguments: the enemies walking at once, and whether their health bars show (1) or not (0).
void BM_GameFrame(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), state.range(1) != 0, 0); }
BENCHMARK(BM_GameFrame)
    ->Args({25, 1})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Args({300, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// Twelve deployed, loaded cannons firing into 300 enemies.
void BM_GameFrameCannons(benchmark::State& state) { Run(state, 300, false, static_cast<int>(state.range(0))); }
BENCHMARK(BM_GameFrameCannons)->Arg(12)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The siege level: the enemies standing at their slots, hitting buildings that do not fall.
/// Argument: the enemies at the base.
void BM_GameFrameSiege(benchmark::State& state) {
    Run(state, static_cast<int>(state.range(0)), false, 0, StressLevel::Scenario::Siege);
}
BENCHMARK(BM_GameFrameSiege)->Arg(25)->Arg(100)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// Twelve loaded cannons in front of the slots firing into 300 attackers (the killed replaced
/// by newcomers walking in).
void BM_GameFrameSiegeCannons(benchmark::State& state) {
    Run(state, 300, false, static_cast<int>(state.range(0)), StressLevel::Scenario::Siege);
}
BENCHMARK(BM_GameFrameSiegeCannons)->Arg(12)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
