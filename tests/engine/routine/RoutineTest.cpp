// Routine timing at 60 frames per second and routine ownership.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace sf {
namespace {

// At this frame length a delay in seconds times 60 gives the frame counts expected below: 0.25 s
// is 15, 0.5 s is 30 and 0.6 s is 36.
constexpr float kDt = 1.0f / 60;

class Runner : public Component {
public:
    std::vector<int> frames;  ///< frame numbers at which the routine passed a point
    int steps = 0;
    WaitForSeconds quarter{0.25f};

    // Frames(n) leaves n + 1 entries: one before each wait, and a last one in the frame where the
    // final wait ends.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            frames.push_back(Time::frameCount());
            co_await NextFrame{};
        }
        frames.push_back(Time::frameCount());
    }
    Routine Timed() {
        frames.push_back(Time::frameCount());
        co_await quarter;
        frames.push_back(Time::frameCount());
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    // The hundreds tell which point was passed and the rest is the frame number, so 201 means the
    // end of Inner in frame 1.
    Routine Inner() {
        frames.push_back(100 + Time::frameCount());
        co_await NextFrame{};
        frames.push_back(200 + Time::frameCount());
    }
    Routine Outer() {
        co_await Inner();
        frames.push_back(300 + Time::frameCount());
        co_await Inner();
        frames.push_back(400 + Time::frameCount());
    }
    Routine Fixed() {
        co_await NextFixedStep{};
        ++steps;
    }
    // The object goes inactive while its own routine is still executing, so the body runs on to
    // the co_await, and the routine must end there instead of resuming.
    Routine SelfDeactivate() {
        ++steps;
        gameObject().SetActive(false);
        co_await NextFrame{};
        ++steps;  // never reached
    }
};

/// Starts a 0.6 s wait and an invoke of 0.5 s from inside the physics step of the frames it is
/// armed for, and notes the frames they started and ended in.
class FixedStarter : public Component {
public:
    bool armed = false;
    std::vector<int> started, waited, invoked;
    // Several Waiting routines overlap on this one object, since starts come a few frames apart
    // and each wait lasts 36 frames. It therefore cannot hold the progress of a single wait.
    WaitForSeconds wait{0.6f};

    void FixedUpdate() override {
        if (!armed) return;
        // Cleared first so that later physics steps start nothing until the test arms it again.
        armed = false;
        started.push_back(Time::frameCount());
        StartRoutine(Waiting());
        Invoke(0.5f, [this] { invoked.push_back(Time::frameCount()); });
    }
    Routine Waiting() {
        co_await wait;
        waited.push_back(Time::frameCount());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    // Must stay declared after scene, whose CreateObject its initializer calls. The scene's object
    // holds the component; this is only a pointer to it.
    Runner* r = scene.CreateObject("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, StartRunsAtOnceToTheFirstWaitAndNextFrameResumesOncePerFrame) {
    r->StartRoutine(r->Frames(3));
    EXPECT_EQ(r->frames, (std::vector<int>{0}));
    for (int i = 0; i < 5; ++i) scene.Frame(kDt);
    EXPECT_EQ(r->frames, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, QuarterSecondWaitTakesFifteenFrames) {
    scene.Frame(kDt);
    r->StartRoutine(r->Timed());
    for (int i = 0; i < 20; ++i) scene.Frame(kDt);
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[1] - r->frames[0], 15);
}

// Inner's end resumes Outer within the same frame, and the second Inner also runs at once to its
// wait. Hence 201, 301 and 101 all fall in frame 1, then 202 and 402 in frame 2.
TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItEnds) {
    r->StartRoutine(r->Outer());
    for (int i = 0; i < 5; ++i) scene.Frame(kDt);
    EXPECT_EQ(r->frames, (std::vector<int>{100, 201, 301, 101, 202, 402}));
}

// Steps go 1 at the start, 2 after the first frame and 3 while disabled. Switching the object off
// and on again must leave the count at 3.
TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    r->StartRoutine(r->Forever());
    scene.Frame(kDt);
    int before = r->steps;
    r->SetEnabled(false);
    scene.Frame(kDt);
    EXPECT_EQ(r->steps, before + 1) << "a disabled component keeps its routines";
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_EQ(r->steps, before + 1) << "deactivation ended the routine for good";
    EXPECT_EQ(scene.routines().ActiveCount(), 0);
}

