// The carried stack: its points, the follow factors by height, easing after each physics step,
// removal from the middle, the cannon and pack questions, and misuse of Peek.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/FollowingStack.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Runs a carried stack in a stepped test world: the fixture builds a carrier with a stack on it, a
// test adds items, and stepping the world lets the jumps finish and the follow passes run. Item
// positions are then compared with the stack's points. The curve handed to the stack often doubles
// as a probe, since it is called with a height whenever an item's follow factor is read. The
// handler here turns a failed assert into an exception, which the misuse test catches in place of
// ending the run.
[[noreturn]] void ThrowOnAssert(const AssertInfo& info) { throw std::logic_error(std::string(info.message)); }

/// Counts physics steps and, at each, how far the watched item is from its point (before the
/// stack's pass of that step: the pass runs after the step).
struct StepProbe : Component {
    void FixedUpdate() override {
        // The probe is added first and given its two pointers afterwards, so a step that comes
        // before both are set records nothing.
        if (item && point) distances.push_back((item->position() - point->position()).Length());
    }
    Transform* item = nullptr;
    Transform* point = nullptr;
    std::vector<float> distances;
};

class FollowingStackTest : public ::testing::Test {
protected:
    // The default curve is a constant 1, which puts an item exactly on its point in one pass.
    // Tests about easing pass a smaller factor.
    void Make(
        int maxCapacity, FollowingStack::Curve curve = [](float) { return 1.0f; }) {
        world.scene().Build([&] {
            carrier = world.Create("Carrier");
            stack = carrier->AddComponent<FollowingStack>();
            stack->SetStackItemSize(0.4f);
            stack->SetCurve(std::move(curve));
        });
        // Init lays out the points from the item size, so the size has to be set before this call.
        stack->Init(maxCapacity);
        world.Step();
    }
    // Items start 3 units to the side by default, so one that has landed can be told from one that
    // never moved.
    BulletPack* Pack(const std::string& name, Vec3 at = {3, 0, 0}) {
        auto* p = world.Create(name)->AddComponent<BulletPack>();
        p->transform().SetPosition(at);
        return p;
    }
    Cannon* MakeCannon(int level, const std::string& name) {
        auto* c = world.Create(name)->AddComponent<Cannon>();
        // Each level other than 1 gets the level 2 settings, so only 1 and 2 are useful arguments.
        c->Init(nullptr, level == 1 ? &level1 : &level2);
        return c;
    }
    static float Distance(const Transform& a, const Transform& b) { return (a.position() - b.position()).Length(); }

    TestWorld world;
    GameObject* carrier = nullptr;
    FollowingStack* stack = nullptr;
    CannonSettings level1{};
    CannonSettings level2 = [] {
        CannonSettings s;
        s.Level = 2;
        return s;
    }();
};

TEST_F(FollowingStackTest, InitBuildsNamedPointsAtTheirHeights) {
    Make(3);
    Transform& start = stack->StackStartPoint();
    ASSERT_EQ(start.childCount(), 3);
    // Point i sits at i times the item size of 0.4 that Make sets.
    const float heights[] = {0, 0.4f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        Transform& point = stack->StackPoint(i);
        EXPECT_EQ(point.gameObject().name(), "stackPoint" + std::to_string(i));
        EXPECT_EQ(point.parent(), &start);
        EXPECT_NEAR(point.localPosition().x, 0, 1e-6);
        EXPECT_NEAR(point.localPosition().y, heights[i], 1e-6);
        EXPECT_NEAR(point.localPosition().z, 0, 1e-6);
        EXPECT_EQ(point.localScale(), Vec3::One());
    }
}

