// The character's hand gun: its cadence from the cooldown and the fire speed, the aim and the
// flight, the stack looked at only when an enemy enters, one listing per enemy, dead targets
// replaced and dropped, the routine's end after the last enemy leaves, the arm layer and the
// gun model shown only while shooting; and the model picked per damage level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPackSettings.h"
#include "game/carrying/FollowingStack.h"
#include "game/economy/ResourceHandler.h"
#include "game/player/DamageUpgradeView.h"
#include "game/player/GunView.h"
#include "game/player/PlayerGun.h"
#include "game/upgrades/UpgradableParameters.h"
#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

constexpr float kDt = TestWorld::kDt;

Upgrade Line(float startValue, float step) {
    Upgrade u;
    u.StartValue = startValue;
    u.UpgradeStep = step;
    u.MaxLevel = 5;
    return u;
}

/// A character with only what the gun needs, in the cannon range's world: a dynamic body, the gun
/// range (radius 4) on a child, damage 10, fire speed 2, cooldown 1, two gun models.
struct GunRange {
    explicit GunRange(float fireSpeed = 2, uint64_t seed = 1) : field(seed, 4) {
        field.scene.Build([&] {
            character = field.world.Create("Player", field.level);
            auto* body = character->AddComponent<Rigidbody>();
            body->SetMass(1);
            character->AddComponent<SphereCollider>()->SetRadius(0.45f);
            GameObject* rangeObj = field.world.Create("GunRange", character);
            range = rangeObj->AddComponent<SphereCollider>();
            range->SetIsTrigger(true);
            range->SetRadius(4);
            parameters = character->AddComponent<UpgradableParameters>();
            parameters->SetUpgrades(Line(5, 0.5f), Line(4, 0.4f), Line(3, 1), Line(10, 5), Line(fireSpeed, 0.5f));
            stack = character->AddComponent<FollowingStack>();
            animator = character->AddComponent<Animator>();
            for (int i = 0; i < 2; ++i) {
                GameObject* model = field.world.Create("Gun" + std::to_string(i), character);
                GameObject* muzzle = field.world.Create("Muzzle", model);
                muzzle->transform().SetLocalPosition({0, 1, 0.5f});
                models.push_back(model->AddComponent<GunView>());
                models.back()->SetMuzzleTransform(&muzzle->transform());
                model->SetActive(false);
            }
            view = character->AddComponent<DamageUpgradeView>();
            view->SetGunViews(models);
            aimPoint = &field.world.Create("GunPointTarget", character)->transform();
            gun = character->AddComponent<PlayerGun>();
            gun->SetTrigger(range);
            gun->SetPool(field.pool);
            gun->SetParameters(parameters);
            gun->SetStack(stack);
            gun->SetShotCooldown(1);
            gun->SetAnimator(animator);
            gun->SetGunPointTarget(aimPoint);
            gun->SetGunView(view);
        });
        stack->Init(3);
    }

    /// Steps until the gun has listed `count` enemies; the time it took, or -1.
    float WaitListed(size_t count, float maxSeconds = 1) {
        return field.world.StepUntil([&] { return gun->EnemiesInRange().size() == count; }, maxSeconds);
    }
    int PlayerBulletsFlying() const {
        int n = 0;
        for (Bullet* b : field.AllBullets()) n += b->IsFlying() && b->Type() == BulletType::PlayerBullet ? 1 : 0;
        return n;
    }
    BulletPack* Pack() {
        auto* p = field.world.Create("pack")->AddComponent<BulletPack>();
        p->Init(&packSettings);
        p->SetResourceSettings(&packSettings);
        p->transform().SetPosition({0, 0, -3});
        return p;
    }

    CannonField field;
    BulletPackSettings packSettings;
    GameObject* character = nullptr;
    SphereCollider* range = nullptr;
    UpgradableParameters* parameters = nullptr;
    FollowingStack* stack = nullptr;
    Animator* animator = nullptr;
    std::vector<GunView*> models;
    DamageUpgradeView* view = nullptr;
    Transform* aimPoint = nullptr;
    PlayerGun* gun = nullptr;
};

/// Game times at which an enemy lost hit points.
std::vector<double> HitTimes(GunRange& r, Enemy* enemy, float seconds) {
    std::vector<double> times;
    int hp = enemy->CurrentHitPoints();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        r.field.world.Step();
        if (enemy->CurrentHitPoints() != hp) {
            hp = enemy->CurrentHitPoints();
            times.push_back(r.field.scene.time());
        }
    }
    return times;
}

