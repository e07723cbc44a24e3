// The wallet's counters: icon copies flown per addition and what each adds on arrival, the
// number lagging the wallet and catching up, auto-hiding, reuse of copies, and one panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/ui/ResourceView.h"
#include "game/ui/ResourceViewElement.h"
#include "game/ui/ResourceViewTemplates.h"
#include "support/AllocationCounter.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// Follows money from the wallet to the number on screen. An addition reaches the wallet at once
// but reaches the counter only as flying copies land, while a subtraction changes both at once.
// PanelFixture seeds the wallet, builds one panel and keeps its counter; the tests then call
// ResourceHandler and step the world. 1.5 s is enough for each flight here to finish, so totals
// are compared after that long. Wallet and panel are reached through static calls, so a test
// concerns whichever panel is registered.
const ResourceData kMoney(ResourceType::Money, 0, "coin", "coin");

struct PanelFixture {
    explicit PanelFixture(ResourceViewTemplates::Settings settings = {}, int savedMoney = 0) {
        // The wallet gets the saved amount before the panel exists, so the counter starts at that
        // total and flies nothing in.
        ResourceHandler::AddResource(ResourceType::Money, savedMoney, true);
        // The panel's list holds the address of kMoney itself, as the second-panel test checks, so
        // the data must outlive the panel.
        root = ui.Instantiate(ResourceViewTemplates::ResourceViewTemplate({&kMoney}, settings));
        view = root->GetComponent<ResourceView>();
        counter = view->GetElement(ResourceType::Money);
    }
    int Shown() const { return counter->currentResourceCount(); }
    /// Steps `seconds` and lists every change of the shown number, frame by frame.
    std::vector<int> StepAndWatch(float seconds) {
        std::vector<int> deltas;
        int last = Shown();
        // The count is cut to whole frames: 1.5 s gives 90.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            ui.world.Step();
            // One entry per frame that changed the number, not per copy: two copies of 9 landing
            // together give a single 18.
            if (Shown() != last) deltas.push_back(Shown() - last);
            last = Shown();
        }
        return deltas;
    }

    UiWorld ui;
    GameObject* root = nullptr;
    ResourceView* view = nullptr;
    ResourceViewElement* counter = nullptr;
};

TEST(ResourceViewTest, TheCounterStartsAtTheSavedTotalAndIsNamedAfterItsKind) {
    PanelFixture f({}, 240);
    ASSERT_EQ(f.view->resourceViewElements().size(), 1u);
    EXPECT_EQ(f.Shown(), 240);
    EXPECT_EQ(f.counter->resourceCountText()->text(), "240");
    EXPECT_EQ(f.counter->gameObject().name(), "Money View Element");
}

