/*
 * Drives a scene frame by frame and checks which virtual camera the brain picks and what pose it
 * gives the main camera. The fixture sets up two virtual cameras, `ordinary` at priority 10 and
 * `shot` at 1, and the tests change priorities, enabled states or targets and then call `Run`,
 * since a change shows in the view once a frame has passed. Expected poses come from the virtual
 * cameras themselves, mixed by the blend's easing curve. Frame counts matter: the frame that
 * notices a switch still shows the old view, so a full blend takes 1 + `kBlendFrames` frames.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;
// Follows from `kDt`: 0.8 s * 60 frames per second = 48. Changing either constant alone breaks the
// frame counts in the tests.
constexpr int kBlendFrames = 48;  // 0.8 s

void ExpectPose(const Camera& cam, const CameraPose& want, const char* what) {
    EXPECT_NEAR(Vec3::Distance(cam.transform().position(), want.position), 0, 1e-4f) << what;
    EXPECT_NEAR(Quat::Angle(cam.transform().rotation(), want.rotation), 0, 0.05f) << what;
    EXPECT_NEAR(cam.fieldOfView, want.fieldOfView, 1e-4f) << what;
}

// The level's ordinary camera and a tutorial-style shot camera framing something else.
class CameraBrainTest : public ::testing::Test {
public:  // the table of steps below reaches the cameras from lambdas
    CameraBrainTest() {
        cam = scene.CreateObject("main camera")->AddComponent<Camera>();
        other = scene.CreateObject("minimap")->AddComponent<Camera>();
        // Leaves `cam` as the main camera. This one is never positioned, so it should still be at
        // the origin when a test checks that the brain left it alone.
        other->isMain = false;
        ordinary = MakeVirtual("ordinary", {0, 12, -10}, Quat::Euler(50, 0, 0), 40, 10);
        shot = MakeVirtual("shot", {20, 6, 5}, Quat::Euler(30, -90, 0), 55, 1);
    }
    VirtualCamera* MakeVirtual(const char* name, Vec3 pos, Quat rot, float fov, int priority) {
        auto* v = scene.CreateObject(name)->AddComponent<VirtualCamera>();
        v->transform().SetPosition(pos);
        v->transform().SetRotation(rot);
        v->fieldOfView = fov;
        // Ties depend on the order of these calls as well as on the number, so a test that wants a
        // certain winner among equals must call `SetPriority` on it last.
        v->SetPriority(priority);
        return v;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }
    CameraBrain& brain() { return *scene.GetSystem<CameraBrain>(); }

    // The scene creates all the objects; the pointers below are borrowed, and the fixture never
    // deletes them.
    Scene scene;
    Camera* cam = nullptr;
    Camera* other = nullptr;
    VirtualCamera* ordinary = nullptr;
    VirtualCamera* shot = nullptr;
};

TEST_F(CameraBrainTest, PriorityTwoHundredTakesTheViewAndOneGivesItBack) {
    Run(1);
    ASSERT_EQ(brain().activeVirtualCamera(), ordinary);
    EXPECT_FALSE(brain().IsBlending()) << "the first camera cuts in";
    ExpectPose(*cam, ordinary->pose(), "at the ordinary camera");
    // Taken before the switch. Neither virtual camera moves in this test, so the two poses serve
    // as fixed ends for both the blend out and the blend back.
    const CameraPose a = ordinary->pose(), b = shot->pose();

    shot->SetPriority(200);
    Run(1);  // the frame that sees the change still shows the old view, and the blend begins
    EXPECT_EQ(brain().activeVirtualCamera(), shot);
    EXPECT_TRUE(brain().IsBlending());
    ExpectPose(*cam, a, "blend start");

    Run(12);  // a quarter of the way in time, less in distance: ease in-out
    // The weight is smoothstep, 3t² - 2t³, at t = 12/48 = 0.25: 0.1875 - 0.03125 = 0.15625. A
    // linear blend would give 0.25 and fail here.
    Vec3 quarter = Vec3::Lerp(a.position, b.position, 0.15625f);
    EXPECT_NEAR(Vec3::Distance(cam->transform().position(), quarter), 0, 1e-3f);
    Run(12);  // half way in time is half way in distance
    EXPECT_NEAR(Vec3::Distance(cam->transform().position(), Vec3::Lerp(a.position, b.position, 0.5f)), 0, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, (a.fieldOfView + b.fieldOfView) / 2, 1e-3f);
    // 12 + 12 + 23 = 47 blend frames so far, so the single frame run below is the 48th and must
    // end the blend.
    Run(kBlendFrames - 25);
    EXPECT_TRUE(brain().IsBlending()) << "one frame short of 0.8 s";
    EXPECT_GT(Vec3::Distance(cam->transform().position(), b.position), 1e-3f);
    Run(1);
    EXPECT_FALSE(brain().IsBlending());
    ExpectPose(*cam, b, "0.8 s later, exactly at the shot");
    Run(30);
    ExpectPose(*cam, b, "and it stays");

    shot->SetPriority(1);
    Run(1 + kBlendFrames);
    EXPECT_EQ(brain().activeVirtualCamera(), ordinary);
    EXPECT_FALSE(brain().IsBlending());
    ExpectPose(*cam, a, "back at the ordinary camera");
    EXPECT_EQ(other->transform().position(), Vec3::Zero()) << "only the main camera is moved";
}

TEST_F(CameraBrainTest, TheHighestLiveCameraWinsAndTiesGoToTheNewest) {
    struct Step {
        const char* what;
        // A plain function pointer, which a lambda converts to when it captures nothing. That is
        // why the fixture comes in as a parameter.
        void (*change)(CameraBrainTest&);
        const char* expected;  // name of the active virtual camera, or nullptr
    };
    // The steps build on each other: each starts from the priorities and enabled states the
    // previous one left, so reordering or removing one changes what the later ones expect. For
    // example, the repeated priority 10 tests something because `shot` already has 10 from the
    // second step.
    const Step steps[] = {
        {"priority 10 over 1", [](CameraBrainTest&) {}, "ordinary"},
        {"equal priority: the one given it last", [](CameraBrainTest& t) { t.shot->SetPriority(10); }, "shot"},
        {"re-enabled: newest among equals",
         [](CameraBrainTest& t) {
             // No frame runs between the two calls, so the brain never gets a frame with
             // `ordinary` off. Enabling must by itself make it the newest of the equals.
             t.ordinary->SetEnabled(false);
             t.ordinary->SetEnabled(true);
         },
         "ordinary"},
        {"the same priority again changes nothing", [](CameraBrainTest& t) { t.shot->SetPriority(10); }, "ordinary"},
        {"a switched-off object does not count",
         [](CameraBrainTest& t) {
             t.shot->SetPriority(500);
             t.shot->gameObject().SetActive(false);
         },
         "ordinary"},
        {"back on with its high priority", [](CameraBrainTest& t) { t.shot->gameObject().SetActive(true); }, "shot"},
        {"none live",
         [](CameraBrainTest& t) {
             t.shot->SetEnabled(false);
             t.ordinary->SetEnabled(false);
         },
         nullptr},
    };
    for (const Step& s : steps) {
        s.change(*this);
        Run(1);
        VirtualCamera* active = brain().activeVirtualCamera();
        if (s.expected)
            EXPECT_TRUE(active && active->gameObject().name() == s.expected) << s.what;
        else
            EXPECT_EQ(active, nullptr) << s.what;
    }
    // One frame per step means the last switch to `shot` is far from the end of its 48 frames.
    // Holding this position shows that an unfinished blend does not carry on once no virtual
    // camera is live.
    Vec3 left = cam->transform().position();
    Run(10);
    EXPECT_EQ(cam->transform().position(), left) << "with no virtual camera the main camera stays put";
}

TEST_F(CameraBrainTest, FollowAndLookAtTrackAMovingTargetAlsoDuringABlend) {
    Transform& hero = scene.CreateObject("hero")->transform();
    ordinary->follow = &hero;
    ordinary->followOffset = {0, 10, -8};
    ordinary->lookAt = &hero;
    Run(1);
    for (int i = 0; i < 5; ++i) {
        // The hero moves before the frame runs, so the checks below also fail if the camera trails
        // its target by one frame.
        hero.SetPosition(hero.position() + Vec3{0.5f, 0, 0.25f});
        Run(1);
        EXPECT_NEAR(Vec3::Distance(cam->transform().position(), hero.position() + Vec3{0, 10, -8}), 0, 1e-4f);
        // Both vectors have length 1, so a dot product of 1 means the camera looks straight at the
        // hero.
        Vec3 toHero = (hero.position() - cam->transform().position()).Normalized();
        EXPECT_NEAR(Vec3::Dot(cam->forward(), toHero), 1.0f, 1e-5f);
    }

    // Blending away from a camera that keeps moving: the start of the blend moves with it.
    shot->SetPriority(200);
    Run(1);
    // 24 of 48 frames put the blend at weight 0.5. Meanwhile the hero walks 24 * 0.5 = 12 units
    // along x, so a start pose frozen when the blend began would leave the camera 6 units off
    // `mid`.
    for (int i = 0; i < 24; ++i) {
        hero.SetPosition(hero.position() + Vec3{0.5f, 0, 0});
        Run(1);
    }
    Vec3 mid = Vec3::Lerp(hero.position() + Vec3{0, 10, -8}, shot->pose().position, 0.5f);
    EXPECT_NEAR(Vec3::Distance(cam->transform().position(), mid), 0, 1e-3f);
}

TEST_F(CameraBrainTest, ChangingTheTargetInMidBlendTurnsBackWithoutAJump) {
    Run(1);
    shot->SetPriority(200);
    // One frame to start the blend and 24 to reach its middle, where the view is furthest from
    // both ends and a jump would show most.
    Run(1 + 24);
    shot->SetPriority(1);
    float largestStep = 0;
    // Read before the loop so that the very first frame after the turn is measured too.
    Vec3 last = cam->transform().position();
    for (int i = 0; i < 1 + kBlendFrames; ++i) {
        Run(1);
        largestStep = std::max(largestStep, Vec3::Distance(cam->transform().position(), last));
        last = cam->transform().position();
    }
    // A full blend covers this distance in 0.8 s; its fastest frame moves 1.5x the mean step.
    float fullStep = Vec3::Distance(ordinary->pose().position, shot->pose().position) / kBlendFrames * 1.5f;
    // The cameras are (20, -6, 15) apart, about 25.7 units, so the limit is 25.7 / 48 * 1.5, about
    // 0.80 per frame. Cutting back from half way would be a step of nearly 13.
    EXPECT_LE(largestStep, fullStep + 1e-3f);
    ExpectPose(*cam, ordinary->pose(), "settled back at the ordinary camera");
}

}  // namespace
}  // namespace sf
