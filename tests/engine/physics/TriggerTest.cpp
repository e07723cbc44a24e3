/*
 * Lets trigger colliders and solid ones overlap, and checks which side hears enter, stay and exit,
 * how often, and on which step. A log component on the objects records each callback with the step
 * number, and the tests read it back as a short story such as ESX. Tests run some steps, note the
 * step number, change something between steps and expect the effect one step later. Destroying an
 * object differs, as its exit comes at the end of the frame. The collision layers are state shared
 * by the whole process, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/BoxCollider.h"

namespace sf {
namespace {

using testkit::PhysicsScene;
using testkit::TriggerLog;

class TriggerTest : public PhysicsScene {};

TEST_F(TriggerTest, WalkingThroughASphereEntersStaysEveryStepAndExitsOnTheRightSteps) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2);
    // Radius 0.5 at 5 m/s: after step k the centre is at x = -5.05 + 0.1 k, so the shapes
    // overlap (|x| < 2.5) from step 26 to step 75.
    GameObject* walker = Body("walker", {-5.05f, 1.5f, 0}, 0.5f, {5, 0, 0});
    // The walker ends at -5.05 + 9 = 3.95, well past the far edge, so the exit and the silence
    // after it both fall inside the run.
    Steps(90);

    for (GameObject* side : {zone, walker}) {
        const TriggerLog& log = LogOf(side);
        SCOPED_TRACE(side->name());
        EXPECT_EQ(log.Story(), "ESX");
        ASSERT_EQ(log.Count('E'), 1);
        // The enter on step 26 takes the place of that step's stay, which leaves steps 27 to 75:
        // 49 stays. The exit comes on step 76, the first without overlap.
        EXPECT_EQ(log.Count('S'), 49);
        EXPECT_EQ(log.Count('X'), 1);
        EXPECT_EQ(log.entries.front().step, 26);
        EXPECT_EQ(log.entries.back().step, 76);
        // Skips the enter and the exit. Entry i must carry step 26 + i, so a step that was missed
        // or reported twice would show.
        for (size_t i = 1; i + 1 < log.entries.size(); ++i) EXPECT_EQ(log.entries[i].step, 26 + static_cast<int>(i));
        EXPECT_EQ(log.entries.front().other, side == zone ? "walker" : "zone");
    }
    // Callbacks see the position the step ended at, which the transform also has.
    EXPECT_NEAR(LogOf(walker).entries.front().selfBodyPosition.x, -2.45f, 1e-3f);
    // The shapes part at 2.5. The odd start of -5.05 puts the centre at 2.45 and then 2.55, so
    // rounding cannot shift the step on which they part.
    EXPECT_NEAR(LogOf(walker).entries.back().selfBodyPosition.x, 2.55f, 1e-3f);
    EXPECT_NEAR(walker->transform().position().x, -5.05f + 9.0f, 1e-3f);
    EXPECT_EQ(walker->transform().position().y, 1.5f) << "height is not simulated";
}

// The name also picks what Act does. The flags say which log gets an exit after the switch, and
// whether the change can be undone.
struct SwitchCase {
    const char* name;
    bool bodySideHearsExit;
    bool triggerSideHearsExit;
    bool canComeBack;
};

class TriggerSwitchTest : public PhysicsScene, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Compares the case's name with fixed texts, so a name in the table that matches none of them
    // would change nothing. Destroying happens only on the way off, as it has no way back.
    void Act(bool off) {
        std::string what = GetParam().name;
        if (what == "body collider off") body->GetComponent<SphereCollider>()->SetEnabled(!off);
        if (what == "trigger collider off") zone->GetComponent<SphereCollider>()->SetEnabled(!off);
        if (what == "body object inactive") body->SetActive(!off);
        if (what == "trigger object inactive") zone->SetActive(!off);
        if (what == "body object destroyed" && off) scene.Destroy(body);
    }
    // These members are set up in the order written, after the base class has made the scene and
    // the counter. The two log references need their objects to exist first.
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2);
    GameObject* body = Body("body", {0.5f, 0, 0}, 0.5f);
    TriggerLog& zoneLog = LogOf(zone);
    // Refers to a component of the body, so it must not be read once the body has been destroyed.
    TriggerLog& bodyLog = LogOf(body);
};

TEST_P(TriggerSwitchTest, SwitchingOffInsideExitsOnceAndSwitchingOnEntersOnTheNextStep) {
    const SwitchCase& c = GetParam();
    // Gives one enter and two stays, which is where the stay count of 2 further down comes from.
    Steps(3);
    ASSERT_EQ(zoneLog.Story(), "ES");
    ASSERT_EQ(bodyLog.Story(), "ES");

    Act(true);
    if (!c.canComeBack) {
        // Destroyed at the end of the frame: the exit is delivered then, to the living side.
        scene.Frame(1.0f / 60);
        EXPECT_EQ(zoneLog.Count('X'), 1);
        // Leaves before the body's log is touched, as that log went with the body. Only the zone's
        // log is read from here on.
        size_t n = zoneLog.entries.size();
        Steps(3);
        EXPECT_EQ(zoneLog.entries.size(), n) << "nothing after the exit";
        return;
    }
    int offStep = step();
    Steps(3);
    EXPECT_EQ(zoneLog.Count('X'), c.triggerSideHearsExit ? 1 : 0);
    EXPECT_EQ(bodyLog.Count('X'), c.bodySideHearsExit ? 1 : 0);
    for (TriggerLog* log : {&zoneLog, &bodyLog}) {
        // Still the two stays from before the switch, also for a side that hears no exit: its
        // callbacks just end.
        EXPECT_EQ(log->Count('S'), 2) << "no stays once switched off";
        // A side that heard no exit still has an old stay as its last entry, so the step is
        // checked only where an exit exists.
        if (log->Count('X') == 1) {
            EXPECT_EQ(log->entries.back().step, offStep + 1) << "exit on the next step";
        }
    }

    Act(false);
    int onStep = step();
    Steps(2);
    for (TriggerLog* log : {&zoneLog, &bodyLog}) {
        // Both sides hear a second enter, even one that never heard an exit. A switched-off object
        // can therefore see two enters with no exit between them.
        EXPECT_EQ(log->Count('E'), 2) << log->gameObject().name();
        // Two steps after switching on, the last two entries must be the new enter and one stay.
        // The index counts from the end because the logs differ in length by the exit.
        ASSERT_EQ(log->entries[log->entries.size() - 2].kind, 'E');
        EXPECT_EQ(log->entries[log->entries.size() - 2].step, onStep + 1);
        EXPECT_EQ(log->entries.back().kind, 'S');
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerSwitchTest,
                         ::testing::Values(
                             // Only the collider is off: its object's components still hear it.
                             SwitchCase{"body collider off", true, true, true},
                             SwitchCase{"trigger collider off", true, true, true},
                             // The switched-off object's components are off too: only the other side hears it.
                             SwitchCase{"body object inactive", false, true, true},
                             SwitchCase{"trigger object inactive", true, false, true},
                             SwitchCase{"body object destroyed", false, true, false}),
                         [](const auto& paramInfo) {
                             std::string n = paramInfo.param.name;
                             // Test names may not contain spaces, while the case names do because
                             // Act compares them.
                             for (char& ch : n) ch = ch == ' ' ? '_' : ch;
                             return n;
                         });

TEST_F(TriggerTest, ARadiusChangeMeetsAndLeavesBodiesOnTheNextStepWithoutBreakingOngoingOverlaps) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, 1);
    GameObject* near = Body("near", {0.5f, 0, 0}, 0.25f);
    // Its nearest point is 3 - 0.5 = 2.5 from the zone's middle: outside radius 1, inside the
    // later radius 3.
    GameObject* far = Body("far", {3, 0, 0}, 0.5f);
    auto* range = zone->GetComponent<SphereCollider>();
    TriggerLog& log = LogOf(zone);
    Steps(3);
    ASSERT_EQ(log.Story(), "ES");

    // The collider is resized while a pair is under way. If that dropped and rebuilt its contacts,
    // the near body would hear an exit and a second enter.
    range->SetRadius(3);
    int grown = step();
    Steps(2);
    ASSERT_EQ(LogOf(far).Count('E'), 1) << "the grown range picks up the far body";
    EXPECT_EQ(LogOf(far).entries.front().step, grown + 1);
    EXPECT_EQ(LogOf(near).Story(), "ES") << "the near body stays inside: no exit, no second enter";

    // At 1.5 the far body is out again, since 1.5 + 0.5 is less than the distance of 3. The near
    // body reaches only to 0.75 and has been inside at all three sizes.
    range->SetRadius(1.5f);
    int shrunk = step();
    Steps(2);
    EXPECT_EQ(LogOf(far).Story(), "ESX");
    EXPECT_EQ(LogOf(far).entries.back().step, shrunk + 1);
    EXPECT_EQ(LogOf(near).Story(), "ES");
    (void)near;
}

struct LayerCase {
    int zoneLayer, bodyLayer;
    bool meets;
};

class TriggerLayerTest : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayerTest, TheCollisionMatrixDecidesWhichLayersMeet) {
    // Set before the objects are made. The base class clears the matrix before and after each
    // test, so these pairs do not leak into others.
    Physics::IgnoreLayerCollision(8, 9);
    Physics::IgnoreLayerCollision(10, 10);
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2, GetParam().zoneLayer);
    Body("body", {-3, 0, 0}, 0.5f, {5, 0, 0}, GetParam().bodyLayer);
    // The body moves 7 in 70 steps, from -3 to 4. It starts outside the reach of 2.5 and ends
    // outside it, so a pair that meets gives the full story.
    Steps(70);
    EXPECT_EQ(LogOf(zone).Story(), GetParam().meets ? "ESX" : "");
}

// The 9 and 8 row is the first row turned round, as the order of the layers must not matter. The 8
// and 10 row shows that ignoring 10 with itself leaves 10 open to other layers.
INSTANTIATE_TEST_SUITE_P(Matrix, TriggerLayerTest,
                         ::testing::Values(LayerCase{8, 9, false}, LayerCase{9, 8, false}, LayerCase{10, 10, false},
                                           LayerCase{8, 8, true}, LayerCase{8, 10, true}, LayerCase{0, 9, true}),
                         [](const auto& paramInfo) {
                             return "zone" + std::to_string(paramInfo.param.zoneLayer) + "_body" +
                                    std::to_string(paramInfo.param.bodyLayer);
                         });

TEST_F(TriggerTest, IgnoringOrChangingLayersWhileInsideEndsAndRestartsTheOverlap) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2, 3);
    GameObject* body = Body("body", {0, 0, 0}, 0.5f, {}, 4);
    TriggerLog& log = LogOf(zone);
    Steps(2);
    ASSERT_EQ(log.Story(), "ES");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));

    Physics::IgnoreLayerCollision(4, 3);
    // Set as 4 and 3 but asked as 3 and 4: the setting belongs to the pair, not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
    Steps(2);
    EXPECT_EQ(log.Story(), "ESX");
    // Passing false lets the layers meet again, and the resting body enters anew although it never
    // moved.
    Physics::IgnoreLayerCollision(3, 4, false);
    Steps(2);
    EXPECT_EQ(log.Story(), "ESXES");

    Physics::IgnoreLayerCollision(3, 5);
    Steps(2);
    // The body is still on layer 4, so ignoring 3 with 5 changes nothing yet. The stays that go on
    // do not lengthen the story.
    EXPECT_EQ(log.Story(), "ESXES");
    body->SetLayer(5);
    Steps(2);
    EXPECT_EQ(log.Story(), "ESXESX") << "moving to an ignored layer is noticed by the next step";
}

// Creates, switches off and destroys bodies from inside callbacks.
struct Havoc : Component {
    // This pointer and the bystander must be set before the intruder arrives, as the callback uses
    // both unchecked.
    Scene* scene = nullptr;
    GameObject* bystander = nullptr;
    Ref<GameObject> spawned;
    int enters = 0;
    void OnTriggerEnter(Collider&, Collider& other) override {
        // The zone also meets the bystander and the spawned body. Without this test the spawned
        // one would set off the callback again and make yet another.
        if (other.gameObject().name() != "intruder") return;
        ++enters;
        // Destruction waits for the end of the frame, so the collider passed in stays valid for
        // the rest of this callback and for the log on the same object.
        scene->Destroy(&other.gameObject());
        bystander->SetActive(false);
        GameObject* go = scene->CreateObject("spawned");
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        spawned = go;
    }
};

TEST_F(TriggerTest, CallbacksMayCreateSwitchOffAndDestroyBodies) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2);
    GameObject* bystander = Body("bystander", {1, 0, 0}, 0.3f);
    auto* havoc = zone->AddComponent<Havoc>();
    havoc->scene = &scene;
    havoc->bystander = bystander;
    // The bystander must be inside before the intruder comes, or there would be no overlap for its
    // exit to end.
    Steps(2);
    Body("intruder", {-3, 0, 0}, 0.5f, {10, 0, 0});
    // The intruder moves 0.2 a step and touches below a distance of 2.5, so it enters on the third
    // step at -2.4. The remaining steps leave room for the effects.
    Steps(10);

    const TriggerLog& log = LogOf(zone);
    EXPECT_EQ(havoc->enters, 1);
    ASSERT_TRUE(havoc->spawned);
    EXPECT_EQ(scene.Find("intruder"), nullptr);
    // -1 stands for never seen. If one event came several times, the last one's step would be
    // kept.
    int enterOfIntruder = -1, exitOfBystander = -1, enterOfSpawned = -1, exitOfIntruder = -1;
    for (auto& e : log.entries) {
        if (e.kind == 'E' && e.other == "intruder") enterOfIntruder = e.step;
        if (e.kind == 'X' && e.other == "intruder") exitOfIntruder = e.step;
        if (e.kind == 'X' && e.other == "bystander") exitOfBystander = e.step;
        if (e.kind == 'E' && e.other == "spawned") enterOfSpawned = e.step;
    }
    // Makes sure the enter was really found, otherwise two values of -1 would compare equal below.
    ASSERT_GT(enterOfIntruder, 0);
    EXPECT_EQ(exitOfBystander, enterOfIntruder) << "switched off in a callback: its exit comes in the same delivery";
    EXPECT_EQ(exitOfIntruder, enterOfIntruder) << "destroyed at the end of that frame";
    EXPECT_EQ(enterOfSpawned, enterOfIntruder + 1) << "created in a callback: it takes part from the next step";
}

TEST_F(TriggerTest, ATriggerOnAChildOfABodyMovesWithItAndTellsTheBodyObjectToo) {
    GameObject* carrier = scene.CreateObject("carrier");
    carrier->transform().SetPosition({-6, 0, 0});
    auto* rb = carrier->AddComponent<Rigidbody>();
    // Reaches 0.4 to the side while the pickup starts 1.75 away, so the carrier's own collider
    // passes by and only the sensor can touch it.
    carrier->AddComponent<SphereCollider>()->SetRadius(0.4f);
    TriggerLog& carrierLog = *Log(carrier);
    GameObject* sensor = scene.CreateObject("sensor", carrier);
    sensor->transform().SetLocalPosition({0, 0, 2});
    auto* reach = sensor->AddComponent<SphereCollider>();
    reach->SetRadius(1);
    reach->SetIsTrigger(true);
    TriggerLog& sensorLog = *Log(sensor);
    GameObject* pickup = scene.CreateObject("pickup");
    pickup->transform().SetPosition({0, 0, 2});
    pickup->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});

    rb->SetVelocity({5, 0, 0});
    // 120 steps carry the body 12 along x, from -6 to 6, so the sensor meets the pickup and leaves
    // it again.
    Steps(120);
    EXPECT_EQ(reach->attachedRigidbody(), rb);
    EXPECT_EQ(sensorLog.Story(), "ESX");
    ASSERT_EQ(carrierLog.Story(), "ESX") << "the body's object hears its child's trigger";
    // The callback names the collider that touched, so the carrier's log shows the sensor as
    // itself although the log sits on the parent.
    EXPECT_EQ(carrierLog.entries.front().self, "sensor");
    EXPECT_EQ(carrierLog.entries.front().other, "pickup");
    // The sensor (reach 1 + half box 0.25) meets the box from x = -1.25 on.
    EXPECT_NEAR(carrierLog.entries.front().selfBodyPosition.x, -1.25f, 0.1f);
    // The sensor's local x is 0, so it shares the carrier's x only if the child follows the body
    // through every step.
    EXPECT_NEAR(sensor->transform().position().x, carrier->transform().position().x, 1e-4f);
}

// A kinematic flag counts only where the matching body flag is set, because without a body there
// is nothing to apply it to.
struct KindCase {
    const char* name;
    bool triggerOnBody, triggerKinematic;  // trigger: static, or on a dynamic / kinematic body
    bool otherOnBody, otherKinematic;      // the solid it overlaps
    bool meets;
};

class TriggerKindTest : public PhysicsScene, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TriggerKindTest, APairNeedsADynamicBody) {
    const KindCase& c = GetParam();
    auto make = [&](const char* name, bool onBody, bool kinematic, bool trigger) {
        GameObject* go = scene.CreateObject(name);
        // No position is set, so both spheres lie on the origin and overlap from the start.
        // Whether callbacks come then depends on the kinds of body alone.
        if (onBody) go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
        auto* col = go->AddComponent<SphereCollider>();
        col->SetIsTrigger(trigger);
        Log(go);
        return go;
    };
    GameObject* zone = make("zone", c.triggerOnBody, c.triggerKinematic, true);
    make("other", c.otherOnBody, c.otherKinematic, false);
    Steps(3);
    EXPECT_EQ(LogOf(zone).Story(), c.meets ? "ES" : "");
}

// One dynamic body on either side is enough, and it may be the trigger's own. Static and kinematic
// in any mix stay silent.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerKindTest,
                         ::testing::Values(KindCase{"static_trigger_dynamic_body", false, false, true, false, true},
                                           KindCase{"static_trigger_kinematic_body", false, false, true, true, false},
                                           KindCase{"kinematic_trigger_dynamic_body", true, true, true, false, true},
                                           KindCase{"kinematic_trigger_static_solid", true, true, false, false, false},
                                           KindCase{"kinematic_trigger_kinematic_body", true, true, true, true, false},
                                           KindCase{"dynamic_trigger_static_solid", true, false, false, false, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TriggerTest, MakingATriggersBodyKinematicKeepsTheBodiesInsideWithoutExitOrEnter) {
    // A cannon's body turns kinematic a moment after it is deployed, with enemies in range.
    GameObject* cannon = scene.CreateObject("cannon");
    auto* rb = cannon->AddComponent<Rigidbody>();
    auto* range = cannon->AddComponent<SphereCollider>();
    range->SetRadius(3);
    range->SetIsTrigger(true);
    TriggerLog& log = *Log(cannon);
    Body("enemy", {1, 0, 0}, 0.5f);
    Steps(3);
    // The enemy is still dynamic, so the pair may go on. The risk is in changing the body's kind,
    // which could drop its contacts and make them anew.
    rb->SetIsKinematic(true);
    Steps(3);
    rb->SetIsKinematic(false);
    Steps(3);
    EXPECT_EQ(log.Story(), "ES");
    // Nine steps in all: one enter and eight stays, so neither change of kind costs a step.
    EXPECT_EQ(log.Count('S'), 8);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// A level is replaced within one frame: the new level's trigger is made while the old level's
// body, already condemned, still stands on it. The trigger may hear that body come in, but it
// must then hear it leave when it is destroyed, or it waits for an exit forever.
TEST_F(TriggerTest, ATriggerMadeBesideACondemnedBodyHearsItLeaveWhenItGoes) {
    GameObject* old = Body("old", {0.5f, 0, 0}, 0.5f);
    Steps(2);
    // The order matters: the body is condemned before the zone exists but leaves only at the end
    // of the frame, so both are in the scene for a while.
    scene.Destroy(old);                                // at the end of this frame
    GameObject* zone = Trigger("zone", {0, 0, 0}, 2);  // the same frame
    TriggerLog& zoneLog = LogOf(zone);
    Steps(4);
    // Only the balance is checked. Hearing nothing at all is as good as one enter with one exit,
    // and the story is printed if they differ.
    EXPECT_EQ(zoneLog.Count('E'), zoneLog.Count('X')) << zoneLog.Story();
}

}  // namespace
}  // namespace sf