TEST(ResourceViewTest, AnAdditionFliesInAsCopiesThatEachAddTheirStep) {
    struct Case {
        int value;
        int copies;
        int step;  ///< every copy but the last
        int last;
    };
    // The rows fit one copy per started ten, at most 15, with the last copy taking the remainder.
    // 37 needs 4 copies: 37 / 4 is 9, three copies bring 27 and the last brings 10. 500 would need
    // 50, so it stops at 15: fourteen bring 33 each, 462 in all, and the last brings 38.
    const Case cases[] = {
        {5, 1, 5, 5}, {10, 1, 10, 10}, {11, 2, 5, 6}, {37, 4, 9, 10}, {500, 15, 33, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PanelFixture f;
        ResourceHandler::AddResource(ResourceType::Money, c.value, false);
        EXPECT_EQ(f.Shown(), 0) << "the number waits for the copies";
        std::vector<int> deltas = f.StepAndWatch(1.5f);
        EXPECT_EQ(f.view->createdCopyCount(), c.copies);
        EXPECT_EQ(f.Shown(), c.value) << "the copies add up to the amount";
        // Copies that land in the same frame show as one change; a lone one shows its step.
        ASSERT_FALSE(deltas.empty());
        // The last copy is never smaller than the others in these rows, so this is the ordinary
        // step. It needs at least one such copy to land alone in its frame.
        EXPECT_EQ(*std::min_element(deltas.begin(), deltas.end()), std::min(c.step, c.last));
        EXPECT_LE(static_cast<int>(deltas.size()), c.copies);
        if (c.copies > 1) {
            // For 37 the step is 9 and the last copy 10. A change of 18 is two steps, and 19
            // passes because 19 - 10 is one step; 20 fails both tests.
            for (int d : deltas) {
                // Every change is some copies' steps, at most one of them the last one.
                bool fits = d % c.step == 0 || (d - c.last) % c.step == 0;
                EXPECT_TRUE(fits) << d;
            }
        }
        EXPECT_EQ(f.view->idleCopyCount(), c.copies) << "every copy is back for reuse";
    }
}

TEST(ResourceViewTest, TheFirstCopyLandsNoEarlierThanItsDelayAndFlight) {
    PanelFixture f;
    ResourceHandler::AddResource(ResourceType::Money, 5, false);
    // An amount of 5 is a single copy, so there is one landing to time. It comes no earlier than
    // 0.017 + 0.1 + 0.6 = 0.717 s and no later than 0.017 + 0.4 + 0.6 = 1.017 s. The two looks, at
    // 0.69 s and 1.04 s, lie just outside that span.
    f.ui.world.StepSeconds(0.69f);  // shortest: one frame, 0.1 s delay, 0.6 s flight
    EXPECT_EQ(f.Shown(), 0);
    f.ui.world.StepSeconds(0.35f);  // longest: 0.4 s delay
    EXPECT_EQ(f.Shown(), 5);
}

TEST(ResourceViewTest, AddingZeroFliesNothingButShowsTheCounter) {
    ResourceViewTemplates::Settings settings;
    settings.autoHide = true;
    PanelFixture f(settings);
    EXPECT_FALSE(f.counter->gameObject().activeSelf()) << "auto-hidden at 0";
    ResourceHandler::AddResource(ResourceType::Money, 0, false);
    EXPECT_TRUE(f.counter->gameObject().activeSelf());
    f.ui.world.StepSeconds(1.5f);
    EXPECT_EQ(f.view->createdCopyCount(), 0);
    EXPECT_EQ(f.Shown(), 0);
    // The counter does not hide again merely because its number is 0; in the next test it is
    // spending down to 0 that hides it.
    EXPECT_TRUE(f.counter->gameObject().activeSelf());
}

TEST(ResourceViewTest, AnAutoHiddenCounterShowsForAnAdditionAndHidesWhenSpentToZero) {
    ResourceViewTemplates::Settings settings;
    settings.autoHide = true;
    PanelFixture f(settings);
    ResourceHandler::AddResource(ResourceType::Money, 20, false);
    EXPECT_TRUE(f.counter->gameObject().activeSelf());
    f.ui.world.StepSeconds(1.5f);
    EXPECT_TRUE(f.counter->gameObject().activeSelf());
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 20, false));
    EXPECT_FALSE(f.counter->gameObject().activeSelf());
}

TEST(ResourceViewTest, SpendingWhileCopiesFlyDropsAtOnceAndTheNumberCatchesUpWithTheWallet) {
    PanelFixture f({}, 100);
    ResourceHandler::AddResource(ResourceType::Money, 50, false);
    f.ui.world.StepSeconds(0.2f);
    // The wallet holds 150 and goes to 30. The counter still shows 100, as no copy can land within
    // 0.2 s, so it drops to -20 and reaches 30 once the copies bring their 50.
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 120, false));
    EXPECT_EQ(f.Shown(), -20) << "the subtraction lands before the copies";
    f.ui.world.StepSeconds(1.5f);
    EXPECT_EQ(f.Shown(), ResourceHandler::GetResourceCount(ResourceType::Money));
    EXPECT_EQ(f.Shown(), 30);
}

TEST(ResourceViewTest, CopiesAreReusedAndOverlappingAdditionsGrowThePool) {
    PanelFixture f;
    ResourceHandler::AddResource(ResourceType::Money, 30, false);
    f.ui.world.StepSeconds(1.5f);
    ResourceHandler::AddResource(ResourceType::Money, 30, false);
    f.ui.world.StepSeconds(1.5f);
    EXPECT_EQ(f.view->createdCopyCount(), 3) << "the second addition flew the same copies";
    // Each 30 flies three copies. The first two additions did not overlap and shared three; this
    // one is still in the air when the next comes two frames later, so three more are created.
    ResourceHandler::AddResource(ResourceType::Money, 30, false);
    f.ui.world.Step(2);
    ResourceHandler::AddResource(ResourceType::Money, 30, false);
    f.ui.world.StepSeconds(1.5f);
    EXPECT_EQ(f.view->createdCopyCount(), 6);
    EXPECT_EQ(f.view->idleCopyCount(), 6);
    EXPECT_EQ(f.Shown(), 120);
}

