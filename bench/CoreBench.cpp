// Events, routines and tweens: cost per operation and heap allocations in steady state.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace sf {
namespace {

// Measures time per operation and heap allocations for event calls, coroutine routines and tweens.
// Each benchmark builds its own objects, runs at least one untimed round so that lists and pools
// can grow, then opens an AllocScope just before the timed loop. The allocation counters therefore
// cover the loop, not the set-up.
struct Sink {
    int total = 0;
    void On(int v) { total += v; }
};

void BM_EventRaise(benchmark::State& state) {
    Event<int> ev;
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    // Add gets each element's address, so the vector has its full size beforehand; growing it
    // afterwards would move the sinks.
    for (auto& s : sinks) ev.Add(&s, &Sink::On);
    ev.Raise(1);
    bench::AllocScope allocs;
    for (auto _ : state) {
        ev.Raise(1);
        // Keeps the compiler from dropping the additions as unused work.
        benchmark::DoNotOptimize(sinks[0].total);
    }
    // The right side of the assignment is evaluated first, so the counter's own map entry is not
    // counted.
    state.counters["allocs/raise"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    // An inverted rate is time divided by count: 1000 raises to 8 subscribers in 16 us are 8000
    // calls, 2 ns each.
    state.counters["ns/subscriber"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8);

struct Waiter : Component {
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            // Hands control back until the next frame; without it the endless loop would never
            // return.
            co_await NextFrame{};
        }
    }
};

// One frame of a scene where 10 000 routines each wait one frame: the resume cost.
void BM_Resume10kRoutines(benchmark::State& state) {
    Scene scene;
    GameObject* go = scene.CreateObject("waiters");
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) {
        auto* w = go->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);
    bench::AllocScope allocs;
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    state.counters["ns/routine"] = benchmark::Counter(static_cast<double>(state.iterations() * kCount),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// Starting and finishing short routines reuses pooled frames.
struct Blinker : Component {
    Routine Once() { co_await NextFrame{}; }
};
void BM_StartShortRoutines(benchmark::State& state) {
    Scene scene;
    auto* b = scene.CreateObject("b")->AddComponent<Blinker>();
    for (int i = 0; i < 64; ++i) b->StartRoutine(b->Once());
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    bench::AllocScope allocs;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) b->StartRoutine(b->Once());
        scene.Frame(1.0f / 60);
    }
    // Per batch, not per routine: one allocation for every start would show as 64.
    state.counters["allocs/64 starts"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartShortRoutines);

// 10 000 looping tweens updated once per frame.
void BM_Update10kTweens(benchmark::State& state) {
    Scene scene;
    constexpr int kCount = 10000;
    std::vector<GameObject*> objs;
    for (int i = 0; i < kCount / 10; ++i) objs.push_back(scene.CreateObject("t"));
    for (int i = 0; i < kCount; ++i) {
        // The 1000 objects carry ten tweens each. Object 1 gets tweens 1, 1001, 2001 and so on,
        // all odd since 1000 is even, so it only moves, on axes 1, 2, 0 in turn; object 0 only
        // scales.
        Transform& t = objs[static_cast<size_t>(i % (kCount / 10))]->transform();
        if (i % 2)
            scene.tweens().LocalMoveAxis(t, i % 3, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        else
            scene.tweens().Scale(t, 1.5f, 0.7f).SetLoops(-1, LoopType::Restart);
    }
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);
    bench::AllocScope allocs;
    for (auto _ : state) scene.Frame(1.0f / 60);
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations() * kCount),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Update10kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
