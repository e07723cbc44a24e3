// Cost of a navigation pass per agent: agents on a 40 x 40 floor with box obstacles walk
// to random points and pick a new one on arrival; the same agents bunched up, each sent to a
// stand point of a grid packed tighter than they are wide (a crowd at its attack slots: some
// stand, the rest press on behind them). Also the bake of that floor.
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

namespace sf {
namespace {

// Moves a crowd of agents over a baked floor and reports the time per agent and the allocations
// per frame, then times the bake alone. Each agent object pairs a NavAgent with a Roamer, which
// sends the agent to a new random point whenever it has nothing left to do. Setup and warm-up come
// before the counters are sampled, so the figures cover just the timed frames.
constexpr float kFrame = 1.0f / 60;

// Detour allocates with malloc, past the operator-new counter: count it here.
std::atomic<uint64_t> g_detourAllocs{0};
void* CountingAlloc(size_t size, dtAllocHint) {
    g_detourAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

// A 3 x 3 grid with centres at -12, 0 and 12 on both axes; i = 2, j = 1 gives (12, 1, 0) and an
// angle of 90.
std::vector<NavMeshObstacle> Obstacles() {
    std::vector<NavMeshObstacle> boxes;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            boxes.push_back({{-12.0f + 12.0f * static_cast<float>(i), 1, -12.0f + 12.0f * static_cast<float>(j)},
                             {4, 2, 2},
                             30.0f * static_cast<float>(i + j)});
    return boxes;
}

Vec3 Anywhere() { return {Random::Range(-19.0f, 19.0f), 0, Random::Range(-19.0f, 19.0f)}; }

struct Roamer : Component {
    NavAgent* agent = nullptr;
    void Update() override {
        // The pending test keeps an agent that is still waiting for its path from asking again
        // every frame; one left with neither path nor request tries another point.
        if (agent->hasArrived() || (!agent->hasPath() && !agent->pathPending())) agent->SetDestination(Anywhere());
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Installed before the scene exists, so the bake and the agents already allocate through the
    // counting pair.
    dtAllocSetCustom(CountingAlloc, CountingFree);
    {
        Scene scene;
        Random::Seed(11);
        auto& nav = scene.GetOrAddSystem<NavMeshSystem>();
        auto boxes = Obstacles();
        if (!nav.Bake({{0, 0, 0}, {40, 40}}, boxes)) state.SkipWithError("bake failed");
        for (int i = 0; i < n; ++i) {
            GameObject* go = scene.CreateObject("roamer");
            Vec3 at;
            // The random point may fall inside a box, so the start is taken from the mesh near it.
            nav.navMesh()->SamplePosition(Anywhere(), 4, at);
            go->transform().SetPosition(at);
            auto* r = go->AddComponent<Roamer>();
            // Must be set before the first frame, since Update uses the pointer without a null
            // test.
            r->agent = go->AddComponent<NavAgent>();
        }
        for (int i = 0; i < 240; ++i) scene.Frame(kFrame);  // warm-up

        const uint64_t detourBefore = g_detourAllocs.load();
        bench::AllocScope allocs;
        for (auto _ : state) scene.Frame(kFrame);
        const uint64_t allocated = allocs.Count();  // before the counters below allocate
        const uint64_t detourAllocated = g_detourAllocs.load() - detourBefore;
        // Inverted rate: time divided by iterations times n. A 600 microsecond frame with 300
        // agents reads as 2 microseconds.
        state.counters["per_agent"] = benchmark::Counter(
            static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
        state.counters["detour_allocs/frame"] =
            benchmark::Counter(static_cast<double>(detourAllocated), benchmark::Counter::kAvgIterations);
    }
    // Reset after the inner block closes, so the scene is destroyed with the counting pair still
    // in place.
    dtAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_CrowdBunched(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    Random::Seed(11);
    auto& nav = scene.GetOrAddSystem<NavMeshSystem>();
    auto boxes = Obstacles();
    if (!nav.Bake({{0, 0, 0}, {40, 40}}, boxes)) state.SkipWithError("bake failed");
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateObject("walker");
        Vec3 at;
        nav.navMesh()->SamplePosition(Anywhere(), 4, at);
        go->transform().SetPosition(at);
        agents.push_back(go->AddComponent<NavAgent>());
    }
    scene.Frame(kFrame);
    // Stand points 0.5 m apart in rows of 20 between the boxes of the middle row, for agents
    // 1 m wide.
    for (int i = 0; i < n; ++i)
        agents[static_cast<size_t>(i)]->SetDestination(
            {-4.75f + 0.5f * static_cast<float>(i % 20), 0, 3 + 0.5f * static_cast<float>(i / 20)});
    for (int i = 0; i < 30 * 60; ++i) scene.Frame(kFrame);  // 30 s: they have gathered

    bench::AllocScope allocs;
    for (auto _ : state) scene.Frame(kFrame);
    const uint64_t allocated = allocs.Count();
    int arrived = 0;
    for (NavAgent* a : agents) arrived += a->hasArrived() ? 1 : 0;
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["arrived"] = arrived;
}
BENCHMARK(BM_CrowdBunched)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBake(benchmark::State& state) {
    auto boxes = Obstacles();
    // Keeps the time the mesh itself reports for the last successful bake, to set beside the
    // measured one.
    double reported = 0;
    for (auto _ : state) {
        NavMesh::ClearBakeCache();  // a bake each time, not a copy of the kept one
        auto mesh = NavMesh::Bake({{0, 0, 0}, {40, 40}}, boxes);
        if (!mesh)
            state.SkipWithError("bake failed");
        else
            reported = mesh->bakeMilliseconds();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["reported_ms"] = reported;
}
BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sf
