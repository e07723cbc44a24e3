// One enemy's life: the walk along its route to the slot, the rhythm of its hits, the killing
// hit, the hit flash and the speed each kind comes back to, the money it drops and its way back into the pool.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshSystem.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace sf::test {
namespace {

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        building = f.AddBuilding({0, 0, 10}, 1);
        f.AddRoute({{-10, 0, -10}, {-10, 0, 0}, {0, 0, 0}});
        kind = &f.AddKind(EnemyType::Basic, 60, 1);
        kind->Speed = 2.0f;
        kind->Cooldown = 0.5f;
        f.AddWave(*kind, 1, 1, 1, 1, 0);
        f.Finish();
    }

    /// Takes an enemy from the pool and sends it along `points` to the building's slot.
    Enemy* Spawn(std::vector<Vec3> points) {
        TargetForEnemy* slot = nullptr;
        IDamageable* target = nullptr;
        EXPECT_TRUE(f.base->TryGetTargetForEnemy(slot, target));
        points.push_back(slot->FollowTarget());
        Enemy* enemy = f.enemyPool->Take(EnemyType::Basic);
        enemy->Refresh(points, target, f.moneyPool, slot);
        return enemy;
    }

    int ActiveMoney() const { return static_cast<int>(f.scene.FindObjectsOfType<Money>().size()); }

    EnemyField f;
    BaseBuilding* building = nullptr;
    EnemySettings* kind = nullptr;
};

TEST_F(EnemyTest, WalksItsPointsInOrderThenHitsOnceACooldownAfterArriving) {
    f.scene.GetOrAddSystem<NavMeshSystem>().Bake({{0, 0, 0}, {40, 40}}, {});
    Enemy* enemy = Spawn({{-10, 0, -10}, {-10, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(enemy->transform().position(), (Vec3{-10, 0, -10}));

    int hits = 0;
    float firstHit = -1;
    building->OnTakeDamage.Add(&hits, [&](int damage) {
        EXPECT_EQ(damage, 10);
        ++hits;
    });
    std::vector<int> reached;  // point indices, in the order the enemy came within reach (1.3 m) of them
    float arrived = -1;
    const float limit = 30;
    for (float t = 0; t < limit && hits == 0; t += TestWorld::kDt) {
        f.world.Step();
        const Vec3 p = enemy->transform().position();
        for (int i = 1; i < 4; ++i)
            if (Vec3::Distance(p, enemy->TargetPoints()[static_cast<size_t>(i)]) < 1.3f &&
                (reached.empty() || reached.back() < i))
                reached.push_back(i);
        if (arrived < 0 && reached.size() == 3) arrived = t;
        if (hits > 0) firstHit = t;
    }
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3}));
    ASSERT_GE(arrived, 0);
    ASSERT_GE(firstHit, 0);
    // Reaching the stand point, choosing to attack, then one full cooldown.
    EXPECT_NEAR(firstHit - arrived, kind->Cooldown, 4 * TestWorld::kDt);
    f.world.StepSeconds(1.0f);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(f.base->HitPoints(), 670) << "700 at the start, three hits of 10";
}

TEST_F(EnemyTest, AnEnemyHittingTheBaseStopsOnceTheBaseHasFallen) {
    f.scene.GetOrAddSystem<NavMeshSystem>().Bake({{0, 0, 0}, {40, 40}}, {});
    Spawn({{-10, 0, -10}, {-10, 0, 0}, {0, 0, 0}});
    int hits = 0, destroyed = 0, flashes = 0;
    building->OnTakeDamage.Add(&hits, [&](int) { ++hits; });
    f.base->OnBaseDestroyed.Add(&destroyed, [&] { ++destroyed; });
    ASSERT_GE(f.world.StepUntil([&] { return hits > 0; }, 30), 0) << "it reaches the base and hits";
    building->TryKillMe(695);  // 690 -> -5: the base falls
    ASSERT_EQ(destroyed, 1);
    const int hp = f.base->HitPoints();
    const int hitsAtFall = hits;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        f.world.Step();
        flashes += building->IsPlayingTakeDmg() ? 1 : 0;
    }
    EXPECT_EQ(hits, hitsAtFall) << "no hit after the fall (a 0.5 s cooldown would give 40)";
    EXPECT_EQ(f.base->HitPoints(), hp) << "the bar stays where the fall left it";
    EXPECT_LE(flashes, 20) << "only the flash of the falling hit";
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EnemyTest, TheKillingHitCountsOnceAndLaterHitsChangeNothing) {
    Enemy* enemy = Spawn({{-10, 0, -10}});
    int deaths = 0;
    enemy->OnEnemyDeath.Add(&deaths, [&](Enemy* e) {
        EXPECT_EQ(e, enemy);
        ++deaths;
    });
    EXPECT_TRUE(enemy->TryKillMe(100));
    EXPECT_EQ(enemy->CurrentHitPoints(), -40);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_TRUE(enemy->TryKillMe(100));
    EXPECT_EQ(enemy->CurrentHitPoints(), -40);
    EXPECT_EQ(deaths, 1);
}