// Builds the stack by hand because the start point must be set before Init, which Make calls
// itself. Point 1 then lies at y = 1 + 0.5 = 1.5 and takes its z of -0.5 from the base.
TEST_F(FollowingStackTest, TheStartPointCanBeAChildOfTheCarrier) {
    world.scene().Build([&] {
        carrier = world.Create("Carrier");
        GameObject* base = world.Create("StackBase", carrier);
        base->transform().SetLocalPosition({0, 1, -0.5f});
        stack = carrier->AddComponent<FollowingStack>();
        stack->SetStackItemSize(0.5f);
        stack->SetStackStartPoint(&base->transform());
    });
    stack->Init(2);
    EXPECT_EQ(stack->StackPoint(1).parent()->gameObject().name(), "StackBase");
    const Vec3 p = stack->StackPoint(1).position();
    EXPECT_NEAR(p.y, 1.5f, 1e-5);
    EXPECT_NEAR(p.z, -0.5f, 1e-5);
}

TEST_F(FollowingStackTest, FollowFactorsAreReadByHeight) {
    std::vector<float> reads;
    Make(4, [&reads](float at) {
        reads.push_back(at);
        return 1.0f;
    });
    stack->Add(Pack("a"));
    stack->Add(Pack("b"));
    stack->Add(Pack("c"));
    world.StepSeconds(0.7f);  // all three jumps are over
    // Drops what was read while the items were still landing, so that only passes over all three
    // remain.
    reads.clear();
    world.StepSeconds(0.5f);
    ASSERT_GE(reads.size(), 3u);
    // The loop below reads three entries at a time, so a partial pass at the end would take it
    // past the vector.
    ASSERT_EQ(reads.size() % 3, 0u) << "one pass reads each of the three items once";
    for (size_t i = 0; i < reads.size(); i += 3) {
        // The height is 1 - index / capacity: with a capacity of 4 this gives 1, 0.75 and 0.5.
        // Dividing by the three carried items would give 1, 0.67 and 0.33 instead.
        EXPECT_FLOAT_EQ(reads[i], 1.0f);
        EXPECT_FLOAT_EQ(reads[i + 1], 0.75f);
        EXPECT_FLOAT_EQ(reads[i + 2], 0.5f);
    }
}

TEST_F(FollowingStackTest, TheFollowStartsWhenTheFirstJumpCompletes) {
    std::vector<float> reads;
    Make(4, [&reads](float at) {
        reads.push_back(at);
        return 1.0f;
    });
    BulletPack* first = Pack("a");
    stack->Add(first);
    world.StepSeconds(0.25f);
    stack->Add(Pack("b"));
    EXPECT_FALSE(stack->IsFollowing());
    const float firstLanded = world.StepUntil([&] { return stack->IsFollowing(); }, 1);
    // A jump takes 0.5 s and the first began 0.25 s before the second, so 0.25 s of it is left
    // here.
    EXPECT_NEAR(firstLanded, 0.25f, 1.5f * TestWorld::kDt) << "0.5 s after the first Add";
    EXPECT_FALSE(reads.empty());
    // Exact equality holds because a factor of 1 snaps the item to its point.
    EXPECT_EQ(first->transform().position(), stack->StackPoint(0).position());
    // The second item lands 0.25 s into this wait, so the check falls after that landing.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(stack->IsFollowing()) << "restarted after the second jump and still running";
}

TEST_F(FollowingStackTest, AnItemTakenOffMidJumpStaysWhereItsNewOwnerPutsIt) {
    Make(4, [](float) { return 1.0f; });
    BulletPack* pack = Pack("a");
    stack->Add(pack);
    world.StepSeconds(0.2f);  // in the air, 0.3 s before it lands
    stack->Remove(0);         // as a deploy takes a cannon
    const Vec3 put{5, 0, 5};
    pack->transform().SetPosition(put);
    // Runs well past the 0.3 s the jump had left; a jump still alive would have overwritten the
    // position by then.
    world.StepSeconds(0.6f);
    EXPECT_EQ(pack->transform().position(), put) << "the jump ended with its place in the stack";
}