// Coins picked up in a burst (the character's money volume draws in every coin lying near it)
// fly more copies at once than the panel ever flew before: that peak must not reach the heap.
TEST(ResourceViewTest, ABurstOfCoinsBeyondEveryEarlierPeakFliesWithoutAllocating) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "routine frames are not pooled under AddressSanitizer";
#endif
    constexpr int kBurst = 20;
    PanelFixture f({}, 100);  // the number keeps its three digits
    // The engine's own pools warmed for the burst, the panel's copies not: as many routines (an
    // addition of 0 flies nothing) and more tweens than the burst needs, then one coin flown.
    for (int i = 0; i < kBurst; ++i) ResourceHandler::AddResource(ResourceType::Money, 0, false);
    for (int i = 0; i < 5 * kBurst; ++i)
        f.ui.scene.tweens().Scale(f.root->transform(), 1.0f, 0.1f + 0.01f * static_cast<float>(i));
    ResourceHandler::AddResource(ResourceType::Money, 5, false);
    f.ui.world.StepSeconds(2);
    ASSERT_EQ(f.view->createdCopyCount(), 1);

    int64_t allocations = 0;
    {
        AllocationScope scope;
        for (int i = 0; i < kBurst; ++i) ResourceHandler::AddResource(ResourceType::Money, 5, false);
        f.ui.world.StepSeconds(2);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(f.view->createdCopyCount(), kBurst) << "every coin flew its own copy";
    EXPECT_EQ(f.Shown(), 100 + 5 * (kBurst + 1));
}

TEST(ResourceViewTest, WithoutFlyingTheNumberJumpsTheNextFrame) {
    ResourceViewTemplates::Settings settings;
    settings.resourceFly = false;
    PanelFixture f(settings);
    ResourceHandler::AddResource(ResourceType::Money, 37, false);
    // Flying, 37 would take four copies and more than half a second. Here one step is enough, and
    // no copy is made.
    f.ui.world.Step();
    EXPECT_EQ(f.Shown(), 37);
    EXPECT_EQ(f.view->createdCopyCount(), 0);
}

TEST(ResourceViewTest, ASwitchedOffPanelIgnoresTheWalletAndOnAgainFollowsItOnce) {
    PanelFixture f({}, 50);
    f.view->SetEnabled(false);
    // With no subscriber left at all, the counts of 1 further down can only be this panel's.
    EXPECT_FALSE(ResourceHandler::OnValueAdded.HasSubscribers());
    EXPECT_FALSE(ResourceHandler::OnValueSet.HasSubscribers());
    EXPECT_FALSE(ResourceHandler::OnValueSubtracted.HasSubscribers());
    ResourceHandler::TrySubtractResource(ResourceType::Money, 20, false);
    EXPECT_EQ(f.Shown(), 50) << "not heard while off";

    f.view->SetEnabled(true);
    f.view->SetEnabled(false);
    f.view->SetEnabled(true);
    EXPECT_EQ(ResourceHandler::OnValueAdded.Count(), 1);
    EXPECT_EQ(ResourceHandler::OnValueSet.Count(), 1);
    // Heard twice, this would show 30. The number is 50 less these 10, so switching the panel on
    // again does not make up for the 20 spent while it was off.
    ResourceHandler::TrySubtractResource(ResourceType::Money, 10, false);
    EXPECT_EQ(f.Shown(), 40) << "heard once";
}

TEST(ResourceViewTest, ASecondPanelIsRefusedAndTheWalletKeepsTheFirstOnesList) {
    PanelFixture f;
    const ResourceData other(ResourceType::Resource2, 0, "bullet", "bullet");
    // The capture has to exist before the second panel is built, since the refusal is logged
    // during that.
    LogCapture log;
    GameObject* second = f.ui.Instantiate(ResourceViewTemplates::ResourceViewTemplate({&other}));
    // The singleton's refusal of a second instance.
    EXPECT_TRUE(
        log.Contains("[Singleton] Trying to instantiate a second instance of a singleton class.", LogLevel::Info));
    EXPECT_EQ(ResourceView::Instance(), f.view);
    ASSERT_EQ(ResourceView::AllResourceData().size(), 1u);
    EXPECT_EQ(ResourceView::AllResourceData()[0], &kMoney);
    f.ui.scene.Destroy(second);
    f.ui.world.Step();
    EXPECT_EQ(ResourceView::Instance(), f.view) << "destroying the refused panel leaves the first registered";
}

}  // namespace
}  // namespace sf::test
