// The camera switch: a marked body walking into its volume pulls the view back to the distant
// camera and walking out gives it to the close one; unmarked bodies change nothing; bodies are
// not counted, so the first marked one to leave restores the close view.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/tutorial/CameraSwitch.h"
#include "game/tutorial/CameraSwitchTrigger.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Moves bodies in and out of a trigger sphere and reads the result from two camera priorities,
// which trade the values 20 and 1. The fixture builds both cameras, the sphere with its switch,
// and three bodies parked at this point, far outside. Each test then places bodies through MoveTo,
// which also steps the world, and asks Close() or Distant() which camera holds the 20.
constexpr Vec3 kOutside{20, 0, 0};

class CameraSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scene().Build([&] {
            closeCam = world.Create("CloseCamera")->AddComponent<VirtualCamera>();
            // The starting priorities are the pair Close() looks for, so every test begins in the
            // close view.
            closeCam->SetPriority(20);
            distantCam = world.Create("DistantCamera")->AddComponent<VirtualCamera>();
            distantCam->SetPriority(1);
            GameObject* zone = world.Create("Switch");
            auto* volume = zone->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            // With a body radius of 0.5, contact needs centres within 3.5 of each other: x = 1 and
            // x = -1 are inside, x = 20 is not.
            volume->SetRadius(3);
            auto* cameraSwitch = zone->AddComponent<CameraSwitch>();
            cameraSwitch->SetCloseCamera(closeCam);
            cameraSwitch->SetDistantCamera(distantCam);
            first = Body("First", true);
            second = Body("Second", true);
            plain = Body("Plain", false);
        });
        world.Step();
    }

    GameObject* Body(const char* name, bool marked) {
        GameObject* body = world.Create(name);
        body->transform().SetPosition(kOutside);
        body->AddComponent<Rigidbody>();  // a moving body, as the character is
        body->AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (marked) body->AddComponent<CameraSwitchTrigger>();
        return body;
    }
    // The body jumps straight to the point without crossing the space between; the steps let the
    // world notice the new overlap before the caller checks.
    void MoveTo(GameObject* body, Vec3 at) {
        body->transform().SetPosition(at);
        world.Step(3);
    }
    // Both priorities must match, so a half-finished swap satisfies neither this nor Close().
    bool Distant() const { return distantCam->priority() == 20 && closeCam->priority() == 1; }
    bool Close() const { return closeCam->priority() == 20 && distantCam->priority() == 1; }

    TestWorld world;
    VirtualCamera* closeCam = nullptr;
    VirtualCamera* distantCam = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    GameObject* plain = nullptr;
};

TEST_F(CameraSwitchTest, AnUnmarkedBodyChangesNothing) {
    MoveTo(plain, {});
    EXPECT_TRUE(Close());
    MoveTo(plain, kOutside);
    EXPECT_TRUE(Close());
}

TEST_F(CameraSwitchTest, AMarkedBodyPullsTheViewBackWhileInside) {
    MoveTo(first, {1, 0, 0});
    EXPECT_TRUE(Distant());
    MoveTo(first, {-1, 0, 0});
    EXPECT_TRUE(Distant()) << "moving inside changes nothing";
    MoveTo(first, kOutside);
    EXPECT_TRUE(Close());
}

TEST_F(CameraSwitchTest, TheFirstOfTwoMarkedBodiesToLeaveRestoresTheCloseView) {
    MoveTo(first, {1, 0, 0});
    MoveTo(second, {-1, 0, 0});
    EXPECT_TRUE(Distant());
    MoveTo(first, kOutside);
    EXPECT_TRUE(Close()) << "although the second body is still inside";
    MoveTo(second, kOutside);
    EXPECT_TRUE(Close());
}

}  // namespace
}  // namespace sf
