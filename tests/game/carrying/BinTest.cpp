// The bin: takes every item from the top down, throws each in with the lid opening and
// closing, removes it after landing and pays its price back; a stack of cannons alone is
// never handed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CarryingFixture.h"
#include "engine/anim/Animator.h"
#include "game/carrying/Bin.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"

namespace sf {
namespace {

using carrying_test::CarryingFixture;

// Runs the bin against a hand-built courier, with a lid animator, a coin pool and separate targets
// for thrown items and for money. Most tests fill the stack, report the contact through Enter and
// let the courier's own timing make the throws; the last calls the bin directly. Results are read
// from the fixture's drop counters, the lid's state and the coins found in the scene. SetUp has to
// make the courier first, because stack and courier exist only after MakeCourier.
class BinTest : public ::testing::Test, public CarryingFixture {
protected:
    void SetUp() override {
        MakeCourier(true);
        world.scene().Build([&] {
            pool = world.Create("MoneyPool")->AddComponent<MoneyPool>();
            pool->SetTemplate(CoinTemplate::Make());
            // The first test has three coins out at once, more than this number, so refunds must
            // not stop at it.
            pool->SetAmountInPool(2);
        });
        bin = MakeStation<Bin>("Bin");
        GameObject* binObject = &bin->gameObject();
        lid = binObject->AddComponent<Animator>();
        lid->AddState("trashcan", 0, 0.5f);
        lid->AddState("trashcan_Open1", 0, 0.5f);
        // A child of the bin, which stands at height 0, so a landed item is expected at world
        // height 0.5.
        throwTarget = &world.Create("Inside", binObject)->transform();
        throwTarget->SetLocalPosition({0, 0.5f, 0});
        moneyTarget = &world.Create("MoneyTarget")->transform();
        moneyTarget->SetPosition({100, 0, 4});
        bin->SetAnimator(lid);
        bin->SetMoneyPool(pool);
        bin->SetResourceTarget(throwTarget);
        bin->SetMoneyTarget(moneyTarget);
        world.Step();
    }
    // Sorted because the scene search promises no order here: throws paying 3, 20, 3 read as 3, 3,
    // 20. Coins waiting in the pool must not appear, as the tests expect an empty list before any
    // payment.
    std::vector<int> Refunds() {
        std::vector<int> amounts;
        for (Money* m : world.scene().FindObjectsOfType<Money>()) amounts.push_back(m->Amount());
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    }

