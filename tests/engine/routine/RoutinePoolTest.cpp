// The scheduler's slots and free list in steady play: no heap once the peak has been reached.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/AllocationCounter.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

class Waiter : public Component {
public:
    int finished = 0;
    Routine WaitFrames(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        ++finished;
    }
};

// Forty routines run at once, but while each one that ends is replaced at once the free list
// never holds more than one slot. When they then end without replacements, it fills up to all
// forty: that must not reach the heap in the middle of play.
TEST(RoutinePoolTest, RoutinesOfAPeakEndingWithoutReplacementAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "routine frames are not pooled under AddressSanitizer";
#endif
    constexpr int kPeak = 40;
    Scene scene;
    Waiter* w = scene.CreateObject("Waiter")->AddComponent<Waiter>();
    for (int i = 0; i < kPeak; ++i) {
        w->StartRoutine(w->WaitFrames(kPeak));
        scene.Frame(kDt);
    }
    for (int i = 0; i < kPeak; ++i) {  // one ends and one starts in every frame
        w->StartRoutine(w->WaitFrames(kPeak));
        scene.Frame(kDt);
    }
    ASSERT_GE(w->finished, kPeak - 1);
    ASSERT_LT(w->finished, 2 * kPeak);

    const int before = w->finished;
    int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < kPeak + 5; ++i) scene.Frame(kDt);
        allocations = scope.Count();
    }
    EXPECT_EQ(w->finished, 2 * kPeak) << "the rest ended, one a frame";
    EXPECT_GT(w->finished, before);
    EXPECT_EQ(allocations, 0);
}

class BigWaiter : public Component {
public:
    int seen = 0;
    /// A frame of its own size class (about 1.5 KiB), so other tests' routines do not fill it.
    Routine Hold(int frames) {
        volatile char kept[1400] = {};
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        seen += kept[0] + kept[sizeof kept - 1];
    }
};

// A peak of routines that creeps up one at a time (coins collected in the same frame, a new
// high now and then) must not reach the heap at every new high.
TEST(RoutinePoolTest, APeakOneAboveEveryEarlierOneAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "routine frames are not pooled under AddressSanitizer";
#endif
    Scene scene;
    BigWaiter* w = scene.CreateObject("Waiter")->AddComponent<BigWaiter>();
    int64_t allocations = 0;
    for (int peak = 1; peak <= 12; ++peak) {
        for (int i = 0; i < peak; ++i) w->StartRoutine(w->Hold(2));
        for (int i = 0; i < 3; ++i) scene.Frame(kDt);
    }
    {
        test::AllocationScope scope;
        for (int i = 0; i < 13; ++i) w->StartRoutine(w->Hold(2));
        for (int i = 0; i < 3; ++i) scene.Frame(kDt);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace sf
