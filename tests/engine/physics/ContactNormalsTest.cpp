// What a body learns of the solids holding it off: one normal per touching contact with a static
// collider or a kinematic body, pointing out of it; triggers, dynamic bodies and contacts that
// have ended do not count.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/physics/BoxCollider.h"

namespace sf {
namespace {

using testkit::PhysicsScene;

class ContactNormalsTest : public PhysicsScene {
protected:
    GameObject* Box(const char* name, Vec3 at, Vec3 size, bool trigger = false) {
        GameObject* go = scene.CreateObject(name);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    /// A runner of radius 0.5 pressed at `velocity` for a few steps.
    Rigidbody* Press(Vec3 at, Vec3 velocity, int steps = 5) {
        Rigidbody* rb = Body("runner", at, 0.5f)->GetComponent<Rigidbody>();
        for (int i = 0; i < steps; ++i) {
            rb->SetVelocity(velocity);
            Steps(1);
        }
        return rb;
    }
    Rigidbody* Free(const char* name, Vec3 at, float radius) {
        return Body(name, at, radius)->GetComponent<Rigidbody>();
    }
    int Normals(const Rigidbody& rb) { return rb.ContactNormals(normals); }

    std::array<Vec3, 4> normals{};
};

TEST_F(ContactNormalsTest, AFlatWallAndABoxCornerEachGiveTheNormalOutOfThem) {
    // A wall whose face is the line z = 1.
    Box("wall", {0, 0, 1.5f}, {20, 1, 1});
    Rigidbody* rb = Press({0, 0, 0}, {0, 0, 3}, 30);
    ASSERT_EQ(Normals(*rb), 1);
    EXPECT_NEAR(normals[0].x, 0, 1e-4f);
    EXPECT_NEAR(normals[0].y, 0, 0);
    EXPECT_NEAR(normals[0].z, -1, 1e-4f) << "out of the wall, towards the body";

    // A box corner met off its faces: the normal runs from the corner to the body's centre.
    Box("post", {10, 0, 10}, {2, 1, 2});  // corner at (9, 9)
    rb->transform().SetPosition({8.7f, 0, 8.6f});
    rb->SetVelocity({});
    Steps(1);
    rb->SetVelocity({});
    Steps(1);
    ASSERT_EQ(Normals(*rb), 1) << "only the post now";
    const Vec3 p = rb->transform().position();
    const Vec3 away = Vec3{p.x - 9, 0, p.z - 9}.Normalized();
    EXPECT_NEAR(normals[0].x, away.x, 1e-3f);
    EXPECT_NEAR(normals[0].z, away.z, 1e-3f);
    EXPECT_LT(normals[0].x, -0.5f);
    EXPECT_LT(normals[0].z, -0.5f);
}

TEST_F(ContactNormalsTest, TwoWallsOfAnInsideCornerGiveOneNormalEachUpToTheRoomGiven) {
    Box("north", {0, 0, 1.5f}, {20, 1, 1});
    Box("east", {1.5f, 0, 0}, {1, 1, 20});
    Rigidbody* rb = Press({0, 0, 0}, {3, 0, 3}, 30);
    ASSERT_EQ(Normals(*rb), 2);
    const bool firstIsNorth = normals[0].z < -0.9f;
    const Vec3 north = firstIsNorth ? normals[0] : normals[1];
    const Vec3 east = firstIsNorth ? normals[1] : normals[0];
    EXPECT_NEAR(north.z, -1, 1e-4f);
    EXPECT_NEAR(east.x, -1, 1e-4f);

    Vec3 one[1];
    EXPECT_EQ(rb->ContactNormals(one), 1) << "never more than the room given";
    EXPECT_EQ(rb->ContactNormals(std::span<Vec3>{}), 0);
}

TEST_F(ContactNormalsTest, TriggersDynamicBodiesAndEndedContactsDoNotCount) {
    // A trigger over the whole place, and the runner's own trigger volume touching the wall.
    Box("zone", {0, 0, 0}, {30, 1, 30}, true);
    GameObject* wall = Box("wall", {0, 0, 1.5f}, {20, 1, 1});
    Rigidbody* rb = Press({0, 0, -1}, {0, 0, 0}, 2);
    auto* volume = rb->gameObject().AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(2);
    Steps(2);
    EXPECT_EQ(Normals(*rb), 0) << "only triggers touch it";

    // A dynamic ball it is pushed against is shoved, not slid along.
    Rigidbody* ball = Free("ball", {0, 0, -1.95f}, 0.5f);
    rb->SetVelocity({0, 0, -2});
    Steps(2);
    ASSERT_LT(ball->transform().position().z, -1.97f) << "it touched the ball";
    EXPECT_EQ(Normals(*rb), 0) << "a dynamic body gives way";
    ball->SetIsKinematic(true);
    rb->SetVelocity({0, 0, -2});
    Steps(3);
    ASSERT_EQ(Normals(*rb), 1) << "a kinematic one does not";
    EXPECT_GT(normals[0].z, 0.9f);
    EXPECT_EQ(Normals(*ball), 0) << "a kinematic body is held off by nothing";

    // Pressed onto the wall, then off again.
    for (int i = 0; i < 30; ++i) {
        rb->SetVelocity({0, 0, 3});
        Steps(1);
    }
    ASSERT_EQ(Normals(*rb), 1);
    EXPECT_NEAR(normals[0].z, -1, 1e-4f);
    rb->SetVelocity({0, 0, -3});
    Steps(5);
    EXPECT_EQ(Normals(*rb), 0) << "an ended contact";

    rb->transform().SetPosition({0, 0, 0.55f});
    Steps(1);
    ASSERT_EQ(Normals(*rb), 1);
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Normals(*rb), 0) << "a switched-off wall";
    rb->SetEnabled(false);
    EXPECT_EQ(Normals(*rb), 0) << "a switched-off body touches nothing";
}

}  // namespace
}  // namespace sf