TEST(PlayerGunTest, ShotsEveryHalfSecondAtCooldownOneAndFireSpeedTwoEachAimedAndFlownInPointFifteen) {
    GunRange r;
    Enemy* enemy = r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    EXPECT_TRUE(r.gun->IsShooting());
    const double entered = r.field.scene.time();

    ASSERT_GE(r.field.world.StepUntil([&] { return r.PlayerBulletsFlying() == 1; }, 1), 0);
    EXPECT_NEAR(r.field.scene.time() - entered, 0.15, 1.5 * kDt) << "the aim point's move, then the bullet";
    EXPECT_EQ(enemy->CurrentHitPoints(), 1000) << "no damage while it flies";
    const double fired = r.field.scene.time();
    ASSERT_GE(r.field.world.StepUntil([&] { return enemy->CurrentHitPoints() < 1000; }, 1), 0);
    EXPECT_NEAR(r.field.scene.time() - fired, 0.15, 1.5 * kDt) << "the flight";
    EXPECT_EQ(enemy->CurrentHitPoints(), 990) << "the damage line's value";

    const std::vector<double> hits = HitTimes(r, enemy, 2.6f);
    ASSERT_GE(hits.size(), 4u);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.5, 0.5 * kDt) << i;
}

TEST(PlayerGunTest, AFasterFireSpeedShortensTheGap) {
    GunRange r(4);
    Enemy* enemy = r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    const std::vector<double> hits = HitTimes(r, enemy, 2);
    ASSERT_GE(hits.size(), 5u);
    // The routine starts inside a physics step; its waits count from that step's frame, so the
    // first gap is as exact as the later ones.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.25, 0.5 * kDt) << i;
}

TEST(PlayerGunTest, FullHandsHoldTheGunBackUntilTheyAreEmptiedWithAnEnemyStillInRange) {
    GunRange r;
    r.stack->Add(r.Pack());
    Enemy* first = r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    r.field.world.StepSeconds(1.0f);
    EXPECT_FALSE(r.gun->IsShooting()) << "carrying: nothing starts";
    EXPECT_EQ(first->CurrentHitPoints(), 1000);

    // The enemy never left the range: emptied hands start the gun all the same (before, it
    // waited for another enemy to enter, and a boss standing by was never shot).
    r.stack->Remove(0);
    ASSERT_EQ(r.stack->Count(), 0);
    ASSERT_GE(r.field.world.StepUntil([&] { return r.gun->IsShooting(); }, 0.1f), 0) << "within a physics step";
    ASSERT_GE(r.field.world.StepUntil([&] { return first->CurrentHitPoints() < 1000; }, 1), 0);

    // Once running it shoots on whatever is carried.
    r.stack->Add(r.Pack());
    r.field.world.StepSeconds(1.5f);
    EXPECT_TRUE(r.gun->IsShooting());
}

TEST(PlayerGunTest, AnEnemyEnteringTwiceIsListedOnceAndADeadOneIsNotListed) {
    GunRange r;
    Enemy* enemy = r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    Collider* body = enemy->gameObject().GetComponentInChildren<Collider>();
    ASSERT_NE(body, nullptr);
    r.gun->OnTriggerEnter(*r.range, *body);
    r.gun->OnTriggerEnter(*r.range, *body);
    EXPECT_EQ(r.gun->EnemiesInRange().size(), 1u);

    Enemy* dead = r.field.AddEnemy({-3, 0, 0}, 5);
    ASSERT_TRUE(dead->TryKillMe(100));
    r.field.world.StepSeconds(0.2f);
    EXPECT_EQ(r.gun->EnemiesInRange().size(), 1u) << "a dead enemy entering is not listed";

    // Another volume of the character (its touch volume) does not list.
    r.gun->OnTriggerExit(*r.range, *body);
    ASSERT_TRUE(r.gun->EnemiesInRange().empty());
    Collider* solid = r.character->GetComponent<SphereCollider>();
    r.gun->OnTriggerEnter(*solid, *body);
    EXPECT_TRUE(r.gun->EnemiesInRange().empty());
}

TEST(PlayerGunTest, ADeadTargetIsReplacedAndAShotAtADeadListedEnemyDropsIt) {
    GunRange r;
    Enemy* a = r.field.AddEnemy({3, 0, 0});
    Enemy* b = r.field.AddEnemy({-3, 0, 0});
    ASSERT_GE(r.WaitListed(2), 0);
    Enemy* first = r.gun->Target();
    ASSERT_TRUE(first == a || first == b);
    Enemy* other = first == a ? b : a;

    // A cannon's kill: the enemy stays in range, dead.
    ASSERT_TRUE(first->TryKillMe(5000));
    r.field.world.StepSeconds(0.6f);
    EXPECT_EQ(r.gun->Target(), other) << "the next turn chooses again";
    ASSERT_GE(r.field.world.StepUntil([&] { return other->CurrentHitPoints() < 1000; }, 2), 0);

    // The dead one stays listed until a shot reports it dead, whichever shot that is.
    r.field.world.StepUntil([&] { return r.gun->EnemiesInRange().size() == 1; }, 10);
    ASSERT_EQ(r.gun->EnemiesInRange().size(), 1u);
    EXPECT_EQ(r.gun->EnemiesInRange()[0].Get(), other);
}

