// The courier: the pace of taking from a source, the order of offers to a receiver that refuses
// some items, the timer ring, when the empty stack is reported, and a stack that shrinks while
// the ring fills.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CarryingFixture.h"
#include "engine/ui/Image.h"
#include "game/services/Trace.h"
#include "support/AllocationCounter.h"

namespace sf {
namespace {

using carrying_test::CarryingFixture;
using carrying_test::FakeRecharger;
using carrying_test::FakeSource;

// Drives a courier between fake stations and checks what it takes, what it offers and when. A test
// calls Enter and Leave on a station directly, or walks a courier with a body into one, then steps
// the world while the collecting or receiving routine runs. The fakes record the asks and offers
// they get, and the fixture counts items taken, items dropped and reports of an empty stack.
// Expected times are built from the fixture's delays, with a frame or two of tolerance because
// events fall on whole steps.
constexpr float kFrame = TestWorld::kDt;
// The first offer comes after kBeforeReceive alone and later ones one kAttempt apart, so offers
// fall at 0.5, 1.2, 1.9 s and so on.
constexpr float kAttempt = CarryingFixture::kBeforeReceive + CarryingFixture::kBetween;  // 0.7 s per offer

class ResourceCourierTest : public ::testing::Test, public CarryingFixture {
protected:
    float Now() const { return static_cast<float>(Time::time()); }
    /// Puts items on the stack bottom first and lets them land.
    void Carry(std::initializer_list<Resource*> items) {
        for (Resource* r : items) stack->Add(r);
        // All items are added at the same moment, so one wait a little longer than the 0.5 s jump
        // covers them all.
        world.StepSeconds(0.6f);
    }
};

TEST_F(ResourceCourierTest, TakesAfterTheFirstDelayThenAtAStepUpToCapacityAndKeepsPolling) {
    // The body lets a real trigger contact start the collecting; the other tests call Enter and
    // need none.
    MakeCourier(true, 3, 5, /*body*/ true);
    FakeSource* source = MakeStation<FakeSource>("Machine", {10, 0, 0});
    for (int i = 0; i < 5; ++i) source->items.push_back(Pack("pack" + std::to_string(i), {10, 0, 2}));
    std::vector<float> takes;
    courier->OnTakeResource.Add(&takes, [&] { takes.push_back(Now()); });

    courier->transform().SetPosition({10, 0, 0});  // walks into the machine's volume
    world.StepUntil([&] { return courier->enteredAt >= 0; }, 1);
    ASSERT_GE(courier->enteredAt, 0) << "the trigger contact reached the courier";
    world.StepSeconds(2);

    ASSERT_EQ(takes.size(), 3u) << "stops at capacity";
    // The first take waits 0.5 s and each later one 0.2 s more.
    const float expected[] = {0.5f, 0.7f, 0.9f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(takes[i] - courier->enteredAt, expected[i], 1.5f * kFrame) << i;
    // Two seconds hold far more than three ticks, so the capacity check must come before the
    // source is asked.
    EXPECT_EQ(source->asks, 3) << "a full courier does not ask";
    EXPECT_TRUE(source->askedByPlayer);
    EXPECT_EQ(stack->Count(), 3);
    EXPECT_EQ(stack->Peek(0)->gameObject().name(), "pack4") << "the source's newest comes first";
    EXPECT_TRUE(courier->StackIsFull());
    EXPECT_TRUE(courier->IsCollecting()) << "still polling while full";

    stack->Remove(0);  // room again (as after a deploy)
    const float before = Now();
    world.StepUntil([&] { return takes.size() == 4; }, 1);
    ASSERT_EQ(takes.size(), 4u);
    // Polling never stopped, so the new room is used within one 0.2 s step, without the longer
    // first delay.
    EXPECT_LE(takes[3] - before, CarryingFixture::kBetween + 1.5f * kFrame);

    courier->transform().SetPosition({30, 0, 0});  // walks out
    world.StepSeconds(0.2f);
    EXPECT_FALSE(courier->IsCollecting());
    // Makes room again after the courier has left, so a routine still running would show up as a
    // fifth take.
    stack->Remove(0);
    world.StepSeconds(1);
    EXPECT_EQ(takes.size(), 4u);
    EXPECT_EQ(taken, 4);
}

TEST_F(ResourceCourierTest, AnEmptySourceIsAskedEveryTickAndANewItemIsTakenAtTheNext) {
    MakeCourier(false);
    FakeSource* source = MakeStation<FakeSource>("Machine");
    Enter(source);
    // The ticks fall at 0.5, 0.7, 0.9 and 1.1 s. Stopping at 1.2 s keeps the count of four clear
    // of a tick on either side.
    world.StepSeconds(0.5f + 3 * 0.2f + 0.1f);
    EXPECT_EQ(source->asks, 4);
    EXPECT_FALSE(source->askedByPlayer) << "an assistant says so";
    EXPECT_EQ(taken, 0);
    source->items.push_back(Pack());
    world.StepSeconds(0.2f);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(ResourceCourierTest, EnteringAnotherSourceStartsOverThere) {
    MakeCourier(false);
    FakeSource* first = MakeStation<FakeSource>("First");
    FakeSource* second = MakeStation<FakeSource>("Second", {-100, 0, 0});
    first->items.push_back(Pack("a"));
    second->items.push_back(Pack("b"));
    Enter(first);
    world.StepSeconds(0.3f);
    Enter(second);
    // This is 0.7 s after the first Enter, when that source's delay would be over, but only 0.4 s
    // after the second. The further 0.15 s passes the 0.5 s mark there.
    world.StepSeconds(0.4f);
    EXPECT_EQ(taken, 0) << "the delay before the first take counts again";
    world.StepSeconds(0.15f);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(first->asks, 0);
    EXPECT_EQ(second->asks, 1);
}

TEST_F(ResourceCourierTest, OffersTopDownSkippingRefusedItemsAndWrapsToTheTop) {
    MakeCourier(true);
    GameObject* ringBase = world.Create("RingBase", &courier->gameObject());
    Image* ring = world.Create("Ring", ringBase)->AddComponent<Image>();
    // Hidden to begin with, so that seeing it active later proves the courier showed it.
    ringBase->SetActive(false);
    courier->SetWaitCircleBase(ringBase);
    courier->SetFillWaitCircle(ring);
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
    BulletPack* bottom = Pack("bottom");
    Cannon* cannon = MakeCannon(1, "cannon");
    BulletPack* top = Pack("top");
    Carry({bottom, cannon, top});

    Enter(recharger);
    const float entered = Now();
    world.StepSeconds(0.25f);
    EXPECT_TRUE(ringBase->activeSelf()) << "the ring shows while it fills";
    // 0.25 s is half of the 0.5 s before an offer, hence a half full ring.
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.05f);
    world.StepUntil([&] { return recharger->offers.size() == 1; }, 1);
    EXPECT_FALSE(ringBase->activeSelf()) << "hidden between attempts";
    EXPECT_EQ(dropped, 1);

    world.StepUntil([&] { return recharger->offers.size() == 6; }, 5);
    // The index moves down past the refused cannon to the bottom item. Once that is handed over
    // only the cannon is left, so each following attempt wraps to the top and offers it again.
    const std::vector<Resource*> expected = {top, cannon, bottom, cannon, cannon, cannon};
    EXPECT_EQ(recharger->offers, expected);
    for (size_t i = 0; i < recharger->offerTimes.size(); ++i)
        EXPECT_NEAR(recharger->offerTimes[i] - entered, kBeforeReceive + kAttempt * static_cast<float>(i), 2 * kFrame)
            << "offer " << i;
    ASSERT_EQ(stack->Count(), 1);
    EXPECT_EQ(stack->Peek(0), cannon);
    EXPECT_EQ(dropped, 2);

    // Covers the pause after the sixth offer, so the next ring has just begun.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(ringBase->activeSelf()) << "the ring keeps filling for the refused cannon";
    Leave(recharger);
    // No step runs after Leave, so the ring has to be hidden by the leaving itself.
    EXPECT_FALSE(ringBase->activeSelf());
    EXPECT_FALSE(courier->IsReceiving());
    // Longer than two attempts, so a routine that outlived Leave would have made another offer.
    world.StepSeconds(1.5f);
    EXPECT_EQ(recharger->offers.size(), 6u);
    EXPECT_EQ(droppedAll, 0) << "left with an item on the stack";
}

TEST_F(ResourceCourierTest, AnAssistantKeepsTheTimingWithoutARing) {
    MakeCourier(false);
    GameObject* ringBase = world.Create("RingBase", &courier->gameObject());
    Image* ring = world.Create("Ring", ringBase)->AddComponent<Image>();
    // An odd starting value that a courier filling the ring would overwrite.
    ring->SetFillAmount(0.3f);
    ringBase->SetActive(false);
    courier->SetWaitCircleBase(ringBase);
    courier->SetFillWaitCircle(ring);
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
    Carry({Pack("a"), Pack("b")});
    Enter(recharger);
    const float entered = Now();
    bool shown = false;
    world.StepUntil(
        [&] {
            // Looks at the ring on every step, since a check at the end would miss one that was
            // shown and hidden again.
            shown = shown || ringBase->activeSelf();
            return droppedAll > 0;
        },
        3);
    EXPECT_FALSE(shown);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.3f);
    ASSERT_EQ(recharger->offerTimes.size(), 2u);
    EXPECT_NEAR(recharger->offerTimes[1] - entered, kBeforeReceive + kAttempt, 2 * kFrame);
}

TEST_F(ResourceCourierTest, TheEmptyStackIsReportedOnlyWhereItShouldBe) {
    struct Case {
        const char* name;
        bool packs;
        bool cannon;
        int offers;
        int onLeave;  ///< OnDropAllResources raised by leaving
    };
    const Case cases[] = {
        {"empty stack: once, on leaving", false, false, 0, 1},
        {"cannons only: nothing", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case finds no courier yet. Later ones destroy the old courier and step once
        // before the counters are reset, so nothing it does is counted in the new case.
        if (courier) world.scene().Destroy(&courier->gameObject());
        world.Step();
        taken = dropped = droppedAll = 0;
        MakeCourier(true);
        FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
        if (c.packs) Carry({Pack()});
        if (c.cannon) Carry({MakeCannon(), MakeCannon()});
        Enter(recharger);
        world.StepSeconds(2);
        EXPECT_EQ(static_cast<int>(recharger->offers.size()), c.offers);
        EXPECT_EQ(droppedAll, 0) << "nothing while inside";
        Leave(recharger);
        EXPECT_EQ(droppedAll, c.onLeave);
        // Catches a late report from a routine that leaving should have ended.
        world.StepSeconds(0.5f);
        EXPECT_EQ(droppedAll, c.onLeave);
    }
}

TEST_F(ResourceCourierTest, ARoutineThatEmptiesTheStackReportsAtItsEndAndLeavingAddsNothing) {
    MakeCourier(true);
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
    Carry({Pack("a"), Pack("b")});
    Enter(recharger);
    // The two packs go at 0.5 and 1.2 s, and the report follows at about 1.4 s.
    world.StepUntil([&] { return recharger->offers.size() == 2; }, 3);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(droppedAll, 0) << "raised after the pause that follows the last hand-over";
    const float last = Now();
    world.StepUntil([&] { return droppedAll > 0; }, 1);
    EXPECT_NEAR(Now() - last, kBetween, 1.5f * kFrame);
    EXPECT_EQ(droppedAll, 1);
    EXPECT_FALSE(courier->IsReceiving());
    Leave(recharger);
    EXPECT_EQ(droppedAll, 1);
}

TEST_F(ResourceCourierTest, AStackThatShrinksDuringTheRingIsOfferedOnlyWhatItHolds) {
    MakeCourier(true);
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
    BulletPack* pack = Pack("pack");
    Carry({MakeCannon(1, "low"), pack, MakeCannon(1, "high")});
    Enter(recharger);
    world.StepUntil([&] { return recharger->offers.size() == 1; }, 1);  // the top cannon, refused
    // The first offer came at 0.5 s and the pause ended at 0.7 s, so this point, 0.9 s, is inside
    // the ring that ends at 1.2 s.
    world.StepSeconds(0.4f);  // inside the next ring, which would offer index 1
    Resource* deployed = nullptr;
    ASSERT_TRUE(stack->TryRemoveCannonLvl(deployed, 1));
    // The first call takes the cannon at index 2 and this one the cannon at index 0. The pack
    // drops to index 0, and the pending index 1 no longer exists.
    ASSERT_TRUE(stack->TryRemoveCannonLvl(deployed, 1));
    ASSERT_EQ(stack->Count(), 1);
    world.StepUntil([&] { return recharger->offers.size() == 2; }, 1);
    ASSERT_EQ(recharger->offers.size(), 2u);
    EXPECT_EQ(recharger->offers[1], pack) << "the offer wrapped to the top of what is left";
    world.StepSeconds(0.5f);
    EXPECT_EQ(droppedAll, 1);
    EXPECT_FALSE(courier->IsReceiving());
}

TEST_F(ResourceCourierTest, AStackEmptiedDuringTheRingEndsTheRoutine) {
    MakeCourier(true);
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger");
    Carry({Pack("a"), MakeCannon()});
    Enter(recharger);
    world.StepSeconds(0.2f);
    // Removes the upper item first, so index 0 is still valid for the second call.
    stack->Remove(1);
    stack->Remove(0);
    world.StepSeconds(1.5f);
    EXPECT_TRUE(recharger->offers.empty());
    // With nothing left to offer when the ring ends, the routine reports the empty stack itself,
    // and Leave must not report it again.
    EXPECT_EQ(droppedAll, 1);
    EXPECT_FALSE(courier->IsReceiving());
    Leave(recharger);
    EXPECT_EQ(droppedAll, 1);
}

TEST_F(ResourceCourierTest, TakesAndHandOversAreTraced) {
    // The process id keeps test processes running side by side from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("carry-trace-" + std::to_string(::getpid()) + ".jsonl");
    MakeCourier(true);
    FakeSource* source = MakeStation<FakeSource>("Machine");
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger", {-100, 0, 0});
    source->items.push_back(Pack("pack7"));
    source->items.back()->SetTraceId(7);  // as its machine numbers it
    ASSERT_TRUE(Trace::Open(path.string()));
    Enter(source);
    world.StepSeconds(0.6f);
    Leave(source);
    world.StepSeconds(0.6f);
    Enter(recharger);
    world.StepSeconds(1);
    Trace::Close();
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Keeps only the item events, so other traced lines do not disturb the count.
    for (std::string line; std::getline(in, line);)
        if (line.find("Item") != std::string::npos) lines.push_back(line);
    // Removed before the assertions, because a failing ASSERT returns from the test at once.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"ItemTaken","courier":"Courier","item":7)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"ItemHandedOver","courier":"Courier","receiver":"Recharger","item":7)"),
              std::string::npos)
        << lines[1];
}

TEST_F(ResourceCourierTest, SteadyPollingAndRefusingAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "routine frames are not pooled under AddressSanitizer";
#endif
    MakeCourier(true, 3, 3);
    FakeSource* source = MakeStation<FakeSource>("Machine");  // empty: answers false every tick
    FakeRecharger* recharger = MakeStation<FakeRecharger>("Recharger", {-100, 0, 0});
    // Reserved ahead so the fake's own vectors do not grow while allocations are counted.
    recharger->offers.reserve(64);
    recharger->offerTimes.reserve(64);
    Carry({MakeCannon(), Pack(), MakeCannon()});
    Enter(source);
    Enter(recharger);
    // The pack has to go first: at three of three the courier does not ask the source, and the
    // polling under test would not happen.
    world.StepUntil([&] { return dropped == 1; }, 3);  // the pack is in; the cannons stay
    world.StepSeconds(0.5f);
    ASSERT_TRUE(courier->IsCollecting());
    ASSERT_TRUE(courier->IsReceiving());
    const int asks = source->asks;
    const size_t offers = recharger->offers.size();
    test::AllocationScope allocations;
    world.StepSeconds(2);
    EXPECT_EQ(allocations.Count(), 0);
    // Two seconds hold about ten ticks of 0.2 s and nearly three attempts of 0.7 s; the bounds
    // leave room for one falling outside the window.
    EXPECT_GE(source->asks, asks + 9) << "kept asking";
    EXPECT_GE(recharger->offers.size(), offers + 2) << "kept offering";
}

}  // namespace
}  // namespace sf
