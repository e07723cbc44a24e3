// Awaitable motions, cached waits and random points.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/common/ExtensionsAsync.h"
#include "game/common/Helper.h"

namespace sf {
namespace {

// Runs motion tasks at a fixed sixtieth of a second per frame and checks the positions, scales and
// task states they leave behind. The fixture gives its tests a fresh scene with a mover and a
// target; a test starts a task, steps the scene until the task stops running, then compares the
// transforms. The destroyed-target and awaiting tests step a fixed number of frames instead,
// because there the awaiting routine matters too. The helper tests check cached waits, random
// points and the camera lookup without any motion.
constexpr float kDt = 1.0f / 60;

class MotionTest : public ::testing::Test {
protected:
    // Counts only the frames after the starting call, which has already run the first step itself.
    // The limit of 600 frames is ten seconds; a task that never ends gives back the limit and is
    // still Running.
    int FramesUntilDone(const Task& t, int limit = 600) {
        int frames = 0;
        while (t.Status() == TaskStatus::Running && frames < limit) {
            scene.Frame(kDt);
            ++frames;
        }
        return frames;
    }
    // Declared before the two references because members are initialised in order and both objects
    // are created in this scene.
    Scene scene;
    Transform& mover = scene.CreateObject("mover")->transform();
    Transform& target = scene.CreateObject("target")->transform();
};

TEST_F(MotionTest, JumpMidwayIsOnTheArcAboveTheTarget) {
    target.SetPosition({4, 0, 0});
    Task t = ExtensionsAsync::JumpAsync(&mover, &target, {}, 2.0f, 0.5f, false);
    // The first step runs inside the call: progress 1/30 now, 0.5 after 14 more frames.
    for (int i = 0; i < 14; ++i) scene.Frame(kDt);
    Vec3 p = mover.position();
    // At half progress x has covered 3 of the 4 units, not 2, so the way across is eased rather
    // than linear.
    EXPECT_NEAR(p.x, 3.0f, 1e-3);
    EXPECT_NEAR(p.y, 1.0f, 1e-3);
    EXPECT_NEAR(p.z, 0.0f, 1e-3);
    FramesUntilDone(t);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(mover.position(), target.position());
}

TEST_F(MotionTest, ZeroDurationJumpTakesTheMinimumTenthOfASecond) {
    target.SetPosition({1, 0, 1});
    Task t = ExtensionsAsync::JumpAsync(&mover, &target, {}, 7.0f, 0.0f, false);
    int frames = FramesUntilDone(t);
    // A tenth of a second is 6 frames and one step is spent inside the call, so about 5 remain;
    // the range leaves room for rounding.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
}

TEST_F(MotionTest, MovingTargetIsHitWhereItIsAtTheEnd) {
    struct Runner : Component {
        void Update() override { transform().Translate({0, 0, 0.1f}); }
    };
    target.gameObject().AddComponent<Runner>();
    Task t = ExtensionsAsync::JumpAsync(&mover, &target, {}, 3.5f, 0.5f, true);
    FramesUntilDone(t);
    // Runner moves the target 0.1 in every frame, so equality needs the last step to read the
    // target after that frame's Update.
    EXPECT_EQ(mover.position(), target.position());
    // Half a second of running brings the target to about z = 2.9, far from its start at 0.
    EXPECT_GT(mover.position().z, 2.5f);
}

TEST_F(MotionTest, CancelledTokenLeavesTheObjectAndCompletesAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    mover.SetPosition({1, 2, 3});
    target.SetPosition({9, 9, 9});
    Task t = ExtensionsAsync::FollowAsync(&mover, &target, cts.Token(), 1.0f, false);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(mover.position(), (Vec3{1, 2, 3}));
}

TEST_F(MotionTest, DestroyedTargetFaultsAndTheAwaiterDoesNotContinue) {
    struct Awaiter : Component {
        bool continued = false;
        Routine Wait(Task t) {
            co_await t;
            continued = true;
        }
    };
    auto* w = scene.CreateObject("w")->AddComponent<Awaiter>();
    Task t = ExtensionsAsync::JumpAsync(&mover, &target, {}, 1.0f, 1.0f, false);
    w->StartRoutine(w->Wait(t));
    scene.Destroy(&target.gameObject());
    scene.Frame(kDt);  // gone at the end of this frame
    // Read after the frame that removes the target, since the motion may still take a step within
    // it.
    Vec3 before = mover.position();
    // 90 frames are 1.5 s, longer than the motion's 1 s, so a task that had carried on would be
    // complete by now.
    for (int i = 0; i < 90; ++i) scene.Frame(kDt);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_FALSE(w->continued);
    EXPECT_EQ(mover.position(), before) << "the mover is left where the motion stopped";
}

TEST_F(MotionTest, AwaitingACompletedMotionContinues) {
    struct Awaiter : Component {
        int stage = 0;
        Routine Wait(Transform* a, Transform* b) {
            co_await ExtensionsAsync::FollowAsync(a, b, {}, 0.2f, false);
            stage = 1;
        }
    };
    auto* w = scene.CreateObject("w")->AddComponent<Awaiter>();
    target.SetPosition({0, 0, 5});
    w->StartRoutine(w->Wait(&mover, &target));
    // The follow takes 0.2 s, or 12 frames; 30 leave time for the routine to resume.
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_EQ(w->stage, 1);
    EXPECT_EQ(mover.position(), target.position());
}

TEST_F(MotionTest, RescaleEndsAtTheTargetScale) {
    Task t = ExtensionsAsync::RescaleAsync(&mover, Vec3::One(), {2, 2, 2}, {}, 0.25f);
    scene.Frame(kDt);
    EXPECT_GT(mover.localScale().x, 1.0f);
    FramesUntilDone(t);
    EXPECT_EQ(mover.localScale(), (Vec3{2, 2, 2}));
}

TEST(HelperTest, WaitsAreCachedPerDuration) {
    const WaitForSeconds& a = Helper::GetWait(0.25f);
    EXPECT_EQ(&a, &Helper::GetWait(0.25f));
    EXPECT_NE(&a, &Helper::GetWait(0.2f));
    // Read after another duration was looked up: the reference must stay valid when the cache
    // grows.
    EXPECT_FLOAT_EQ(a.seconds, 0.25f);
}

TEST(HelperTest, RandomPointStaysOnTheDisc) {
    Scene scene;
    Transform& t = scene.CreateObject("t")->transform();
    t.SetPosition({3, 1, -2});
    // Radius 0 must give the exact centre, with no rounding.
    EXPECT_EQ(Helper::GetRandomPointOnPlane(t, 0), t.position());
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        Vec3 p = Helper::GetRandomPointOnPlane(t, 2.0f);
        ASSERT_FLOAT_EQ(p.y, 1.0f);
        ASSERT_LE(Vec3::Distance(p, t.position()), 2.0f + 1e-4f);
    }
}

TEST(HelperTest, CameraIsCachedUntilItIsGone) {
    Scene scene;
    GameObject* a = scene.CreateObject("cam");
    auto* cam = a->AddComponent<Camera>();
    EXPECT_EQ(Helper::Camera(), cam);
    scene.Destroy(a);
    // Destroy takes effect at the end of a frame, so without this step the first camera would
    // still be there to find.
    scene.Frame(kDt);
    auto* other = scene.CreateObject("cam2")->AddComponent<Camera>();
    EXPECT_EQ(Helper::Camera(), other);
}

}  // namespace
}  // namespace sf
