// Routes: the waypoints' sideways spread, typing by AddWayPoint, the 20 s marker, and the
// marker's place and arrow on the screen, also for an entry behind the camera, and its margins
// at two canvas scales.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ScreenPin.h"
#include "game/enemies/EnemiesIncomingBubble.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace sf::test {
namespace {

// Point 0 is unturned, so its right axis is world x and only x may vary, by up to 1 m. Point 1 is
// turned by 90 degrees, so its spread shows up in z while x stays at 5.
TEST(RouteTest, EveryReadOfThePointsSpreadsThemAlongTheirRightAxis) {
    EnemyField f;
    Route* route = f.AddRoute({{0, 0, 0}, {5, 0, 5}});
    route->GetWayPoint(1)->transform().SetEulerAngles({0, 90, 0});  // right axis = world -z
    const auto a = route->GetAllWpPositions();
    const auto b = route->GetAllWpPositions();
    ASSERT_EQ(a.size(), 2u);
    // Each read draws new offsets, so code that needs one steady path has to keep the list it got
    // instead of asking again.
    EXPECT_NE(a[1], b[1]);
    for (const auto& points : {a, b}) {
        EXPECT_LE(std::fabs(points[0].x), 1.0f);
        EXPECT_FLOAT_EQ(points[0].z, 0);
        EXPECT_NEAR(points[1].x, 5, 1e-4);
        EXPECT_LE(std::fabs(points[1].z - 5), 1.0f + 1e-4f);
    }
}

TEST(RouteTest, AddingPointsTypesThemStartMiddleEndAndLinksThem) {
    EnemyField f;
    Route* authored = f.AddRoute({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Points that were never typed keep NoType, and asking for an end fails.
    try {
        authored->GetWayPoint(WayPointType::EndPoint);
        // Reached only if nothing was thrown; without it a silent return would count as a pass.
        ADD_FAILURE() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This parent do not have wayPoint of desired type");
    }

    Route* built = nullptr;
    f.scene.Build([&] { built = f.world.Create("Built")->AddComponent<Route>(); });
    // Types depend on the order of adding: the first point becomes the start, the last one added
    // the end, and what lies between is a middle point. An end point thus has to turn into a
    // middle point when another is added after it.
    for (int i = 0; i < 3; ++i) built->AddWayPoint(authored->GetWayPoint(i));
    const WayPointType types[] = {WayPointType::StartPoint, WayPointType::MiddlePoint, WayPointType::EndPoint};
    for (int i = 0; i < 3; ++i) {
        WayPoint* p = built->GetWayPoint(i);
        EXPECT_EQ(p->Type(), types[i]) << i;
        EXPECT_EQ(p->HasNextWayPoint(), i < 2) << i;
        // The last point has no successor, so the link is read only for the first two.
        if (i < 2) {
            EXPECT_EQ(p->NextWayPoint(), built->GetWayPoint(i + 1));
        }
    }
    EXPECT_EQ(built->GetWayPoint(WayPointType::EndPoint), built->GetWayPoint(2));
}

// The show at 15 s does not prolong the marker: it still goes by 20.1 s, not at 35 s. Once it has
// gone, the show at 25 s starts a full new period that ends at 45 s.
TEST(RouteTest, TheMarkerStaysUpForTwentySecondsFromTheFirstShow) {
    EnemyField f;
    GameObject* markObj = f.world.Create("Mark");
    EnemiesIncomingBubble* mark = nullptr;
    f.scene.Build([&] { mark = markObj->AddComponent<EnemiesIncomingBubble>(); });
    Route* route = f.AddRoute({{0, 0, 0}, {1, 0, 0}});
    route->SetMark(mark);
    // Starts hidden, so the first row proves that ShowMark switches it on.
    mark->Hide();

    struct Step {
        float at;    ///< seconds since the start
        bool show;   ///< ShowMark at that moment
        bool shown;  ///< expected right after
    };
    // Times must not decrease, as the loop steps by the difference to the previous row, for
    // example 20.1 - 19.9 = 0.2 s. The 0.1 s kept on either side of a deadline absorbs the
    // rounding to whole frames.
    const Step steps[] = {{0, true, true},  {15, true, true},     {19.9f, false, true}, {20.1f, false, false},
                          {25, true, true}, {44.9f, false, true}, {45.1f, false, false}};
    float now = 0;
    for (const Step& s : steps) {
        f.world.StepSeconds(s.at - now);
        now = s.at;
        if (s.show) route->ShowMark();
        EXPECT_EQ(markObj->activeSelf(), s.shown) << "at " << s.at;
        EXPECT_EQ(route->IsMarkShown(), s.shown) << "at " << s.at;
    }
}

TEST(RouteTest, TheMarkerSitsOnTheEdgeTowardsTheEntryAndPointsThere) {
    EnemyField f;
    GameObject* cameraObj = f.world.Create("Camera");
    cameraObj->transform().SetPosition({0, 20, -10});
    cameraObj->transform().SetEulerAngles({60, 0, 0});  // looking down onto the map ahead
    f.scene.Build([&] { cameraObj->AddComponent<Camera>(); });

    GameObject* markObj = f.world.Create("Mark");
    GameObject* bubbleObj = f.world.Create("Bubble", markObj);
    EnemiesIncomingBubble* mark = nullptr;
    GameObject* target = f.world.Create("Entry");
    f.scene.Build([&] {
        RectTransform& bubble = RectTransform::Of(*bubbleObj);
        bubble.SetSizeDelta({100, 100});
        mark = markObj->AddComponent<EnemiesIncomingBubble>();
        mark->SetBubbleTransform(&bubble);
    });
    mark->Init(&target->transform());
    // The limits are ready straight after Init, before any frame has run. On a 1080 x 1920 screen
    // the marker may move between 35 and 1025 across and between 35 and 1540 up.
    EXPECT_FLOAT_EQ(mark->xMin(), 35);
    EXPECT_FLOAT_EQ(mark->xMax(), 1080 - 55);
    EXPECT_FLOAT_EQ(mark->yMin(), 35);
    EXPECT_FLOAT_EQ(mark->yMax(), 1920 - 380);

    enum Edge { kNone, kLeft, kRight, kTop };
    struct Case {
        const char* name;
        Vec3 entry;
        Edge edge;
        float angle;
    };
    // The camera's view direction is about (0, -0.87, 0.5). The entry high above is offset from it
    // by (0, 180, 30), which gives a depth of about -156 + 15 = -141: it is behind the camera
    // plane and must still end up at the top edge.
    const Case cases[] = {
        {"in view", {1, 0, 3}, kNone, 0},
        {"far left", {-200, 0, 10}, kLeft, -90},
        {"far right", {200, 0, 10}, kRight, 90},
        {"high above", {0, 200, 20}, kTop, 180},
        // Behind the camera and to its left: the plain projection would flip it to the right.
        {"behind, left", {-30, 0, -40}, kLeft, -90},
        {"behind, right", {30, 0, -40}, kRight, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform().SetPosition(c.entry);
        f.world.Step(2);  // the arrow follows where the marker stood one frame earlier
        const Vec3 p = mark->InScreenPosition();
        EXPECT_EQ(markObj->transform().position(), p);
        // For a pinned marker only the coordinate of its edge is checked; where it sits along that
        // edge depends on the entry.
        switch (c.edge) {
            case kNone:
                EXPECT_GT(p.x, mark->xMin());
                EXPECT_LT(p.x, mark->xMax());
                EXPECT_LT(p.y, mark->yMax());
                break;
            case kLeft: EXPECT_FLOAT_EQ(p.x, mark->xMin()); break;
            case kRight: EXPECT_FLOAT_EQ(p.x, mark->xMax()); break;
            case kTop: EXPECT_FLOAT_EQ(p.y, mark->yMax()); break;
        }
        // Compared as a difference of angles, so that 270 and -90, or 180 and -180, count as the
        // same direction.
        EXPECT_NEAR(DeltaAngle(mark->ArrowAngle(), c.angle), 0, 1e-3) << mark->ArrowAngle();
    }
}

TEST(RouteTest, WhileTheViewFollowsARunnerTheMarkerStandsWhereThisFramesCameraSeesItsEntry) {
    EnemyField f;
    CameraBrain& brain = f.scene.GetOrAddSystem<CameraBrain>();
    // No blending, so the camera takes up the follow view at once and the marker is not measured
    // against a view still in transition.
    brain.blendTime = 0;
    Camera* camera = nullptr;
    Transform* runner = nullptr;
    GameObject* markObj = f.world.Create("Mark");
    GameObject* bubbleObj = f.world.Create("Bubble", markObj);
    EnemiesIncomingBubble* mark = nullptr;
    GameObject* target = f.world.Create("Entry");
    target->transform().SetPosition({1, 0, 3});
    f.scene.Build([&] {
        camera = f.world.Create("Camera")->AddComponent<Camera>();
        runner = &f.world.Create("Runner")->transform();
        auto* view = f.world.Create("FollowCamera")->AddComponent<VirtualCamera>();
        view->follow = runner;
        view->followOffset = {0, 20, -10};
        view->transform().SetEulerAngles({60, 0, 0});
        RectTransform& bubble = RectTransform::Of(*bubbleObj);
        bubble.SetSizeDelta({100, 100});
        mark = markObj->AddComponent<EnemiesIncomingBubble>();
        mark->SetBubbleTransform(&bubble);
    });
    mark->Init(&target->transform());
    f.world.Step();
    for (int frame = 0; frame < 30; ++frame) {
        // The runner moves before the step, so the camera moves during it. The marker has to be
        // placed after the camera in that same frame; placed before it, it would show the entry as
        // seen from the previous position.
        runner->SetPosition(runner->position() + Vec3{0.25f, 0, 0.1f});
        f.world.Step();
        // Read after the step, when the camera holds this frame's view. Plain projection is enough
        // here: over 30 frames the runner moves 7.5 m sideways and 3 m ahead, and the entry stays
        // in front of the camera throughout.
        const Vec3 seen = ScreenPin::Pin(camera->WorldToScreenPoint(target->transform().position()), 0,
                                         {mark->xMin(), mark->xMax(), mark->yMin(), mark->yMax()});
        ASSERT_NEAR(markObj->transform().position().x, seen.x, 0.5f) << "frame " << frame;
        ASSERT_NEAR(markObj->transform().position().y, seen.y, 0.5f) << "frame " << frame;
    }
}

TEST(RouteTest, AllTheMarkersMarginsScaleWithTheCanvas) {
    struct Case {
        int width, height;  ///< screen pixels
        float scale;        ///< the canvas's scale for that screen
    };
    const Case cases[] = {{1080, 1920, 1}, {2160, 3840, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EnemyField f;
        // Has to come before the canvas is added, because its scale is checked as soon as the
        // component exists.
        Screen::SetSize(c.width, c.height);
        GameObject* canvasObj = f.world.Create("Canvas");
        // Placed under the canvas, whose scale the margins must follow. At scale 2 the right limit
        // is 2160 - 110 = 2050 and the top one 3840 - 760 = 3080.
        GameObject* markObj = f.world.Create("Mark", canvasObj);
        GameObject* bubbleObj = f.world.Create("Bubble", markObj);
        GameObject* target = f.world.Create("Entry");
        EnemiesIncomingBubble* mark = nullptr;
        f.scene.Build([&] {
            ASSERT_FLOAT_EQ(canvasObj->AddComponent<Canvas>()->scaleFactor(), c.scale);
            RectTransform::Of(*bubbleObj).SetSizeDelta({100, 100});
            mark = markObj->AddComponent<EnemiesIncomingBubble>();
            mark->SetBubbleTransform(&RectTransform::Of(*bubbleObj));
        });
        mark->Init(&target->transform());
        EXPECT_FLOAT_EQ(mark->xMin(), 35 * c.scale);
        EXPECT_FLOAT_EQ(mark->xMax(), static_cast<float>(c.width) - 55 * c.scale);
        EXPECT_FLOAT_EQ(mark->yMin(), 35 * c.scale);
        // The top margin keeps the marker below the game window's bars, which scale too.
        EXPECT_FLOAT_EQ(mark->yMax(), static_cast<float>(c.height) - 380 * c.scale);
    }
}

// With the camera at the origin looking along z, a point's depth is simply its z. A point behind
// is moved along the view direction by 1.01 times its depth, so only z changes and it keeps its
// side: a depth of -100 would become 1.
TEST(RouteTest, BehindCameraCorrectionKeepsPointsInFrontAndMirrorsThoseBehind) {
    const Vec3 camera{0, 0, 0}, forward{0, 0, 1};
    EXPECT_EQ(EnemiesIncomingBubble::BehindCameraCorrection({3, 1, 5}, camera, forward), (Vec3{3, 1, 5}));
    const Vec3 mirrored = EnemiesIncomingBubble::BehindCameraCorrection({-3, 1, -5}, camera, forward);
    EXPECT_FLOAT_EQ(mirrored.x, -3);  // same side
    EXPECT_FLOAT_EQ(mirrored.y, 1);
    EXPECT_NEAR(mirrored.z, 0.05f, 1e-5);  // -5 - 1.01 * -5: just in front of the camera plane
}

}  // namespace
}  // namespace sf::test
