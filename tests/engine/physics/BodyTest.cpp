/*
 * Drives rigid bodies and colliders through physics steps and checks the resulting speeds, places
 * and overlaps against values worked out by hand. Tests build objects in the fixture's scene,
 * change them, run Steps and then read transforms, velocities or the hits of a sphere query. A
 * step lasts 0.02 s, so 1 m/s is 0.02 m per step. Impulses and velocity changes show at once,
 * while forces and the move calls take effect in the next step. Motion is simulated in the ground
 * plane only, and height is carried along untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace sf {
namespace {

using testkit::PhysicsScene;

class BodyTest : public PhysicsScene {
protected:
    // The body comes with a sphere collider of this radius and starts at rest, so it can collide
    // with whatever else a test places near it.
    Rigidbody* Free(const char* name, Vec3 at, float radius = 0.5f) {
        return Body(name, at, radius)->GetComponent<Rigidbody>();
    }
};

TEST_F(BodyTest, AnImpulseChangesVelocityByImpulseOverMassAtOnce) {
    Rigidbody* rb = Free("runner", {0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    // The running rule: push by (wanted - current), which with mass 1 makes the velocity the wanted one.
    Vec3 wanted{0, 0, 4};
    // The push is (0, 0, 4) - (1, 0, 0) = (-1, 0, 4), which cancels the old sideways speed as well
    // as adding the new one. It is read back before any step has run.
    rb->AddImpulse(wanted - rb->velocity());
    EXPECT_EQ(rb->velocity(), wanted);
    Steps(1);
    EXPECT_NEAR(rb->transform().position().z, 4 * 0.02f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 4, 1e-5f);

    rb->SetMass(2);
    // 4 divided by mass 2 adds 2 to the current 4.
    rb->AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 6, 1e-5f) << "mass 2 takes half the change";
    // Adds the full 4 and gives 10, where dividing by the mass would have given 8.
    rb->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 10, 1e-5f) << "a velocity change ignores mass";
    rb->AddForce({0, 7, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity().y, 0) << "height is not simulated";
}

TEST_F(BodyTest, AForceActsOverTheStepAndDragSlowsByTheStepRule) {
    Rigidbody* pushed = Free("pushed", {0, 0, 0});
    pushed->SetMass(2);
    pushed->AddForce({10, 0, 0});  // 10 N on 2 kg for one 0.02 s step
    Rigidbody* dragged = Free("dragged", {0, 0, 5});
    dragged->SetDrag(5);
    dragged->SetVelocity({4, 0, 0});
    Steps(1);
    // 10 N on 2 kg is 5 m/s², which over 0.02 s gives 0.1 m/s.
    EXPECT_NEAR(pushed->velocity().x, 5 * 0.02f, 1e-5f);
    // Drag divides the speed: 4 / 1.1 is about 3.636. Multiplying by 1 - 0.1 instead would give
    // 3.6, which this tolerance tells apart.
    EXPECT_NEAR(dragged->velocity().x, 4 / (1 + 0.02f * 5), 1e-4f);
    Steps(1);
    // No force was added for the second step, so the speed stays at 0.1. A force that was kept
    // would have doubled it.
    EXPECT_NEAR(pushed->velocity().x, 0.1f, 1e-5f) << "a force lasts one step";
}

TEST_F(BodyTest, AKinematicBodyIgnoresImpulsesAndContactsButMovesWhereItIsSent) {
    Rigidbody* wall = Free("wall", {0, 0, 0}, 1);
    wall->SetIsKinematic(true);
    wall->AddImpulse({5, 0, 0});
    wall->AddForce({5, 0, 0});
    EXPECT_EQ(wall->velocity(), Vec3{});
    Rigidbody* ram = Free("ram", {-3, 0, 0}, 0.5f);
    ram->SetVelocity({6, 0, 0});
    // Unhindered, the ram would cover 6 * 0.8 = 4.8 and end at x = 1.8, beyond the wall.
    Steps(40);
    EXPECT_NEAR(wall->transform().position().x, 0, 1e-6f) << "not pushed";
    // The radii 1 and 0.5 touch with the ram's centre at -1.5, and the bound leaves 0.1 for the
    // shapes sinking into each other.
    EXPECT_LT(ram->transform().position().x, -1.4f) << "the ram was stopped by it";

    // Swept to a point in one step, it shoves the dynamic body out of its way.
    ram->SetVelocity({});
    wall->MovePosition({-1.0f, 0, 0});
    Steps(1);
    EXPECT_NEAR(wall->transform().position().x, -1.0f, 1e-4f);
    EXPECT_EQ(wall->velocity(), Vec3{}) << "the sweep's own speed ends with the step";
    Steps(5);
    // With the wall at -1 its edge is at -2, so the ram's centre belongs near -2.5. It was at rest
    // before the sweep, so the wall alone has moved it there.
    EXPECT_LT(ram->transform().position().x, -2.4f);
}

TEST_F(BodyTest, YawMapsOntoTheGroundPlaneSoRotatedShapesCoverTheRightPlaces) {
    // A long box, 4 along its own x: turned by yaw 90 it must lie along world -z ... +z.
    GameObject* go = scene.CreateObject("plank");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Half the length is 2 and half the width 0.25, so a probe 1.8 from the middle hits along the
    // plank and misses across it.
    go->AddComponent<BoxCollider>()->SetSize({4, 1, 0.5f});
    std::vector<Collider*> hits;
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere({1.8f, 0, 0}, 0.1f, LayerMask::Everything(), hits), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.8f}, 0.1f, LayerMask::Everything(), hits), 0);

    Quat turned = Quat::Euler(0, 90, 0);
    rb->MoveRotation(turned);
    Steps(1);
    EXPECT_LT(Quat::Angle(go->transform().rotation(), turned), 0.01f);
    EXPECT_LT(Vec3::Distance(go->transform().forward(), {1, 0, 0}), 1e-4f) << "yaw 90 faces +x";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.8f}, 0.1f, LayerMask::Everything(), hits), 1);
    EXPECT_EQ(Physics::OverlapSphere({1.8f, 0, 0}, 0.1f, LayerMask::Everything(), hits), 0);

    // A transform turned by code turns the body too, with tilt kept on the transform.
    go->transform().SetRotation(Quat::Euler(10, 45, 0));
    Steps(1);
    // Yaw 45 takes the plank's own +x to (1, 0, -1) / sqrt 2.
    EXPECT_EQ(Physics::OverlapSphere({1.2f, 0, -1.2f}, 0.1f, LayerMask::Everything(), hits), 1);
    // The point is about 1.7 from the middle, like the one before, but at a right angle to the
    // plank, far outside its half width of 0.25.
    EXPECT_EQ(Physics::OverlapSphere({1.2f, 0, 1.2f}, 0.1f, LayerMask::Everything(), hits), 0);
    // The body knows only yaw, so writing its rotation back after a step must not wipe out the 10
    // degrees of tilt.
    EXPECT_NEAR(go->transform().eulerAngles().x, 10, 1e-3f);
}

TEST_F(BodyTest, CodeThatMovesAnObjectMovesItsBodyAndStaticCollidersFollowTheirTransform) {
    Rigidbody* rb = Free("mover", {0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform().SetPosition({10, 2, 10});
    Steps(1);
    // The new place is 10, plus one step at the 1 m/s the body still has: being moved by code does
    // not stop it.
    EXPECT_NEAR(rb->transform().position().x, 10.02f, 1e-4f);
    EXPECT_EQ(rb->transform().position().y, 2);
    EXPECT_NEAR(rb->transform().position().z, 10, 1e-4f);

    GameObject* post = scene.CreateObject("post");
    // The post has no rigidbody, so no simulation moves it. Its collider can only follow by having
    // the transform read again.
    post->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    std::vector<Collider*> hits;
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.2f, LayerMask::Everything(), hits), 0);
    post->transform().SetPosition({-5, 0, 0});
    Steps(1);
    // Stops the test if nothing was found, because the next lines read the first hit.
    ASSERT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.2f, LayerMask::Everything(), hits), 1);
    EXPECT_EQ(hits[0], post->GetComponent<Collider>());
    EXPECT_EQ(hits[0]->attachedRigidbody(), nullptr);
}

TEST_F(BodyTest, OverlapSphereFiltersByLayerMaskAndTriggers) {
    for (int layer : {1, 2, 3}) {
        GameObject* go = scene.CreateObject("solid" + std::to_string(layer));
        go->SetLayer(layer);
        go->transform().SetPosition({static_cast<float>(layer) * 0.1f, 0, 0});
        go->AddComponent<SphereCollider>();
    }
    // The trigger shares layer 3 with a solid, so a mask alone cannot separate them and the
    // trigger flag of the query has to.
    GameObject* zone = Trigger("zone", {0, 0, 0}, 1, 3);
    GameObject* far = scene.CreateObject("far");
    far->SetLayer(1);
    far->transform().SetPosition({5, 0, 0});
    far->AddComponent<SphereCollider>();
    std::vector<Collider*> hits;
    // Queries see colliders switched on since the last step.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::Everything(), hits), 4);
    // Layers 1 and 3 give two solids and the zone. The far sphere is on layer 1 too but lies 5
    // away, outside the query.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::Of(1, 3), hits), 3);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::Of(1, 3), hits, false), 2);
    // The zone was among the hits of the query before, so this also shows that a query replaces
    // the contents of the list and does not add to them.
    for (Collider* c : hits) EXPECT_NE(&c->gameObject(), zone);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::Of(2), hits), 1);
    EXPECT_EQ(hits[0]->gameObject().name(), "solid2");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, LayerMask::Nothing(), hits), 0);
}

TEST_F(BodyTest, ASwitchedOffOrDestroyedBodyLeavesItsCollidersStaticOrGone) {
    GameObject* go = Body("crate", {0, 0, 0}, 0.5f, {2, 0, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    Steps(5);
    float x = go->transform().position().x;
    EXPECT_NEAR(x, 0.2f, 1e-4f);
    rb->SetEnabled(false);
    Steps(5);
    // Compared exactly, since nothing may write the position at all while the body is off.
    EXPECT_EQ(go->transform().position().x, x) << "without its body the collider is static";
    EXPECT_EQ(go->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    std::vector<Collider*> hits;
    EXPECT_EQ(Physics::OverlapSphere({x, 0, 0}, 0.1f, LayerMask::Everything(), hits), 1);
    rb->SetEnabled(true);
    Steps(5);
    // The velocity of 2 m/s was kept through the time switched off: five more steps add 5 * 0.02 *
    // 2 = 0.2.
    EXPECT_NEAR(go->transform().position().x, x + 0.2f, 1e-4f) << "back on its body, with its velocity";
    scene.Destroy(go);
    Steps(2);
    // The sphere of radius 10 covers everywhere the crate has been, so a collider left behind at
    // an old place would be found as well.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10, LayerMask::Everything(), hits), 0);
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>()->bodyCount(), 0);
}

// One shape and one point to test against it. Spheres use the radius, boxes the size, capsules the
// radius, height and direction, and a row leaves the rest at filler values. The probe is measured
// from the object's place on the ground.
struct ShapeCase {
    const char* name;
    int kind;  // 0 sphere, 1 box, 2 capsule
    Vec3 scale;
    Vec3 center;
    float radius;
    Vec3 size;
    float height;
    int direction;
    Vec3 probe;
    bool hits;
};

class ShapeTest : public PhysicsScene, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ShapesCoverTheirOutlineOnTheGroundPlane) {
    const ShapeCase& c = GetParam();
    GameObject* go = scene.CreateObject("shape");
    // The object stands at height 3 while the query is made at height 0, so a hit also shows that
    // height plays no part.
    go->transform().SetPosition({10, 3, 10});
    go->transform().SetLocalScale(c.scale);
    Collider* col = nullptr;
    if (c.kind == 0) {
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(c.radius);
        col = s;
    } else if (c.kind == 1) {
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(c.size);
        col = b;
    } else {
        auto* k = go->AddComponent<CapsuleCollider>();
        k->SetRadius(c.radius);
        k->SetHeight(c.height);
        k->SetDirection(c.direction);
        col = k;
    }
    col->SetCenter(c.center);
    std::vector<Collider*> hits;
    // The query is a near point of radius 0.01, and the probes keep at least 0.05 from the
    // outline, so its size cannot decide a row. With one collider in the scene the count is 1 or
    // 0.
    EXPECT_EQ(Physics::OverlapSphere(Vec3{10, 0, 10} + c.probe, 0.01f, LayerMask::Everything(), hits), c.hits ? 1 : 0);
}

// A capsule's height includes its round ends: height 3 with radius 0.5 reaches 1.5 from the
// middle, and the end circles are centred 1 from it. The point (1.4, 0.4) is then about 0.57 from
// such a centre and misses, though a square end would cover it. In the sphere row with scale (1,
// 3, 1) the radius becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ShapeTest,
    ::testing::Values(
        ShapeCase{"sphere_edge_in", 0, {1, 1, 1}, {}, 1, {}, 0, 1, {0.95f, 0, 0}, true},
        ShapeCase{"sphere_edge_out", 0, {1, 1, 1}, {}, 1, {}, 0, 1, {0.75f, 0, 0.75f}, false},
        ShapeCase{"sphere_takes_largest_scale", 0, {1, 3, 1}, {}, 1, {}, 0, 1, {2.9f, 0, 0}, true},
        ShapeCase{"sphere_center_is_scaled", 0, {2, 2, 2}, {0, 0, 1}, 0.25f, {}, 0, 1, {0, 0, 2}, true},
        ShapeCase{"box_corner_in", 1, {1, 1, 1}, {}, 0, {4, 1, 2}, 0, 1, {1.9f, 0, 0.9f}, true},
        ShapeCase{"box_short_side_out", 1, {1, 1, 1}, {}, 0, {4, 1, 2}, 0, 1, {0, 0, 1.1f}, false},
        ShapeCase{"box_scaled", 1, {2, 1, 1}, {}, 0, {4, 1, 2}, 0, 1, {3.9f, 0, 0}, true},
        ShapeCase{"upright_capsule_is_a_circle", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 1, {0.45f, 0, 0}, true},
        ShapeCase{"upright_capsule_height_ignored", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 1, {1.2f, 0, 0}, false},
        ShapeCase{"capsule_along_x_reaches_its_end", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 0, {1.45f, 0, 0}, true},
        ShapeCase{"capsule_along_x_is_thin", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 0, {0, 0, 0.6f}, false},
        ShapeCase{"capsule_along_z_reaches_its_end", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 2, {0, 0, -1.45f}, true},
        ShapeCase{"capsule_end_is_round", 2, {1, 1, 1}, {}, 0.5f, {}, 3, 0, {1.4f, 0, 0.4f}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(BodyTest, ConstraintsFreezeTurningAndAxes) {
    // Two crates struck off-centre: the free one turns, the one with frozen yaw does not.
    auto crate = [&](const char* name, Vec3 at) {
        GameObject* go = scene.CreateObject(name);
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
        return rb;
    };
    Rigidbody* free = crate("free", {0, 0, 0});
    Rigidbody* fixed = crate("fixed", {0, 0, 10});
    fixed->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    for (Rigidbody* target : {free, fixed}) {
        // The ball comes from the side, 0.7 off the crate's middle and within its half width of 1,
        // so the hit has a lever arm and would turn it.
        Rigidbody* ball = Free("ball", target->position() + Vec3{-3, 0, 0.7f}, 0.3f);
        ball->SetVelocity({8, 0, 0});
    }
    Rigidbody* rail = Free("rail", {0, 0, -10});
    rail->SetConstraints(RigidbodyConstraints::FreezePositionX);
    Rigidbody* ram = Free("ram", {-2, 0, -10.5f}, 0.5f);
    // The ram meets the rail slanting, 0.5 to one side, so the contact pushes along both axes and
    // the freeze has to remove just the x part.
    ram->SetVelocity({6, 0, 1});
    Steps(40);
    EXPECT_GT(std::fabs(free->angularVelocity()), 1.0f);
    EXPECT_GT(Quat::Angle(free->transform().rotation(), Quat::Identity()), 1.0f);
    // Exact zeros are expected: a frozen axis takes no share of a contact at all, rather than
    // being corrected afterwards.
    EXPECT_EQ(fixed->angularVelocity(), 0);
    EXPECT_EQ(Quat::Angle(fixed->transform().rotation(), Quat::Identity()), 0);
    EXPECT_EQ(rail->transform().position().x, 0) << "frozen along x";
    EXPECT_NE(rail->transform().position().z, -10) << "but pushed along z";
    EXPECT_EQ(rail->velocity().x, 0);
}

// The character's steering rule: turn with move-rotation, then set the speed along the facing
// with an impulse of (wanted - current velocity), every physics step.
struct Runner : Component {
    // Must be set before the first step, since FixedUpdate uses it unchecked.
    Rigidbody* body = nullptr;
    Quat facing = Quat::Euler(0, 90, 0);
    float speed = 5;
    float reported = 0;
    void FixedUpdate() override {
        body->MoveRotation(facing);
        // Reaches the wanted velocity only because the body has mass 1. A heavier one would get
        // just part of the change.
        body->AddImpulse(transform().forward() * speed - body->velocity());
        // Read right after the impulse, so it is 1 only if the impulse changed the velocity at
        // once and not during the step.
        reported = body->velocity().Length() / speed;
    }
};

TEST_F(BodyTest, ADynamicBodySteeredByMoveRotationAndImpulsesRunsAlongItsFacing) {
    Rigidbody* rb = Free("runner", {0, 0, 0});
    auto* run = rb->gameObject().AddComponent<Runner>();
    run->body = rb;
    Steps(50);
    // The facing read in a step is the one the previous step wrote: step 1 still runs along +z.
    EXPECT_NEAR(rb->transform().position().z, 0.1f, 1e-4f);
    // Of the 50 steps the first went along z, and the other 49 go along x at 5 * 0.02 = 0.1 each.
    EXPECT_NEAR(rb->transform().position().x, 49 * 0.1f, 1e-3f);
    EXPECT_NEAR(run->reported, 1, 1e-5f);
    EXPECT_LT(Vec3::Distance(rb->transform().forward(), {1, 0, 0}), 1e-4f);
}

}  // namespace
}  // namespace sf
