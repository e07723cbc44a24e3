// Steady shooting allocates nothing once the pools are warm.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/AllocationCounter.h"
#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

TEST(BulletAllocationTest, ACannonShootsWithoutAllocatingOnceItsBulletsAreWarm) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 100);
    CannonField f(1, 2);
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    f.AddEnemy({3, 0, 0}, 100000);
    f.AddEnemy({-3, 0, 1}, 100000);
    f.world.StepSeconds(4);  // warm-up: pools, waits, routine frames and tween slots
    const size_t bullets = f.AllBullets().size();
    const int before = cannon->CurrentBulletsCount();

    int64_t allocations = 0;
    {
        AllocationScope scope;
        f.world.StepSeconds(6);
        allocations = scope.Count();
    }
    EXPECT_GE(before - cannon->CurrentBulletsCount(), 5) << "it kept shooting";
#if defined(__SANITIZE_ADDRESS__)
    (void)allocations;  // routine frames go to the heap under AddressSanitizer
#else
    EXPECT_EQ(allocations, 0);
#endif
    EXPECT_EQ(f.AllBullets().size(), bullets) << "no new bullet objects";
}

}  // namespace
}  // namespace sf::test
