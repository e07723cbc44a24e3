// Trigger pairs that no component hears are never made; one that is heard on either side (or
// on a body's object) keeps its callbacks, and a listener added to an object whose collider is
// already on hears the overlap from the next step, enter first.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace sf {
namespace {

using testkit::PhysicsScene;
using testkit::TriggerLog;

/// A dynamic body with a trigger sphere and no component that hears anything.
GameObject* Mute(Scene& scene, const std::string& name, Vec3 at) {
    GameObject* go = scene.CreateObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody>();
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(0.5f);
    c->SetIsTrigger(true);
    return go;
}

class UnheardTriggerTest : public PhysicsScene {
protected:
    PhysicsWorld& world() { return *scene.GetSystem<PhysicsWorld>(); }
};

TEST_F(UnheardTriggerTest, OverlapsNobodyHearsMakeNoPairWhileAHeardOneStillCallsBack) {
    // A packed crowd: ten mute bodies each overlapping its neighbours, and one zone that hears.
    for (int i = 0; i < 10; ++i) Mute(scene, "mute" + std::to_string(i), {0.4f * static_cast<float>(i), 0, 0});
    GameObject* zone = Trigger("zone", {0, 0, 0}, 0.6f);
    Steps(3);
    // The zone (radius 0.6) meets the three bodies within 1.1 m: mute0, mute1, mute2.
    EXPECT_EQ(world().triggerPairCount(), 3);
    const TriggerLog& log = LogOf(zone);
    EXPECT_EQ(log.Count('E'), 3);
    EXPECT_EQ(log.Count('S'), 6);
}

TEST_F(UnheardTriggerTest, AListenerAddedToALiveColliderHearsEnterOnTheNextStepThenStaysAndExit) {
    GameObject* a = Mute(scene, "a", {0, 0, 0});
    GameObject* b = Mute(scene, "b", {0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(world().triggerPairCount(), 0);

    TriggerLog* log = Log(b);
    const int added = step();
    Steps(3);
    ASSERT_EQ(log->Story(), "ES");
    EXPECT_EQ(log->entries.front().step, added + 1);
    EXPECT_EQ(log->entries.front().other, "a");
    EXPECT_EQ(log->Count('S'), 2);

    a->transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(log->Story(), "ESX");
    EXPECT_EQ(log->entries.back().step, added + 4);
}

TEST_F(UnheardTriggerTest, AListenerOnTheBodysObjectHearsItsChildsTrigger) {
    GameObject* root = scene.CreateObject("root");
    root->AddComponent<Rigidbody>();
    GameObject* child = scene.CreateObject("reach", root);
    auto* c = child->AddComponent<SphereCollider>();
    c->SetRadius(0.5f);
    c->SetIsTrigger(true);
    TriggerLog* log = Log(root);
    Mute(scene, "mute", {0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(world().triggerPairCount(), 1);
    EXPECT_EQ(log->Story(), "ES");
}

}  // namespace
}  // namespace sf
