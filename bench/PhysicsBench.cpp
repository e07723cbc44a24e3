// Cost of a physics step per body: dynamic bodies, each with a solid circle (0.4 m) and a
// trigger reach (0.8 m), walk to and fro across a field (8 m² a body) dotted with kinematic
// trigger ranges (3 m), one per ten bodies, as enemies walk through cannon ranges. Every
// enter, stay and exit goes to every component of both objects.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sf {
namespace {

constexpr float kStep = 0.02f;

struct Walker : Component {
    Rigidbody* body = nullptr;
    Vec3 from, to;
    float speed = 3;
    void FixedUpdate() override {
        Vec3 d = to - transform().position();
        d.y = 0;
        if (d.SqrLength() < 0.25f) {
            std::swap(from, to);
            d = to - transform().position();
        }
        body->SetVelocity(d.Normalized() * speed);
    }
};

struct Listener : Component {
    int64_t calls = 0;
    void OnTriggerEnter(Collider&, Collider&) override { ++calls; }
    void OnTriggerStay(Collider&, Collider&) override { ++calls; }
    void OnTriggerExit(Collider&, Collider&) override { ++calls; }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    Random::Seed(7);
    const float half = std::sqrt(8.0f * static_cast<float>(n)) * 0.5f;
    auto anywhere = [&] { return Vec3{Random::Range(-half, half), 0, Random::Range(-half, half)}; };
    std::vector<Listener*> listeners;
    for (int i = 0; i < n / 10; ++i) {
        GameObject* go = scene.CreateObject("range");
        go->transform().SetPosition(anywhere());
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(3);
        c->SetIsTrigger(true);
        listeners.push_back(go->AddComponent<Listener>());
    }
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateObject("walker");
        go->transform().SetPosition(anywhere());
        auto* w = go->AddComponent<Walker>();
        w->body = go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        auto* reach = go->AddComponent<SphereCollider>();
        reach->SetRadius(0.8f);
        reach->SetIsTrigger(true);
        w->from = go->transform().position();
        w->to = anywhere();
        listeners.push_back(go->AddComponent<Listener>());
    }
    for (int i = 0; i < 1500; ++i) scene.Frame(kStep);  // warm-up: pair slots and contact buffers grow to size

    auto count = [&] {
        int64_t c = 0;
        for (auto* l : listeners) c += l->calls;
        return c;
    };
    const int64_t callsBefore = count();
    int64_t pairs = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        scene.Frame(kStep);  // exactly one fixed step
        pairs += scene.GetSystem<PhysicsWorld>()->triggerPairCount();
    }
    const uint64_t allocated = allocs.Count();  // before the counters below allocate
    state.counters["per_body"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
    state.counters["callbacks/step"] =
        benchmark::Counter(static_cast<double>(count() - callsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
