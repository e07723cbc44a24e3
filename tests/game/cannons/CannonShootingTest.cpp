// The cannon's shot routine: cadence, one bullet in flight, the count dropping at the muzzle,
// damage at arrival going to the routine's target of that moment, empty cannons, dead enemies,
// a target another shooter killed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/Trace.h"
#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

// Follows the shot cycle from an enemy entering the range to the damage. While enemies are listed,
// a routine ticks once per delay and settles its target; if the cannon has bullets and none of its
// own is in flight, it turns for 0.1 s, sends a bullet off and lowers the count. The bullet lands
// ShotTime later and takes 10 hit points from the target the routine holds then; a killed enemy
// leaves the list, and an empty list ends the routine on its next tick. Tests read this through
// the count event, flying bullets and hit points.
constexpr float kDt = TestWorld::kDt;

/// Game times at which the cannon's bullet count changed, with the new counts.
struct ShotLog {
    // Entry i of both lists belongs to the same change; added bullets are logged too.
    std::vector<double> times;
    std::vector<int> counts;
    // The handler keeps this log's address and a reference to the scene, so the log must not be
    // moved while the cannon can still report. Bullets loaded before the call are not logged.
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
    // Time zero for the turn: the routine starts with the listing and does not wait a delay before
    // its first shot.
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

    // Long enough for the 0.5 s flight and several more ticks, on which an empty cannon must
    // neither fire nor count down.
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
    // Even if a tick follows at once, the 0.1 s turn still has to pass.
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
    // Killed at 40 m and only then moved to about 2.8 m, so it is already dead when the range
    // meets it.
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
    // Each hit takes 10 of 1000 points, so shots spent on the dead enemy would leave the hits
    // behind the shots.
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
    // 20 hit points are two bullets of 10, which is why exactly two shots are expected at the end.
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
    // The bullet flies from 0.1 s to 1.1 s with ticks every 0.2 s, so the routine retargets before
    // the landing; in the second case it flies from 0.1 s to 0.6 s and the next tick is at 2 s, so
    // the old target stands.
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
        // Stops at the first damage, before a further bullet can land, so the checks see one hit
        // only.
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
    // The 2.5 s flight outlasts ending the routine (up to 0.5 s), the 1 s unfold and the 0.1 s
    // turn, about 1.6 s in all, so the first bullet is still in the air when the second leaves.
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
    // Counted from the second bullet's start. The first bullet lands about a second after that; if
    // its landing freed the routine, the third shot would come well before these 2.6 s.
    EXPECT_GE(f.scene.time() - second, 0.1 + 2.5 - kDt) << "the third shot waited for the second bullet";
    EXPECT_EQ(enemy->CurrentHitPoints(), 980);
}

// Two shooters on one enemy: another cannon (or the character's gun, whose hit is the same
// TryKillMe) kills the cannon's target. The cannon chooses again on its next tick, and no bullet
// of it goes to the dead one, also when the kill falls inside its turn before a shot.
TEST(CannonShootingTest, ATargetKilledByAnotherShooterIsChosenAgainWithoutABulletWasted) {
    enum class Killer { OtherCannon, Gun };
    struct Case {
        const char* what;
        Killer killer;
        bool duringTurn;  ///< the gun's hit lands 0.05 s after a tick, inside the 0.1 s turn
        bool second;      ///< a living enemy comes into range at the kill
    };
    const Case cases[] = {
        {"another cannon, nobody left", Killer::OtherCannon, false, false},
        {"another cannon, a second enemy", Killer::OtherCannon, false, true},
        {"the gun between ticks, a second enemy", Killer::Gun, false, true},
        {"the gun during the turn, nobody left", Killer::Gun, true, false},
        {"the gun during the turn, a second enemy", Killer::Gun, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CannonSettings slow = MakeCannonSettings(1.0f, 0.2f, 30);
        CannonSettings deadly = MakeCannonSettings(0.25f, 0.2f, 30);
        deadly.Damage = 5000;
        CannonField f(1, 8);
        Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, slow);
        ShotLog log;
        log.Attach(cannon, f.scene);
        Enemy* first = f.AddEnemy({3, 0, 0});
        ASSERT_GE(f.world.StepUntil([&] { return first->CurrentHitPoints() == 990; }, 2), 0) << "the first hit";

        if (c.killer == Killer::OtherCannon) {
            f.AddDeployedCannon({6, 0, 0}, deadly);  // reaches the first enemy only
            ASSERT_GE(f.world.StepUntil([&] { return first->IsDead(); }, 4), 0);
        } else {
            // The cannon ticks a whole delay after its first tick, which came 0.1 s before the
            // first count change.
            const double firstTick = log.times.front() - 0.1;
            double at = firstTick + 1.0 * std::ceil(f.scene.time() - firstTick) + (c.duringTurn ? 0.05 : 0.5);
            while (at <= f.scene.time()) at += 1.0;
            ASSERT_GE(f.world.StepUntil([&] { return f.scene.time() >= at; }, 2), 0);
            first->TryKillMe(5000);
        }
        ASSERT_TRUE(first->IsDead());
        const size_t firedBefore = log.counts.size();
        Enemy* second = c.second ? f.AddEnemy({-3, 0, 0}) : nullptr;

        f.world.StepSeconds(4.1f);
        const int firedAfter = static_cast<int>(log.counts.size() - firedBefore);
        if (!second) {
            EXPECT_EQ(firedAfter, 0) << "nothing alive in range: no bullet";
            continue;
        }
        // One shot a second from the next tick on; every landed bullet hit the living one (the
        // last may still fly).
        EXPECT_GE(firedAfter, 4);
        const int hits = (1000 - second->CurrentHitPoints()) / 10;
        EXPECT_GE(hits, firedAfter - 1);
        EXPECT_LE(hits, firedAfter);
    }
}

TEST(CannonShootingTest, EachShotIsTracedWithTheCannonsIdAndBulletsLeft) {
    // The process id in the name keeps test runs side by side from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("cannon-trace-" + std::to_string(::getpid()) + ".jsonl");
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 3);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    cannon->SetTraceId(42);
    f.AddEnemy({3, 0, 0});
    ASSERT_TRUE(Trace::Open(path.string()));
    // Shots leave about 0.1, 1.1 and 2.1 s after the enemy is listed, so all three bullets fit.
    f.world.StepSeconds(2.5f);
    Trace::Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> shots;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "CannonFired") shots.push_back(j);
    }
    // Removed before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]["id"], 42);
        EXPECT_EQ(shots[i]["bullets"], 2 - static_cast<int>(i));
    }
}

}  // namespace
}  // namespace sf::test