TEST_F(RoutineTest, StopRoutineAndDestroyEndRoutines) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_TRUE(r->IsRoutineRunning(h));
    r->StopRoutine(h);
    EXPECT_FALSE(h);
    scene.Frame(kDt);
    EXPECT_EQ(r->steps, 1);
    r->StopRoutine(h);  // empty handle: harmless
    r->StartRoutine(r->Forever());
    // Outer is suspended inside a nested Inner here, so destroying the object has to end the inner
    // routine as well for the active count to reach 0.
    r->StartRoutine(r->Outer());
    scene.Destroy(&r->gameObject());
    scene.Frame(kDt);
    EXPECT_EQ(scene.routines().ActiveCount(), 0);
    scene.Frame(kDt);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    r->StartRoutine(r->SelfDeactivate());
    EXPECT_EQ(r->steps, 1);
    r->gameObject().SetActive(true);
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_EQ(r->steps, 1);
    EXPECT_EQ(scene.routines().ActiveCount(), 0);
}

// Not even the part before the first wait may run, which is why steps stays 0 along with the empty
// handle.
TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    r->gameObject().SetActive(false);
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_FALSE(h);
    EXPECT_EQ(r->steps, 0);
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterTheNextPhysicsStep) {
    r->StartRoutine(r->Fixed());
    scene.Frame(kDt);  // 0.0167 s: no fixed step yet
    EXPECT_EQ(r->steps, 0);
    // Two frames add up to about 0.033 s, past the 0.02 s step, so the first physics step runs in
    // this one.
    scene.Frame(kDt);
    EXPECT_EQ(r->steps, 1);
}

TEST_F(RoutineTest, AWaitStartedInAPhysicsStepCountsFromItsFrameLikeOneStartedInUpdate) {
    // 0.02 s steps in 1/60 s frames: each of the six frames of a cycle runs its steps at another
    // lag behind the frame's time (and one runs none). The wait ends 36 frames on from each.
    auto* starter = scene.CreateObject("starter")->AddComponent<FixedStarter>();
    for (int cycle = 0; cycle < 8; ++cycle) {
        starter->armed = true;
        while (starter->armed) scene.Frame(kDt);
        for (int i = 0; i < 3; ++i) scene.Frame(kDt);  // starts fall in every phase of the cycle
    }
    // Longer than the 36 frames of the longest wait, so even the last one started has ended before
    // the sizes are checked.
    for (int i = 0; i < 40; ++i) scene.Frame(kDt);
    ASSERT_EQ(starter->started.size(), 8u);
    ASSERT_EQ(starter->waited.size(), 8u);
    ASSERT_EQ(starter->invoked.size(), 8u);
    // Equal delays end in the order they were started, so index k refers to the same start in all
    // three lists.
    for (size_t k = 0; k < starter->started.size(); ++k) {
        EXPECT_EQ(starter->waited[k] - starter->started[k], 36) << "started in frame " << starter->started[k];
        EXPECT_EQ(starter->invoked[k] - starter->started[k], 30) << "started in frame " << starter->started[k];
    }
}

TEST_F(RoutineTest, InvokeRunsOnceAfterItsDelayAndDiesWithItsComponent) {
    int calls = 0;
    r->Invoke(0.5f, [&] { ++calls; });
    // 29 frames are about 0.483 s, just short of the delay. The two frames after the check pass it
    // and would also show a second call.
    for (int i = 0; i < 29; ++i) scene.Frame(kDt);
    EXPECT_EQ(calls, 0);
    scene.Frame(kDt);
    scene.Frame(kDt);
    EXPECT_EQ(calls, 1);
    r->Invoke(0.1f, [&] { ++calls; });
    scene.Destroy(&r->gameObject());
    // 20 frames are about 0.33 s, well past the 0.1 s delay, so a call that outlived its component
    // would have been counted.
    for (int i = 0; i < 20; ++i) scene.Frame(kDt);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sf
