// Steady shooting allocates nothing once the pools are warm (a file of its own: it replaces
// the global allocator of this test program to count).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "tests/game/cannons/CannonFixture.h"

namespace {
int g_counting = 0;
int64_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting > 0) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// Not inlined, so the compiler does not pair a visible free() with the operator new above.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace sf::test {
namespace {

/// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : _start(g_allocations) { ++g_counting; }
    ~AllocationScope() { --g_counting; }
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    int64_t Count() const { return g_allocations - _start; }

private:
    int64_t _start;
};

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