TEST(EnemyFlashTest, AfterAFlashEachKindWalksAtItsOwnSpeedAgain) {
    EnemyField f;
    f.AddBuilding({0, 0, 10}, 2);
    f.AddRoute({{-10, 0, -10}, {0, 0, 0}});
    struct Case {
        EnemyType type;
        float speed;  ///< the kind's settings
    };
    // One slower and one faster than the speed every enemy used to end up with.
    const Case cases[] = {{EnemyType::Boss, 1.2f}, {EnemyType::Fast, 5.0f}};
    for (const Case& c : cases) {
        EnemySettings& kind = f.AddKind(c.type, 60, 1);
        kind.Speed = c.speed;
        f.AddWave(kind, 1, 1, 1, 1, 0);
    }
    f.Finish();

    for (const Case& c : cases) {
        SCOPED_TRACE(EnemyTypeName(c.type));
        TargetForEnemy* slot = nullptr;
        IDamageable* target = nullptr;
        ASSERT_TRUE(f.base->TryGetTargetForEnemy(slot, target));
        Enemy* enemy = f.enemyPool->Take(c.type);
        enemy->Refresh({{-10, 0, -10}, slot->FollowTarget()}, target, f.moneyPool, slot);
        EXPECT_FLOAT_EQ(enemy->Agent()->speed, c.speed);

        EXPECT_FALSE(enemy->TryKillMe(10));
        EXPECT_FLOAT_EQ(enemy->Agent()->speed, 1.5f);
        f.world.StepSeconds(0.1f);
        // A second hit inside the flash neither restarts it nor changes the speed.
        EXPECT_FALSE(enemy->TryKillMe(10));
        EXPECT_TRUE(enemy->IsPlayingTakeDmg());
        f.world.StepSeconds(0.05f);
        EXPECT_FLOAT_EQ(enemy->Agent()->speed, 1.5f);
        // Two halves of 0.1 s from the first hit.
        f.world.StepSeconds(0.1f);
        EXPECT_FALSE(enemy->IsPlayingTakeDmg());
        EXPECT_FLOAT_EQ(enemy->Agent()->speed, c.speed);
        EXPECT_EQ(enemy->EmissionColor(), Color::Black());
        EXPECT_EQ(enemy->CurrentHitPoints(), 40);

        // A later flash ends at the kind's speed too.
        EXPECT_FALSE(enemy->TryKillMe(10));
        f.world.StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(enemy->Agent()->speed, c.speed);
    }
}

TEST_F(EnemyTest, AKilledEnemyDropsOnePickupOfFiveAndReturnsToItsPoolAfterSinking) {
    Enemy* enemy = Spawn({{-10, 0, -10}});
    const int before = ActiveMoney();
    enemy->TryKillMe(100);
    f.world.Step();  // the machine enters Die at its next tick
    const auto pickups = f.scene.FindObjectsOfType<Money>();
    ASSERT_EQ(static_cast<int>(pickups.size()), before + 1);
    EXPECT_EQ(pickups.back()->Amount(), 5) << "a killed enemy's drop";

    f.world.StepSeconds(6.0f);
    EXPECT_EQ(ActiveMoney(), before + 1) << "no second drop while it lies dead";
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    EXPECT_LT(enemy->transform().position().y, -1.0f);
    f.world.StepSeconds(0.5f);  // 2.8 s + 3.5 s after the killing hit
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(f.enemyPool->Take(EnemyType::Basic), enemy) << "parked again, and reused first";
}

}  // namespace
}  // namespace sf::test