// Both stacks live in one world, 10 units apart along z, and are measured over the same steps.
// Each Make overwrites the fixture's stack and carrier, so every case keeps its own pointers.
TEST_F(FollowingStackTest, ACurveOfOneSnapsAndATenthClosesATenthPerStep) {
    struct Case {
        float factor;
        FollowingStack* stack = nullptr;
        GameObject* carrier = nullptr;
        StepProbe* probe = nullptr;
    };
    std::vector<Case> cases = {{1.0f}, {0.1f}};
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        const float f = c.factor;
        // Captures the factor by value, since the curve is still called after this loop iteration
        // has ended.
        Make(3, [f](float) { return f; });
        c.stack = stack;
        c.carrier = carrier;
        c.carrier->transform().SetPosition({0, 0, 10.0f * static_cast<float>(k)});
        BulletPack* item = Pack("item" + std::to_string(k), {3, 0, 10.0f * static_cast<float>(k)});
        c.stack->Add(item);
        c.probe = world.Create("Probe")->AddComponent<StepProbe>();
        c.probe->item = &item->transform();
        c.probe->point = &c.stack->StackPoint(0);
    }
    world.StepSeconds(0.6f);
    for (Case& c : cases) {
        ASSERT_LT(c.probe->distances.back(), 1e-3f);
        c.probe->distances.clear();
        c.carrier->transform().Translate({10, 0, 0});
    }
    world.StepSeconds(0.3f);
    for (Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const std::vector<float>& d = c.probe->distances;
        ASSERT_GE(d.size(), 10u);
        // The probe measures before the stack's pass of the same step, so the first entry is the
        // whole 10 unit gap.
        EXPECT_NEAR(d[0], 10, 1e-4);
        // Each pass leaves 1 - factor of the gap: 10, 9, 8.1 for a factor of 0.1, and 10, 0, 0 for
        // a factor of 1.
        for (size_t i = 1; i < d.size(); ++i)
            EXPECT_NEAR(d[i], d[i - 1] * (1 - c.factor), 1e-4f + 1e-4f * d[i - 1]) << "step " << i;
    }
}

TEST_F(FollowingStackTest, RemovingTheMiddleLetsTheTopEaseDownToPointOne) {
    Make(3, [](float) { return 0.3f; });
    BulletPack* bottom = Pack("bottom");
    BulletPack* middle = Pack("middle");
    BulletPack* top = Pack("top");
    stack->Add(bottom);
    stack->Add(middle);
    stack->Add(top);
    world.StepSeconds(0.7f);
    ASSERT_LT(Distance(top->transform(), stack->StackPoint(2)), 1e-4f);

    stack->Remove(1);
    middle->transform().SetPosition({-4, 0, 0});  // its new owner moved it away
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_EQ(stack->Peek(1), top);
    world.Step();
    // The top item starts 0.4 above point 1, and one pass at 0.3 leaves 0.28, inside both bounds.
    // No pass would leave 0.4 and two would leave 0.196, and either would fail.
    const float afterOne = Distance(top->transform(), stack->StackPoint(1));
    EXPECT_GT(afterOne, 0.2f) << "eases, does not snap";
    EXPECT_LT(afterOne, 0.4f - 1e-3f);
    world.StepSeconds(1);
    EXPECT_LT(Distance(top->transform(), stack->StackPoint(1)), 1e-3f);
    EXPECT_LT(Distance(bottom->transform(), stack->StackPoint(0)), 1e-4f);
    EXPECT_EQ(middle->transform().position(), (Vec3{-4, 0, 0})) << "a removed item is no longer moved";
}

TEST_F(FollowingStackTest, TheFollowEndsWhenTheStackIsEmpty) {
    Make(2);
    stack->Add(Pack("a"));
    world.StepSeconds(0.6f);
    ASSERT_TRUE(stack->IsFollowing());
    stack->Remove(0);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(stack->IsFollowing());
}

