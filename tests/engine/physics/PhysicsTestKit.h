// Small fixture for physics tests: a headless scene stepped with 1/60 s frames, a step
// counter, and a component that records trigger callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sf::testkit {

/// FixedUpdate runs just before each physics step, so callbacks read the number of their step.
struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct TriggerLog : Component {
    struct Entry {
        char kind;  // 'E'nter, 'S'tay, 'X' exit
        std::string self, other;
        int step;
        Vec3 selfBodyPosition;
    };
    Ref<StepCounter> counter;  // exits also come while the scene is torn down, after it is gone
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& s, Collider& o) override { Add('E', s, o); }
    void OnTriggerStay(Collider& s, Collider& o) override { Add('S', s, o); }
    void OnTriggerExit(Collider& s, Collider& o) override { Add('X', s, o); }
    void Add(char kind, Collider& s, Collider& o) {
        Rigidbody* rb = s.attachedRigidbody();
        entries.push_back({kind, s.gameObject().name(), o.gameObject().name(), counter ? counter->steps : -1,
                           rb ? rb->position() : s.transform().position()});
    }
    int Count(char kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind ? 1 : 0;
        return n;
    }
    /// The kinds in order with stays collapsed: "ESX" for enter, any stays, exit.
    std::string Story() const {
        std::string s;
        for (auto& e : entries)
            if (s.empty() || e.kind != 'S' || s.back() != 'S') s += e.kind;
        return s;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() { Physics::ResetLayerCollisions(); }
    ~PhysicsScene() override { Physics::ResetLayerCollisions(); }

    /// Runs 1/60 s frames until `n` more physics steps have run.
    void Steps(int n) {
        int target = counter->steps + n;
        while (counter->steps < target) scene.Frame(1.0f / 60);
    }
    int step() const { return counter->steps; }

    GameObject* Trigger(const std::string& name, Vec3 at, float radius, int layer = 0) {
        GameObject* go = scene.CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        Log(go);
        return go;
    }
    GameObject* Body(const std::string& name, Vec3 at, float radius, Vec3 velocity = {}, int layer = 0) {
        GameObject* go = scene.CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        rb->SetVelocity(velocity);
        Log(go);
        return go;
    }
    TriggerLog* Log(GameObject* go) {
        auto* log = go->AddComponent<TriggerLog>();
        log->counter = counter;
        return log;
    }
    static TriggerLog& LogOf(GameObject* go) { return *go->GetComponent<TriggerLog>(); }

    Scene scene;
    StepCounter* counter = scene.CreateObject("steps")->AddComponent<StepCounter>();
};

}  // namespace sf::testkit
