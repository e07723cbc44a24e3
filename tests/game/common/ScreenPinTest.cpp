// Keeping a marker of a world point inside the screen: the bounds at two canvas scales and with
// either right margin, the clamp, the edge an indicator points at, and the projection of points
// behind the camera.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ScreenPin.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

TEST(ScreenPinTest, BoundsComeFromTheVisibleSizeAndScaleWithTheCanvas) {
    struct Case {
        int width, height;  ///< screen pixels
        float scale;        ///< the canvas's scale for that screen
        float rightShare;
    };
    const Case cases[] = {{1080, 1920, 1, 0.35f}, {1080, 1920, 1, 0.55f}, {2160, 3840, 2, 0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TestWorld world;
        Screen::SetSize(c.width, c.height);
        GameObject* canvasObj = world.Create("Canvas");
        GameObject* marker = world.Create("Marker", canvasObj);
        GameObject* visible = world.Create("Visible", marker);
        world.scene().Build([&] {
            ASSERT_FLOAT_EQ(canvasObj->AddComponent<Canvas>()->scaleFactor(), c.scale);
            RectTransform::Of(*visible).SetSizeDelta({100, 60});
        });
        const ScreenBounds b = ScreenPin::Bounds(marker->transform(), &RectTransform::Of(*visible), c.rightShare);
        EXPECT_FLOAT_EQ(b.xMin, 35 * c.scale);
        EXPECT_FLOAT_EQ(b.xMax, static_cast<float>(c.width) - 100 * c.rightShare * c.scale);
        EXPECT_FLOAT_EQ(b.yMin, 21 * c.scale);
        EXPECT_FLOAT_EQ(b.yMax, static_cast<float>(c.height) - 380 * c.scale);
    }
}

TEST(ScreenPinTest, PinClampsLowFirstAndShiftsOnlyY) {
    const ScreenBounds b{35, 1045, 35, 1580};
    EXPECT_EQ(ScreenPin::Pin({500, 800, 12}, 30, b), (Vec3{500, 830, 12}));
    EXPECT_EQ(ScreenPin::Pin({-400, -400, 3}, 30, b), (Vec3{35, 35, 3}));
    EXPECT_EQ(ScreenPin::Pin({4000, 4000, 3}, 30, b), (Vec3{1045, 1580, 3}));
    // Crossed bounds (a marker wider than the screen): the lower bound wins below it.
    EXPECT_FLOAT_EQ(ScreenPin::ClampLowFirst(-5, 10, 0), 10);
    EXPECT_FLOAT_EQ(ScreenPin::ClampLowFirst(20, 10, 0), 0);
}

TEST(ScreenPinTest, TheIndicatorPointsAtTheEdgeTheMarkerSitsOn) {
    const ScreenBounds b{35, 1045, 35, 1580};
    struct Case {
        Vec3 at;
        float tolerance;
        float angle;
    };
    const Case cases[] = {
        {{35, 900, 0}, 0, -90},    {{35.4f, 900, 0}, 0, -90},      {{1045, 900, 0}, 0, 90},
        {{500, 1580, 0}, 0, 180},  {{35, 1580, 0}, 0, -90},                               // a corner: the side wins
        {{500, 1579.7f, 0}, 0, 0}, {{500, 1579.7f, 0}, 0.5f, 180}, {{500, 35, 0}, 0, 0},  // there is no bottom case
        {{500, 900, 0}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ScreenPin::EdgeAngle(c.at, b, c.tolerance), c.angle) << c.at.x << ", " << c.at.y;
}

TEST(ScreenPinTest, APointBehindTheCameraProjectsOnItsOwnSide) {
    const Vec3 camera{0, 0, 0}, forward{0, 0, 1};
    EXPECT_EQ(ScreenPin::BehindCameraCorrection({3, 1, 5}, camera, forward), (Vec3{3, 1, 5}));
    const Vec3 mirrored = ScreenPin::BehindCameraCorrection({-3, 1, -5}, camera, forward);
    EXPECT_FLOAT_EQ(mirrored.x, -3);
    EXPECT_FLOAT_EQ(mirrored.y, 1);
    EXPECT_NEAR(mirrored.z, 0.05f, 1e-5);  // just in front of the camera plane
    // The camera's own position has no direction and counts as behind.
    EXPECT_EQ(ScreenPin::BehindCameraCorrection(camera, camera, forward), camera);

    TestWorld world;
    Camera* cam = nullptr;
    world.scene().Build([&] { cam = world.Create("Camera")->AddComponent<Camera>(); });
    const Vec3 left = ScreenPin::ToScreen(*cam, {-3, 0, -5});
    const Vec3 right = ScreenPin::ToScreen(*cam, {3, 0, -5});
    EXPECT_GT(left.z, 0);
    EXPECT_LT(left.x, static_cast<float>(Screen::width()) / 2);
    EXPECT_GT(right.x, static_cast<float>(Screen::width()) / 2);
}

}  // namespace
}  // namespace sf
