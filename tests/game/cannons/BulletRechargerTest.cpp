// The recharger on a cannon: refuses empty entries and anything but packs, flies a pack into
// the cannon in 0.7 s, adds its bullets only on landing (also none, also beyond the full load),
// puffs and removes the pack 0.5 s later; a courier's stack of packs and a cannon unloads
// through it, and the cannon's bubble turns back to its normal look.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/fx/ParticleEffect.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletRecharger.h"
#include "tests/game/cannons/BubbleKit.h"
#include "tests/game/carrying/CarryingFixture.h"

namespace sf {
namespace {

using bubble_test::BubbleParts;
using bubble_test::BubbleWorld;

// The recharger is a child of the cannon at (10, 0, 0), raised by one unit, so packs are expected
// to land at (10, 1, 0). Tests act through TryTransferToMe, step the world, and then read the
// cannon, the pack and the logged counts.
class BulletRechargerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cannon = w.MakeCannon({10, 0, 0});
        w.world.scene().Build([&] {
            GameObject* obj = w.world.Create("Recharger", &cannon->gameObject());
            obj->transform().SetLocalPosition({0, 1, 0});
            puff = w.world.Create("Puff", obj)->AddComponent<ParticleEffect>();
            puff->duration = 0.3f;
            recharger = obj->AddComponent<BulletRecharger>();
            recharger->SetCannon(cannon);
            recharger->SetPuff(puff);
        });
        // Subscribed after the cannon is made, so the log holds only what a test causes. Each
        // entry is the new total, not the amount added: a pack of 5 on 10 bullets logs 15.
        cannon->OnBulletAmountChanged.Add(this, [this](int n) { counts.push_back(n); });
    }

    // The default start is level with the landing point, so any height gained on the way comes
    // from the arc.
    BulletPack* Pack(int amount, Vec3 at = {0, 1, 0}) {
        // Each settings object is allocated on its own, so the raw pointers given to the pack stay
        // valid when the vector grows.
        settings.push_back(std::make_unique<BulletPackSettings>());
        settings.back()->Amount = amount;
        BulletPack* pack = nullptr;
        w.world.scene().Build([&] {
            pack = w.world.Create("Pack")->AddComponent<BulletPack>();
            pack->transform().SetPosition(at);
        });
        pack->Init(settings.back().get());
        pack->SetResourceSettings(settings.back().get());
        return pack;
    }

    TestWorld& world() { return w.world; }

    BubbleWorld w;
    Cannon* cannon = nullptr;
    BulletRecharger* recharger = nullptr;
    ParticleEffect* puff = nullptr;
    std::vector<std::unique_ptr<BulletPackSettings>> settings;
    std::vector<int> counts;
};