    MoneyPool* pool = nullptr;
    Bin* bin = nullptr;
    Animator* lid = nullptr;
    Transform* throwTarget = nullptr;
    Transform* moneyTarget = nullptr;
};

TEST_F(BinTest, TakesEverythingTopDownAndPaysEachBack) {
    Ref<Resource> bottom = Pack("bottom");
    Ref<Resource> cannon = MakeCannon(1, "cannon");
    Ref<Resource> top = Pack("top");
    for (Resource* r : {bottom.Get(), cannon.Get(), top.Get()}) stack->Add(r);
    world.StepSeconds(0.6f);
    struct Left {
        int count;
        bool cannon;
    };
    std::vector<Left> afterEach;
    // Records the stack from inside the drop event, so it also shows that the item has already
    // left the stack when listeners run.
    courier->OnDropResource.Add(&afterEach, [&] { afterEach.push_back({stack->Count(), stack->ContainCannons()}); });

    Enter(bin);
    // Stops on the frame of the first throw, and the waits below count from it: at 0.35 s the pack
    // is shrinking, at 0.75 s it has landed and the second throw is made, at 1.25 s it is gone.
    world.StepUntil([&] { return dropped == 1; }, 1);
    EXPECT_EQ(lid->currentStateName(), "trashcan_Open1");
    EXPECT_EQ(Refunds(), (std::vector<int>{3}));
    world.StepSeconds(0.35f);
    EXPECT_LT(top->transform().localScale().x, 0.9f) << "shrinking";
    world.StepSeconds(0.4f);
    EXPECT_EQ(dropped, 2) << "the next throw (0.7 s later) has opened the lid again";
    EXPECT_NEAR(top->transform().position().y, 0.5f, 1e-3) << "landed at the target inside";
    EXPECT_TRUE(top) << "removed only 0.5 s after landing";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(top);

    world.StepUntil([&] { return droppedAll > 0; }, 3);
    ASSERT_EQ(afterEach.size(), 3u);
    EXPECT_EQ(afterEach[0].count, 2);
    EXPECT_TRUE(afterEach[0].cannon) << "the top pack went first";
    EXPECT_EQ(afterEach[1].count, 1);
    EXPECT_FALSE(afterEach[1].cannon) << "then the cannon";
    EXPECT_EQ(afterEach[2].count, 0);
    EXPECT_EQ(droppedAll, 1);
    EXPECT_EQ(Refunds(), (std::vector<int>{3, 3, 20}));
    world.StepSeconds(1.5f);
    EXPECT_FALSE(bottom);
    EXPECT_FALSE(cannon);
    for (Money* m : world.scene().FindObjectsOfType<Money>()) {
        const Vec3 p = m->transform().position();
        // Distance on the ground plane only, from the money target at x 100, z 4; height is left
        // out.
        EXPECT_LE(std::hypot(p.x - 100, p.z - 4), 1.3f + 1e-3f) << "landed around the money target";
    }
    // Leaving with an already empty stack must not report the all-dropped event a second time.
    Leave(bin);
    EXPECT_EQ(droppedAll, 1);
}

// Walking through the bin's volume on the way elsewhere keeps the stack; the first throw comes
// only after the courier has stood still for the bin's time, and a step during the ring's fill
// starts it again.
TEST_F(BinTest, TakesOnlyFromACourierThatStandsStill) {
    Ref<Resource> pack = Pack("pack");
    stack->Add(pack.Get());
    world.StepSeconds(0.6f);
    Transform& body = courier->transform();
    // Moves the courier frame by frame at 60 frames a second; a speed of 0 stands still while time
    // runs on. Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames.
    auto walk = [&](float seconds, float speed) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            body.SetPosition(body.position() + Vec3{speed / 60, 0, 0});
            world.Step();
        }
    };
    // The walk covers 6 units but no exit is reported, so only the stand-still rule can hold the
    // throws back.
    Enter(bin);
    walk(3, 2);  // a slow walk, well over the stand-still time
    EXPECT_EQ(dropped, 0) << "a courier passing by keeps its stack";
    walk(Bin::kStandStillTime * 0.8f, 0);
    walk(0.1f, 2);  // one step on before the ring is full: it starts over
    walk(Bin::kStandStillTime * 0.8f, 0);
    EXPECT_EQ(dropped, 0) << "the ring was emptied by the step";
    // The two earlier stands add up to 1.6 times the needed time without a throw. This one extends
    // the second from 0.8 to 1.1 times, unbroken, so the throw comes now.
    walk(Bin::kStandStillTime * 0.3f, 0);
    EXPECT_EQ(dropped, 1) << "a full stand-still throws the first item";
    EXPECT_EQ(Refunds(), (std::vector<int>{3}));
    Leave(bin);
}

TEST_F(BinTest, AStackOfCannonsAloneIsNotHandedOver) {
    Ref<Resource> a = MakeCannon(1, "a");
    Ref<Resource> b = MakeCannon(2, "b");
    stack->Add(a.Get());
    stack->Add(b.Get());
    world.StepSeconds(0.6f);
    Enter(bin);
    // Long enough for several throws. The first test's cannon did go in, because a pack was still
    // on the stack with it.
    world.StepSeconds(3);
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_TRUE(a && b);
    EXPECT_EQ(lid->currentStateName(), "trashcan");
    EXPECT_TRUE(Refunds().empty());
    Leave(bin);
    EXPECT_EQ(droppedAll, 0);
    EXPECT_EQ(dropped, 0);
}

TEST_F(BinTest, ASecondThrowReopensTheLid) {
    Ref<Resource> first = Pack("first");
    Ref<Resource> second = MakeCannon(1, "second");
    // Called without courier or stack, so the test itself sets the time between throws.
    ASSERT_TRUE(bin->TryTransferToMe(first.Get()));
    // Longer than the 0.5 s lid states, so the lid has closed again before the second throw.
    world.StepSeconds(0.8f);
    EXPECT_EQ(lid->currentStateName(), "trashcan");
    ASSERT_TRUE(bin->TryTransferToMe(second.Get()));
    EXPECT_EQ(lid->currentStateName(), "trashcan_Open1");
    world.StepSeconds(0.8f);
    EXPECT_EQ(lid->currentStateName(), "trashcan");
    EXPECT_EQ(Refunds(), (std::vector<int>{3, 20}));
}

}  // namespace
}  // namespace sf
