// Bullets in flight and their pool: the straight flight to where the target was, the impact
// where it is, the return to the pool, reuse and the bullets list's map.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

// Arrivals and returns are noticed only on whole steps, so the timing checks below allow one and a
// half of them.
constexpr float kDt = TestWorld::kDt;

// A muzzle and a target as bare objects, since a flight needs only their transforms, plus a field
// whose pool holds two bullets of each kind. The muzzle is turned by 90 degrees so that an effect
// which failed to take over its rotation would be noticed.
struct Shooter {
    CannonField f{1, 2};
    Transform* muzzle = nullptr;
    Transform* target = nullptr;
    Shooter() {
        GameObject* m = f.world.Create("Muzzle");
        m->transform().SetPosition({1, 2, 3});
        m->transform().SetRotation(Quat::Euler(0, 90, 0));
        muzzle = &m->transform();
        target = &f.world.Create("Target")->transform();
        target->SetPosition({10, 1, 0});
    }
};

TEST(BulletTest, TheProjectileLandsWhereTheTargetWasAndTheImpactPlaysWhereItIs) {
    Shooter s;
    Bullet* bullet = s.f.pool->Take(BulletType::FirstCannonBullet);
    // Refresh puts the bullet and its effects into the muzzle's pose; it comes before FlyToTarget,
    // which starts from there.
    bullet->Refresh(*s.muzzle);
    EXPECT_EQ(bullet->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(bullet->Projectile()->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_LT(Quat::Angle(bullet->Flash()->transform().rotation(), s.muzzle->rotation()), 0.01f);
    EXPECT_LT(Quat::Angle(bullet->Projectile()->transform().rotation(), s.muzzle->rotation()), 0.01f);

    int arrivals = 0;
    double arrivedAt = -1;
    const double fired = s.f.scene.time();
    bullet->FlyToTarget(*s.target, 0.5f, [&] {
        ++arrivals;
        arrivedAt = s.f.scene.time();
    });
    EXPECT_TRUE(bullet->IsFlying());
    EXPECT_TRUE(bullet->Flash()->IsPlaying());
    s.f.world.StepSeconds(0.25f);
    // Shifting the target 10 units along z in mid-flight separates the two points checked below:
    // the projectile ends at the old position, the impact plays at the new one.
    s.target->SetPosition({10, 1, 10});  // moves during the flight
    const Vec3 mid = bullet->Projectile()->transform().position();
    // Half the time has passed between x = 1 and x = 10. The bounds are wide because only being
    // under way matters here, not the exact progress.
    EXPECT_GT(mid.x, 1.5f);
    EXPECT_LT(mid.x, 9.5f);

    ASSERT_GE(s.f.world.StepUntil([&] { return arrivals > 0; }, 1), 0);
    EXPECT_NEAR(arrivedAt - fired, 0.5, 1.5 * kDt);
    EXPECT_LT(Vec3::Distance(bullet->Projectile()->transform().position(), {10, 1, 0}), 1e-4f) << "where it was aimed";
    EXPECT_LT(Vec3::Distance(bullet->Hit()->transform().position(), {10, 1, 10}), 1e-4f) << "where the target is";
    EXPECT_TRUE(bullet->Hit()->IsPlaying());
    EXPECT_FALSE(bullet->Projectile()->gameObject().activeSelf());
    EXPECT_EQ(bullet->transform().position(), (Vec3{1, 2, 3})) << "the bullet object stays at the muzzle";
    // Runs well past the impact to show that the arrival callback is not called a second time.
    s.f.world.StepSeconds(2);
    EXPECT_EQ(arrivals, 1);
}

TEST(BulletTest, ABulletIsBackInItsPoolAfterItsFlightAndItsImpact) {
    struct Case {
        float flyTime, hitDuration, back;  // seconds
    };
    // The time away is flight plus impact: 0.15 + 1.0 = 1.15 and 0.5 + 0.25 = 0.75. One case is
    // mostly impact and the other mostly flight, so neither part alone would satisfy both.
    for (Case c : {Case{0.15f, 1.0f, 1.15f}, Case{0.5f, 0.25f, 0.75f}}) {
        SCOPED_TRACE(c.flyTime);
        Shooter s;
        BulletsList list;
        list.Bullets.push_back(
            {BulletType::PlayerBullet, PlainBulletTemplate(BulletType::PlayerBullet, c.hitDuration)});
        BulletPool* pool = nullptr;
        s.f.scene.Build([&] {
            pool = s.f.world.Create("Pool2")->AddComponent<BulletPool>();
            pool->SetBulletsList(&list);
            // With a single bullet in the pool, the last Take can give the same pointer only if
            // that bullet really came back; otherwise a new one would be made.
            pool->SetAmountInPool(1);
        });
        Bullet* bullet = pool->Take(BulletType::PlayerBullet);
        ASSERT_TRUE(bullet->gameObject().activeSelf());
        bullet->Refresh(*s.muzzle);
        const double fired = s.f.scene.time();
        // The arrival callback is optional; the bullet must return to its pool without one.
        bullet->FlyToTarget(*s.target, c.flyTime, nullptr);
        // A bullet waiting in the pool is switched off, so its inactive object marks the moment of
        // return.
        ASSERT_GE(s.f.world.StepUntil([&] { return !bullet->gameObject().activeSelf(); }, 3), 0);
        EXPECT_NEAR(s.f.scene.time() - fired, c.back, 1.5 * kDt);
        EXPECT_EQ(pool->Take(BulletType::PlayerBullet), bullet) << "the returned bullet is the next one out";
    }
}

TEST(BulletTest, RefreshBringsAReusedProjectileBackToTheMuzzle) {
    Shooter s;
    Bullet* bullet = s.f.pool->Take(BulletType::FirstCannonBullet);
    bullet->Refresh(*s.muzzle);
    bullet->FlyToTarget(*s.target, 0.2f, nullptr);
    ASSERT_GE(s.f.world.StepUntil([&] { return !bullet->gameObject().activeSelf(); }, 3), 0);

    Bullet* again = s.f.pool->Take(BulletType::FirstCannonBullet);
    ASSERT_EQ(again, bullet);
    // Take does not reposition anything: the projectile still lies at {10, 1, 0}, about 9.5 units
    // from the muzzle at {1, 2, 3}. Without Refresh the next shot would begin there.
    EXPECT_GT(Vec3::Distance(again->Projectile()->transform().position(), s.muzzle->position()), 5)
        << "left at the last target";
    // A new pose, so that Refresh cannot pass by restoring the one from the first shot.
    s.muzzle->SetPosition({-4, 1, 2});
    s.muzzle->SetRotation(Quat::Euler(0, -45, 0));
    again->Refresh(*s.muzzle);
    // A zero local position means the projectile sits on its bullet again, and the bullet itself
    // has moved to the new muzzle.
    EXPECT_EQ(again->Projectile()->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_LT(Vec3::Distance(again->Projectile()->transform().position(), {-4, 1, 2}), 1e-5f);
    EXPECT_LT(Quat::Angle(again->Projectile()->transform().rotation(), s.muzzle->rotation()), 0.01f);
}

TEST(BulletTest, ThePoolFillsEveryKindUpFrontAndRefusesAKindWithoutTemplate) {
    CannonField f(1, 3);
    // AllBullets includes inactive children; the waiting bullets would be missed otherwise.
    std::vector<Bullet*> all = f.AllBullets();
    ASSERT_EQ(all.size(), 6u) << "3 of each of the two kinds";
    int players = 0;
    for (Bullet* b : all) {
        EXPECT_FALSE(b->gameObject().activeSelf());
        EXPECT_EQ(b->transform().parent(), &f.pool->transform());
        players += b->Type() == BulletType::PlayerBullet ? 1 : 0;
    }
    EXPECT_EQ(players, 3);

    EXPECT_TRUE(f.pool->HasKind(BulletType::FirstCannonBullet));
    EXPECT_FALSE(f.pool->HasKind(BulletType::ThirdCannonBullet));
    // The fixture's list has no entry for this kind, and asking for it throws rather than
    // returning null, so callers that are unsure need HasKind first.
    EXPECT_THROW(f.pool->Take(BulletType::ThirdCannonBullet), std::out_of_range);

    // An empty pool makes a new bullet of the kind.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.pool->Take(BulletType::PlayerBullet)->Type(), BulletType::PlayerBullet);
    // Three Takes empty the waiting PlayerBullets and the fourth creates one: 6 + 1 = 7.
    EXPECT_EQ(f.AllBullets().size(), 7u);
}

TEST(BulletTest, TheMapIsBuiltOnceAndAKindListedTwiceKeepsItsFirstTemplate) {
    BulletsList list;
    // The builders can be null because no bullet is instantiated here; only the names are
    // compared.
    list.Bullets.push_back({BulletType::PlayerBullet, {"First", nullptr}});
    list.Bullets.push_back({BulletType::FirstCannonBullet, {"Cannon", nullptr}});
    list.Bullets.push_back({BulletType::PlayerBullet, {"Repeated", nullptr}});
    // The first call builds the map, so the list must be complete by then. Three entries of two
    // kinds give two keys.
    const auto& map = list.BulletsMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(BulletType::PlayerBullet).Object.name, "First");

    list.Bullets.push_back({BulletType::SecondCannonBullet, {"Later", nullptr}});
    // The rename changes only the list entry. The map still answers "First", so it holds its own
    // copy of the template.
    list.Bullets[0].Object.name = "Renamed";
    EXPECT_EQ(list.BulletsMap().size(), 2u) << "not rebuilt";
    EXPECT_EQ(list.BulletsMap().at(BulletType::PlayerBullet).Object.name, "First");
}

}  // namespace
}  // namespace sf::test