TEST_F(FollowingStackTest, KindQuestionsAndTheHighestCannonOfALevel) {
    Make(5);
    Cannon* low = MakeCannon(1, "low");
    BulletPack* pack = Pack("pack");
    Cannon* high = MakeCannon(1, "high");
    Cannon* other = MakeCannon(2, "other");
    EXPECT_FALSE(stack->ContainCannons());
    EXPECT_FALSE(stack->ContainBulletPacks());
    stack->Add(low);
    stack->Add(pack);
    stack->Add(high);
    EXPECT_TRUE(stack->ContainCannons());
    EXPECT_TRUE(stack->ContainBulletPacks());
    EXPECT_TRUE(stack->ContainCannonsLvl(1));
    EXPECT_FALSE(stack->ContainCannonsLvl(2));
    EXPECT_EQ(&stack->GetMaxElementTransform(), &high->transform());

    // Starts out non-null to show that a failed removal clears it. The level 2 cannon exists in
    // the world but was never added, so it does not count.
    Resource* out = other;
    EXPECT_FALSE(stack->TryRemoveCannonLvl(out, 2));
    EXPECT_EQ(out, nullptr);
    // The stack is low, pack, high, so the search has to take index 2 and leave the two below in
    // their order.
    ASSERT_TRUE(stack->TryRemoveCannonLvl(out, 1));
    EXPECT_EQ(out, high) << "searched from the top";
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_EQ(stack->Peek(0), low);
    EXPECT_EQ(stack->Peek(1), pack);
    ASSERT_TRUE(stack->TryRemoveCannonLvl(out, 1));
    EXPECT_EQ(out, low);
    EXPECT_FALSE(stack->ContainCannons());
}

TEST_F(FollowingStackTest, AnItemDestroyedWhileCarriedMatchesNothing) {
    Make(3);
    Cannon* cannon = MakeCannon(1, "cannon");
    stack->Add(cannon);
    stack->Add(Pack("pack"));
    world.StepSeconds(0.6f);
    world.scene().Destroy(&cannon->gameObject());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(stack->ContainCannons());
    // The slot of the destroyed item stays and reads as null; the pack does not slide down into
    // it. Code that walks the stack has to expect null entries.
    EXPECT_EQ(stack->Peek(0), nullptr);
    EXPECT_TRUE(stack->ContainBulletPacks());
}

TEST_F(FollowingStackTest, PeekOutsideTheStackFailsWithItsMessage) {
    Make(3);
    stack->Add(Pack("a"));
    AssertHandler previous = SetAssertHandler(&ThrowOnAssert);
    // With one item carried these are 1, 4 and -1: just past the end, far past it and negative.
    for (int index : {stack->Count(), stack->Count() + 3, -1}) {
        try {
            stack->Peek(index);
            ADD_FAILURE() << "Peek(" << index << ") did not fail";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "No such index in collection");
        }
    }
    // Restored by hand before the last Peek, which must succeed under the ordinary handler.
    SetAssertHandler(previous);
    EXPECT_NE(stack->Peek(0), nullptr);
}

TEST_F(FollowingStackTest, AFullStackFollowingItsCarrierAllocatesNothing) {
    // The factor falls with height: the bottom item follows at 0.7 and the fourth, read at 0.25,
    // at 0.325.
    Make(4, [](float at) { return 0.2f + 0.5f * at; });
    for (int i = 0; i < 4; ++i) stack->Add(Pack("p" + std::to_string(i)));
    world.StepSeconds(1);
    ASSERT_TRUE(stack->IsFollowing());
    // Opened only after a second of running, so adding the items and their jumps are not counted.
    test::AllocationScope allocations;
    for (int i = 0; i < 120; ++i) {
        carrier->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        world.Step();
    }
    EXPECT_EQ(allocations.Count(), 0);
    // The carrier ends at x = 5.95, and even the slowest item, at the top, must have passed 1.
    // This rules out a stack that allocates nothing because it does nothing.
    EXPECT_GT(stack->Peek(3)->transform().position().x, 1) << "the column did follow";
}

}  // namespace
}  // namespace sf