TEST(PlayerGunTest, TheLastEnemyLeavingEndsTheRoutineAtItsNextTurnAndTheArmDrops) {
    GunRange r;
    r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    r.field.world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(PlayerGun::kArmLayer), 1) << "raised within 0.35 s";
    EXPECT_FLOAT_EQ(r.animator->aimWeight(), 1);
    EXPECT_TRUE(r.models[0]->gameObject().activeSelf());

    // Leaves 0.4 s after the entry: the routine's next turn is 0.5 s after the entry.
    r.character->transform().SetPosition({0, 0, 30});
    ASSERT_GE(r.WaitListed(0), 0);
    const double left = r.field.scene.time();
    EXPECT_TRUE(r.gun->IsShooting()) << "still waiting out its cooldown";
    ASSERT_GE(r.field.world.StepUntil([&] { return !r.gun->IsShooting(); }, 1), 0);
    EXPECT_LT(r.field.scene.time() - left, 0.5) << "ended at the turn after the leave";
    EXPECT_FALSE(r.models[0]->gameObject().activeSelf()) << "the gun is put away";
    EXPECT_FLOAT_EQ(r.animator->aimWeight(), 0);
    r.field.world.StepSeconds(0.2f);
    const float halfway = r.animator->GetLayerWeight(PlayerGun::kArmLayer);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    r.field.world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(PlayerGun::kArmLayer), 0) << "lowered within 0.35 s";
}

TEST(PlayerGunTest, TheGunShownIsTheDamageLevelsModel) {
    GunRange r;
    r.view->SetLevel(1);
    r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    EXPECT_FALSE(r.models[0]->gameObject().activeSelf());
    EXPECT_TRUE(r.models[1]->gameObject().activeSelf());
    // Bullets leave from that model's muzzle.
    ASSERT_GE(r.field.world.StepUntil([&] { return r.PlayerBulletsFlying() == 1; }, 1), 0);
    for (Bullet* b : r.field.AllBullets()) {
        if (!b->IsFlying()) continue;
        EXPECT_LT(Vec3::Distance(b->transform().position(), r.models[1]->MuzzleTransform().position()), 0.6f);
    }
}

TEST(PlayerGunTest, ADamageBoughtWhileShootingSwapsTheShownModelAndTheEndPutsItAway) {
    GunRange r;
    r.parameters->SetDamageUpgradeView(r.view);
    ResourceHandler::AddResource(ResourceType::Money, 1000, false);
    r.field.AddEnemy({3, 0, 0});
    ASSERT_GE(r.WaitListed(1), 0);
    r.field.world.StepSeconds(0.3f);
    ASSERT_TRUE(r.gun->IsShooting());
    ASSERT_TRUE(r.models[0]->gameObject().activeSelf());

    r.parameters->UpgradeDamage();  // bought at the station in mid-fire
    ASSERT_EQ(r.view->Current(), r.models[1]);
    EXPECT_FALSE(r.models[0]->gameObject().activeSelf()) << "the old model goes";
    EXPECT_TRUE(r.models[1]->gameObject().activeSelf()) << "the new one shows at once";

    r.character->transform().SetPosition({0, 0, 30});
    ASSERT_GE(r.field.world.StepUntil([&] { return !r.gun->IsShooting(); }, 2), 0);
    for (GunView* model : r.models) EXPECT_FALSE(model->gameObject().activeSelf()) << "none left in the hand";
}

TEST(DamageUpgradeViewTest, ALevelWithoutAModelKeepsTheCurrentOne) {
    TestWorld world;
    DamageUpgradeView* view = nullptr;
    std::vector<GunView*> models;
    world.scene().Build([&] {
        GameObject* root = world.Create("Player");
        for (int i = 0; i < 3; ++i)
            models.push_back(world.Create("Gun" + std::to_string(i), root)->AddComponent<GunView>());
        view = root->AddComponent<DamageUpgradeView>();
        view->SetGunViews(models);
    });
    EXPECT_EQ(view->Current(), models[0]) << "the first model until a level is set";
    struct Case {
        int level;
        int expected;  // index of the model current afterwards
    };
    for (Case c : {Case{2, 2}, Case{3, 2}, Case{-1, 2}, Case{1, 1}, Case{100, 1}, Case{0, 0}}) {
        view->SetLevel(c.level);
        EXPECT_EQ(view->Current(), models[static_cast<size_t>(c.expected)]) << "level " << c.level;
    }

    DamageUpgradeView* empty = nullptr;
    world.scene().Build([&] { empty = world.Create("Empty")->AddComponent<DamageUpgradeView>(); });
    empty->SetLevel(0);
    EXPECT_EQ(empty->Current(), nullptr);
}

}  // namespace
}  // namespace sf::test
