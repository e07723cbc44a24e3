// The cannon's shot routine: cadence, one bullet in flight, the count dropping at the muzzle,
// damage at arrival going to the routine's target of that moment, empty cannons, dead enemies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/Trace.h"
#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

constexpr float kDt = TestWorld::kDt;

/// Game times at which the cannon's bullet count changed, with the new counts.
struct ShotLog {
    std::vector<double> times;
    std::vector<int> counts;
    void Attach(Cannon* cannon, Scene& scene) {
        cannon->OnBulletAmountChanged.Add(this, [this, &scene](int count) {
            times.push_back(scene.time());
            counts.push_back(count);
        });
    }
};

TEST(CannonShootingTest, ShotsAreAWholeNumberOfDelaysApartWithOneBulletInFlight) {
    struct Case {
        float delay, shotTime, gap;  // seconds; the gap follows from the 0.1 s turn + flight
    };
    for (Case c : {Case{0.5f, 0.5f, 1.0f}, Case{0.5f, 0.2f, 0.5f}, Case{0.25f, 0.5f, 0.75f}, Case{1.0f, 0.1f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " shot time " << c.shotTime);
        const CannonSettings settings = MakeCannonSettings(c.delay, c.shotTime, 50);
        CannonField f;
        Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
        ShotLog log;
        log.Attach(cannon, f.scene);
        f.AddEnemy({3, 0, 0});

        int mostInFlight = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            f.world.Step();
            mostInFlight = std::max(mostInFlight, f.FlyingBullets());
        }
        EXPECT_EQ(mostInFlight, 1);
        ASSERT_GE(log.times.size(), 5u);
        // The routine starts inside a physics step (the enemy entering the range); its waits
        // count from that step's frame, so the first gap is as exact as the later ones.
        for (size_t i = 1; i < log.times.size(); ++i)
            EXPECT_NEAR(log.times[i] - log.times[i - 1], c.gap, 0.5 * kDt) << i;
    }
}

TEST(CannonShootingTest, TheFirstShotLeavesAfterTheTurnAndTheCountDropsAtTheMuzzle) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 3);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* enemy = f.AddEnemy({3, 0, 0});
    ASSERT_TRUE(f.WaitListed(cannon, 1));
    EXPECT_TRUE(cannon->IsShooting());
    const double listed = f.scene.time();

    ASSERT_GE(f.world.StepUntil([&] { return cannon->CurrentBulletsCount() == 2; }, 1), 0);
    EXPECT_NEAR(f.scene.time() - listed, 0.1, 1.5 * kDt) << "the 0.1 s turn, then the bullet leaves";
    EXPECT_EQ(log.counts, std::vector<int>{2});
    EXPECT_EQ(f.FlyingBullets(), 1);
    EXPECT_EQ(enemy->CurrentHitPoints(), 1000) << "no damage while the bullet flies";

    const double fired = f.scene.time();
    ASSERT_GE(f.world.StepUntil([&] { return enemy->CurrentHitPoints() < 1000; }, 2), 0);
    EXPECT_NEAR(f.scene.time() - fired, 0.5, 1.5 * kDt) << "damage at arrival, ShotTime after the muzzle";
    EXPECT_EQ(enemy->CurrentHitPoints(), 990);
    EXPECT_EQ(cannon->CurrentBulletsCount(), 2) << "the landing does not count again";
}

TEST(CannonShootingTest, TheLastBulletGoesFromOneToZeroAtTheMuzzleAndThenNothingIsFired) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 1);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* enemy = f.AddEnemy({3, 0, 0});

    ASSERT_GE(f.world.StepUntil([&] { return !log.counts.empty(); }, 2), 0);
    EXPECT_EQ(log.counts, std::vector<int>{0});
    EXPECT_EQ(cannon->CurrentBulletsCount(), 0);
    EXPECT_EQ(enemy->CurrentHitPoints(), 1000) << "counted off before it lands";

    f.world.StepSeconds(3);
    EXPECT_EQ(log.counts, std::vector<int>{0}) << "never below zero";
    EXPECT_EQ(enemy->CurrentHitPoints(), 990);
    EXPECT_TRUE(cannon->IsShooting()) << "the routine keeps ticking while enemies are in range";
}

TEST(CannonShootingTest, AnEmptyCannonKeepsTickingAndFiresFromTheNextTickAfterBulletsArrive) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* enemy = f.AddEnemy({3, 0, 0});
    ASSERT_TRUE(f.WaitListed(cannon, 1));

    for (int i = 0; i < 3 * 60; ++i) {
        f.world.Step();
        ASSERT_EQ(f.FlyingBullets(), 0);
    }
    EXPECT_TRUE(cannon->IsShooting());
    EXPECT_TRUE(log.counts.empty());
    EXPECT_EQ(enemy->CurrentHitPoints(), 1000);

    cannon->AddBullets(2);
    EXPECT_EQ(log.counts, std::vector<int>{2});
    const double added = f.scene.time();
    ASSERT_GE(f.world.StepUntil([&] { return cannon->CurrentBulletsCount() == 1; }, 2), 0);
    // The next tick comes within one delay; the turn takes 0.1 s more.
    EXPECT_LE(f.scene.time() - added, 0.5 + 0.1 + 1.5 * kDt);
    EXPECT_GE(f.scene.time() - added, 0.1 - 0.5 * kDt);
    EXPECT_EQ(log.counts, (std::vector<int>{2, 1}));
}

