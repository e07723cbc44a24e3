#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace sf {
namespace {

class CameraProjectionTest : public ::testing::Test {
protected:
    ~CameraProjectionTest() override { Screen::SetSize(1080, 1920); }
    Camera* MakeCamera(Vec3 position, Quat rotation, float fov) {
        Camera* c = scene.CreateObject("camera")->AddComponent<Camera>();
        c->transform().SetPosition(position);
        c->transform().SetRotation(rotation);
        c->fieldOfView = fov;
        return c;
    }
    Scene scene;
};

void ExpectScreen(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A camera at the origin looking along +z with a 90 degree vertical view: at depth 10 the
// view is 10 units high each way from the centre and `aspect` times that wide.
TEST_F(CameraProjectionTest, KnownPointsOfAnAxisAlignedCamera) {
    struct Case {
        const char* what;
        int width, height;
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {"centre", 1000, 500, {0, 0, 10}, {500, 250, 10}},
        {"half way right", 1000, 500, {10, 0, 10}, {750, 250, 10}},
        {"half way up", 1000, 500, {0, 5, 10}, {500, 375, 10}},
        {"top right corner", 1000, 500, {20, 10, 10}, {1000, 500, 10}},
        {"off screen left", 1000, 500, {-40, 0, 10}, {-500, 250, 10}},
        {"portrait: aspect from the screen", 1080, 1920, {2.8125f, -5, 10}, {810, 480, 10}},
        // Behind the camera the point comes out mirrored through the centre, with negative depth.
        {"behind, right and up", 1000, 500, {10, 5, -10}, {250, 125, -10}},
        {"behind, straight back", 1000, 500, {0, 0, -4}, {500, 250, -4}},
    };
    Camera* cam = MakeCamera({0, 0, 0}, Quat::Identity(), 90);
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        ExpectScreen(cam->WorldToScreenPoint(c.world), c.screen, c.what);
    }
}

// The game's view: high up behind the scene, looking down at 45 degrees.
TEST_F(CameraProjectionTest, KnownPointsOfATiltedCamera) {
    Screen::SetSize(1000, 1000);
    Camera* cam = MakeCamera({0, 10, -10}, Quat::Euler(45, 0, 0), 90);
    const float depth = std::sqrt(200.0f);
    ExpectScreen(cam->WorldToScreenPoint({0, 0, 0}), {500, 500, depth}, "looked-at point");
    // Five units right on the ground: depth along forward is 20 / sqrt 2, same height on screen.
    ExpectScreen(cam->WorldToScreenPoint({5, 0, 0}), {500 + 500 * 5 / depth, 500, depth}, "to the right");
    // Further along the ground shows higher on the screen.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 5}).y, 500.0f);
    // A point behind and below the camera: negative depth, mirrored to the upper half.
    Vec3 behind = cam->WorldToScreenPoint({0, 0, -30});
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_GT(behind.y, 500.0f);
    EXPECT_NEAR(cam->forward().y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(cam->position(), (Vec3{0, 10, -10}));
}

// The renderer draws with ProjectionMatrix * ViewMatrix; the projection used by game logic must
// land on the same pixel, including the mirrored point behind the camera.
TEST_F(CameraProjectionTest, WorldToScreenAgreesWithTheDrawingMatrices) {
    Screen::SetSize(1080, 1920);
    Camera* cam = MakeCamera({3, 7, -12}, Quat::Euler(35, -20, 5), 40);
    Mat4 viewProj = cam->ProjectionMatrix(cam->aspect()) * cam->ViewMatrix();
    const Vec3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 0, 10}, {3, 7, -30}, {10, -2, -20}};
    for (Vec3 p : points) {
        Vec4 clip = viewProj * Vec4(p, 1);
        Vec3 want{(clip.x / clip.w * 0.5f + 0.5f) * 1080, (clip.y / clip.w * 0.5f + 0.5f) * 1920, clip.w};
        Vec3 got = cam->WorldToScreenPoint(p);
        EXPECT_NEAR(got.x, want.x, 0.05f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(got.y, want.y, 0.05f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(CameraProjectionTest, ScreenPointToRayPassesThroughWhatProjectsThere) {
    Screen::SetSize(1080, 1920);
    Camera* cam = MakeCamera({3, 12, -9}, Quat::Euler(50, 15, 0), 40);
    const Vec2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {200, 1500}};
    for (Vec2 s : pixels) {
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
        Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(25));
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
    }
}

}  // namespace
}  // namespace sf