TEST_F(BulletRechargerTest, NothingButABulletPackIsTaken) {
    EXPECT_FALSE(recharger->TryTransferToMe(nullptr));
    Cannon* boxed = w.MakeCannon({3, 0, 0}, nullptr, "Boxed");
    EXPECT_FALSE(recharger->TryTransferToMe(boxed));
    // Longer than a whole delivery (0.7 s of flight plus 0.5 s until removal), so a cannon taken
    // by mistake would have moved or shrunk by now.
    w.world.StepSeconds(1.5f);
    EXPECT_EQ(boxed->transform().position(), (Vec3{3, 0, 0}));
    EXPECT_EQ(boxed->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(cannon->CurrentBulletsCount(), 10);
    EXPECT_TRUE(counts.empty());
    EXPECT_FALSE(puff->IsEmitting());
}

TEST_F(BulletRechargerTest, APackFliesInForSevenTenthsAndCountsOnlyWhenItLands) {
    BulletPack* pack = Pack(5);
    // The raw pack pointer must not be used once the object is removed; this reference can still
    // be asked whether it exists.
    Ref<GameObject> packObj(&pack->gameObject());
    ASSERT_TRUE(recharger->TryTransferToMe(pack));

    world().StepSeconds(0.35f);
    EXPECT_EQ(cannon->CurrentBulletsCount(), 10);     // still in flight
    EXPECT_GT(pack->transform().position().y, 1.5f);  // arcing over
    EXPECT_LT(pack->transform().localScale().x, 1);

    // StepUntil gives the seconds stepped, or a negative number on a timeout, which would put the
    // sum below 0.35 and fail the next check.
    const float landed = 0.35f + world().StepUntil([&] { return !counts.empty(); }, 2);
    EXPECT_NEAR(landed, 0.7f, 2 * TestWorld::kDt);
    EXPECT_EQ(counts, (std::vector<int>{15}));
    EXPECT_EQ(cannon->CurrentBulletsCount(), 15);  // no upper limit at a full cannon
    EXPECT_LT((pack->transform().position() - Vec3{10, 1, 0}).Length(), 1e-3f);
    EXPECT_NEAR(pack->transform().localScale().x, 0, 1e-3);
    EXPECT_TRUE(puff->IsEmitting());

    // These steps bracket the removal, due about 1.2 s after the transfer: the pack still exists
    // at about 1.1 s and is gone at about 1.3 s.
    world().StepSeconds(0.4f);
    EXPECT_TRUE(packObj.IsValid());
    world().StepSeconds(0.2f);
    EXPECT_FALSE(packObj.IsValid());  // removed half a second after landing
}

TEST_F(BulletRechargerTest, APackOfNothingIsTakenAndDisposedOf) {
    BulletPack* pack = Pack(0);
    Ref<GameObject> packObj(&pack->gameObject());
    ASSERT_TRUE(recharger->TryTransferToMe(pack));
    world().StepSeconds(1.5f);
    // Landing notifies once even when nothing is added, with the total unchanged at 10.
    EXPECT_EQ(counts, (std::vector<int>{10}));
    EXPECT_EQ(cannon->CurrentBulletsCount(), 10);
    EXPECT_FALSE(packObj.IsValid());
}

TEST_F(BulletRechargerTest, AFivePackTurnsALowBubbleBackToTheNormalLookShowingSix) {
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    // Takes the count from 10 to 1, low enough for the bubble to ask for the screen edge.
    cannon->AddBullets(-9);
    ASSERT_TRUE(p.bubble->ShowOnScreenEdge());
    ASSERT_EQ(p.count->text(), "1");

    ASSERT_TRUE(recharger->TryTransferToMe(Pack(5)));
    world().StepSeconds(1);
    EXPECT_EQ(p.count->text(), "6");
    EXPECT_FALSE(p.bubble->ShowOnScreenEdge());
    EXPECT_TRUE(p.icon->enabled());
    EXPECT_FALSE(p.lowIcon->enabled());
    EXPECT_FALSE(p.background->enabled());
}

TEST(BulletRechargerCourierTest, ACourierUnloadsItsPacksAndKeepsTheCannon) {
    carrying_test::CarryingFixture f;
    carrying_test::TestCourier* courier = f.MakeCourier(true);
    BulletRecharger* recharger = f.MakeStation<BulletRecharger>("Recharger");
    Cannon* target = f.MakeCannon(1, "Deployed", {100, 0, 0});
    recharger->SetCannon(target);
    const int before = target->CurrentBulletsCount();

    // Bottom to top: pack, cannon, pack.
    f.stack->Add(f.Pack("bottom"));
    // The cannon lies between the packs, so the bottom one gets out only if a refused item does
    // not block those beneath it.
    Cannon* carried = f.MakeCannon(1, "Carried");
    f.stack->Add(carried);
    f.stack->Add(f.Pack("top"));
    f.world.StepSeconds(1);

    f.Enter(recharger);
    f.world.StepSeconds(4);
    EXPECT_EQ(f.stack->Count(), 1);
    EXPECT_EQ(f.stack->Peek(0), carried);
    EXPECT_EQ(f.dropped, 2);
    // Measured against the count read beforehand, so the check does not depend on the fixture's
    // starting load.
    EXPECT_EQ(target->CurrentBulletsCount(), before + 2 * f.packSettings.Amount);
    EXPECT_TRUE(courier->IsReceiving());  // offering the cannon, refused, until it leaves
    f.Leave(recharger);
    EXPECT_FALSE(courier->IsReceiving());
}

}  // namespace
}  // namespace sf