TEST(CannonShootingTest, AnEnemyDeadOnEntryIsNeverListedNorShot) {
    const CannonSettings settings = MakeCannonSettings(0.25f, 0.2f, 20);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* dead = f.AddEnemy({40, 0, 0});
    dead->TryKillMe(5000);
    ASSERT_TRUE(dead->IsDead());
    dead->transform().SetPosition({2, 0, 2});
    Enemy* alive = f.AddEnemy({-3, 0, 0});

    for (int i = 0; i < 3 * 60; ++i) {
        f.world.Step();
        for (const Ref<Enemy>& e : cannon->EnemiesInRange()) ASSERT_NE(e.Get(), dead);
    }
    ASSERT_GE(log.counts.size(), 4u);
    EXPECT_EQ(cannon->EnemiesInRange().size(), 1u);
    // Every landed bullet hit the living one (the last may still be in flight).
    const int shots = static_cast<int>(log.counts.size());
    const int hits = (1000 - alive->CurrentHitPoints()) / 10;
    EXPECT_GE(hits, shots - 1);
    EXPECT_LE(hits, shots);
}

TEST(CannonShootingTest, AnEnemyKilledByItsBulletLeavesTheListAndTheRoutineEnds) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.3f, 20);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* enemy = f.AddEnemy({3, 0, 0}, 20);

    ASSERT_GE(f.world.StepUntil([&] { return enemy->IsDead(); }, 4), 0);
    EXPECT_TRUE(cannon->EnemiesInRange().empty()) << "the bullet reported it dead";
    f.world.StepSeconds(0.6f);
    EXPECT_FALSE(cannon->IsShooting()) << "an empty list ends the routine on its next tick";
    f.world.StepSeconds(2);
    EXPECT_EQ(log.counts.size(), 2u) << "a dead enemy inside the range is not listed again";
    EXPECT_TRUE(cannon->EnemiesInRange().empty());
}

// A target that leaves during the flight: the damage goes to the routine's target at arrival.
TEST(CannonShootingTest, DamageAtArrivalGoesToTheTargetChosenOnATickWithinTheFlight) {
    struct Case {
        float delay, shotTime;
        bool tickWithinFlight;
    };
    for (Case c : {Case{0.2f, 1.0f, true}, Case{2.0f, 0.5f, false}}) {
        SCOPED_TRACE(c.tickWithinFlight ? "a tick within the flight" : "no tick within the flight");
        const CannonSettings settings = MakeCannonSettings(c.delay, c.shotTime, 20);
        CannonField f;
        Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
        Enemy* first = f.AddEnemy({3, 0, 0});
        Enemy* second = f.AddEnemy({-30, 0, 0});
        ASSERT_TRUE(f.WaitListed(cannon, 1));
        ASSERT_GE(f.world.StepUntil([&] { return cannon->CurrentBulletsCount() == 19; }, 1), 0);

        // Swap them while the bullet flies: the first leaves, the second comes in.
        first->transform().SetPosition({30, 0, 0});
        second->transform().SetPosition({-3, 0, 0});
        ASSERT_GE(
            f.world.StepUntil([&] { return first->CurrentHitPoints() < 1000 || second->CurrentHitPoints() < 1000; },
                              c.shotTime + 0.2f),
            0);
        if (c.tickWithinFlight) {
            EXPECT_EQ(second->CurrentHitPoints(), 990);
            EXPECT_EQ(first->CurrentHitPoints(), 1000);
        } else {
            EXPECT_EQ(first->CurrentHitPoints(), 990) << "hit although it has left the range";
            EXPECT_EQ(second->CurrentHitPoints(), 1000);
        }
    }
}

TEST(CannonShootingTest, ABulletOfAnEndedRoutineDoesNotFreeTheNextRoutineForASecondShot) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 2.5f, 20);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    ShotLog log;
    log.Attach(cannon, f.scene);
    Enemy* enemy = f.AddEnemy({3, 0, 0});
    ASSERT_GE(f.world.StepUntil([&] { return log.counts.size() == 1; }, 1), 0);

    // Folded and deployed again while the first bullet still flies.
    cannon->PackCannon();
    ASSERT_GE(f.world.StepUntil([&] { return !cannon->IsShooting(); }, 1), 0);
    f.Deploy(cannon);
    ASSERT_GE(f.world.StepUntil([&] { return log.counts.size() == 2; }, 1), 0);
    const double second = f.scene.time();

    ASSERT_GE(f.world.StepUntil([&] { return enemy->CurrentHitPoints() == 990; }, 3), 0) << "the first bullet lands";
    ASSERT_GE(f.world.StepUntil([&] { return log.counts.size() == 3; }, 4), 0);
    EXPECT_GE(f.scene.time() - second, 0.1 + 2.5 - kDt) << "the third shot waited for the second bullet";
    EXPECT_EQ(enemy->CurrentHitPoints(), 980);
}

TEST(CannonShootingTest, EachShotIsTracedWithTheCannonsIdAndBulletsLeft) {
    auto path = std::filesystem::temp_directory_path() / ("cannon-trace-" + std::to_string(::getpid()) + ".jsonl");
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 3);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    cannon->SetTraceId(42);
    f.AddEnemy({3, 0, 0});
    ASSERT_TRUE(Trace::Open(path.string()));
    f.world.StepSeconds(2.5f);
    Trace::Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> shots;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "CannonFired") shots.push_back(j);
    }
    std::filesystem::remove(path);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]["id"], 42);
        EXPECT_EQ(shots[i]["bullets"], 2 - static_cast<int>(i));
    }
}

}  // namespace
}  // namespace sf::test
