// The pay zone: the payment cycle's timing and order, leaving in any phase charging nothing,
// the chain that buys while money and room last, the tutorial's one item per visit, the coin
// burst, the price and the zone's visual.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/player/Player.h"
#include "game/player/PlayerTemplate.h"
#include "tests/game/machines/MachineFixture.h"

namespace sf::machines_test {
namespace {

constexpr float kStartDelay = 0.5f;  // seconds before the fill
constexpr float kFillTime = 1.0f;    // seconds of the fill
constexpr float kVisualScale = 1.5f;
// The first two parts add up to 1.5 s, so the coin burst accounts for the remaining 0.8 s. The
// tests use multiples of this value as waiting times, for example 3 * 2.3 + 1 = 7.9 s to leave
// room for a third cycle that must not come.
constexpr float kCycle = 2.3f;  // start delay + fill + coin burst

// Holds pointers to one zone's scene objects, plus counters that the listeners added in MakeZone
// raise. Those listeners capture the struct by reference and use its address as their key, so a
// PayZone must stay at one address once it is built.
struct PayZone {
    MoneyReceiver* receiver = nullptr;
    MoneyReceiverView* view = nullptr;
    PlayerTriggerZone* trigger = nullptr;
    Image* fill = nullptr;
    Text* price = nullptr;
    Transform* visual = nullptr;
    GameObject* floor = nullptr;
    Transform* moneyTarget = nullptr;
    int starts = 0, stops = 0;
};

class MoneyReceiverTest : public ::testing::Test, public MachineFixture {
protected:
    void SetUp() override {
        // Far from everything: the tests raise the zone's entry and exit themselves.
        player = world.scene().Instantiate(PlayerTemplate::Make())->GetComponent<Player>();
        // The test raises OnEnter and OnExit with this character as the argument, so its position
        // plays no part in them. Standing far off keeps real contacts from adding entries of their
        // own.
        player->GoTo(Vec3{-50, 0, -50});
        world.Step();
    }

    /// A pay zone in front of `rig`'s machine.
    PayZone& MakeZone(MachineRig& rig, const std::string& name = "PayZone") {
        // The returned reference and the listeners both rely on std::deque, whose emplace_back
        // leaves references to existing elements valid. A std::vector could move its elements when
        // it grows, which matters in the test that makes four zones.
        PayZone& zone = zones.emplace_back();
        world.scene().Build([&] {
            GameObject* root = world.Create(name);
            root->transform().SetPosition({10, 0, -4});
            zone.trigger = root->AddComponent<PlayerTriggerZone>();
            zone.floor = world.Create("Floor", root);
            zone.fill = world.Create("Fill", zone.floor)->AddComponent<Image>();
            zone.fill->fillMethod = FillMethod::Radial360;
            // Starting at 0 lets the tests read any other fill value as a cycle in progress.
            zone.fill->SetFillAmount(0);
            zone.price = world.Create("Price", zone.floor)->AddComponent<Text>();
            zone.visual = &world.Create("Visual", root)->transform();
            // The rest scale is 1.5 and not 1, so the tests can tell scaling relative to the start
            // from scaling to a fixed size: growing by a tenth must give 1.65, and shrinking must
            // come back to 1.5.
            zone.visual->SetLocalScale(Vec3::One() * kVisualScale);
            zone.moneyTarget = &world.Create("MoneyTarget", root)->transform();

            zone.view = root->AddComponent<MoneyReceiverView>();
            zone.view->SetFillImage(zone.fill);
            zone.view->SetMoneyTarget(zone.moneyTarget);
            zone.view->SetObjToRescale(zone.visual);
            zone.view->SetCostTextField(zone.price);
            zone.view->SetDelayBetweenMoney(0.05f);
            zone.view->SetPlaceCanvas(zone.floor);

            zone.receiver = root->AddComponent<MoneyReceiver>();
            zone.receiver->SetMachine(rig.machine);
            zone.receiver->SetMoneySubtractionStartDelay(kStartDelay);
            zone.receiver->SetMoneySubtractionDelay(kFillTime);
            zone.receiver->SetPlayerTrigger(zone.trigger);
            zone.receiver->SetView(zone.view);
        });
        // The key is the zone's address, so a test can add a further listener under its own key,
        // as the first test does with this, without replacing the counter.
        zone.receiver->OnStartCollectMoney.Add(&zone, [&zone] { ++zone.starts; });
        zone.receiver->OnStopCollectMoney.Add(&zone, [&zone] { ++zone.stops; });
        // One frame runs before the zone is handed out, so a test begins with components that have
        // been through a first frame.
        world.Step();
        return zone;
    }

    // Raises the event directly, without physics, so the receiver reacts inside this call. That is
    // why tests can check starts on the very next line without stepping the world.
    void Enter(PayZone& zone) { zone.trigger->OnEnter.Raise(*player); }
    void Leave(PayZone& zone) { zone.trigger->OnExit.Raise(*player); }
    static int Wallet() { return ResourceHandler::GetResourceCount(ResourceType::Money); }
    static void SetWallet(int amount) {
        // Takes out the whole balance before adding, so the wallet ends at exactly the amount
        // whatever it held: going from 25 to 10 subtracts 25 and then adds 10.
        ResourceHandler::TrySubtractResource(ResourceType::Money, Wallet(), false);
        ResourceHandler::AddResource(ResourceType::Money, amount, false);
    }
    // Counts the resources of the whole scene, not those of one machine. A test with several
    // machines therefore has to compare with a count taken beforehand.
    int ItemsMade() { return static_cast<int>(world.scene().FindObjectsOfType<Resource>().size()); }
    /// Seconds until the wallet drops below `below`, or -1.
    float StepUntilCharged(int below, float maxSeconds = 5) {
        return world.StepUntil([&] { return Wallet() < below; }, maxSeconds);
    }

    Player* player = nullptr;
    std::deque<PayZone> zones;
};

// At a cost of 10, a wallet of 25 pays for two cycles (25, 15, 5) and leaves a remainder that
// cannot pay for a third.
TEST_F(MoneyReceiverTest, APaymentTakesTheCostAbout2_3SecondsAfterEntering) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    SetWallet(25);
    // Both start with values that fail the later checks, so a stop event that never arrives cannot
    // pass unnoticed.
    int walletAtStop = -1;
    bool producedBeforeStop = true;
    // Samples the wallet and the machine at the moment of the stop event, the only way to see the
    // order of steps that all finish within one frame. A later stop overwrites the samples, so
    // they are checked right after the first charge.
    zone.receiver->OnStopCollectMoney.Add(this, [&] {
        walletAtStop = Wallet();
        producedBeforeStop = rig.machine->IsProducing();
    });
    // The haptics counter is static and may already hold earlier plays, so only the difference
    // counts.
    const int hapticsBefore = Haptics::playedCount();

    Enter(zone);
    EXPECT_EQ(zone.starts, 1) << "the cycle begins on entry";
    world.StepSeconds(kStartDelay - 0.05f);
    EXPECT_EQ(zone.fill->fillAmount(), 0) << "still in the start delay";
    // 0.45 + 0.55 = 1.0 s since the entry. Less the 0.5 s delay, that is 0.5 s into a fill of 1 s,
    // hence one half.
    world.StepSeconds(0.55f);  // 1.0 s in: half filled
    EXPECT_NEAR(zone.fill->fillAmount(), 0.5f, 0.03f);
    // Now 1.45 s in, so the fill should stand near 0.95, just short of the coin burst.
    world.StepSeconds(0.45f);
    EXPECT_GT(zone.fill->fillAmount(), 0.9f);
    EXPECT_EQ(Wallet(), 25);

    // The steps so far add up to 0.45 + 0.55 + 0.45 = 1.45 s, and StepUntilCharged counts only
    // from here. The tolerance of 2.5 frames absorbs the rounding of each phase to whole frames.
    const float charged = 1.45f + StepUntilCharged(25);
    EXPECT_NEAR(charged, kCycle, 2.5f * TestWorld::kDt);
    EXPECT_EQ(Wallet(), 15);
    EXPECT_EQ(zone.stops, 1);
    EXPECT_EQ(walletAtStop, 15) << "the money is taken before the stop is announced";
    EXPECT_FALSE(producedBeforeStop) << "and the machine is asked only after it";
    EXPECT_TRUE(rig.machine->IsProducing());
    EXPECT_EQ(ItemsMade(), 1);
    EXPECT_EQ(zone.fill->fillAmount(), 0);
    ASSERT_EQ(Haptics::playedCount(), hapticsBefore + 1);
    EXPECT_EQ(Haptics::played().back(), HapticPreset::LightImpact);

    // The chain: the next cycle starts at once, start delay included.
    EXPECT_EQ(zone.starts, 2);
    // Timed from the first charge, so a full 2.3 s here shows that the chained cycle skips none of
    // its phases.
    const float next = StepUntilCharged(15);
    EXPECT_NEAR(next, kCycle, 2.5f * TestWorld::kDt);
    EXPECT_EQ(Wallet(), 5);
    // 5 s is more than two whole cycles (4.6 s), long enough for an unwanted third charge to show.
    world.StepSeconds(5);
    EXPECT_EQ(zone.starts, 2) << "5 left is less than the cost of 10: no third cycle";
    EXPECT_EQ(ItemsMade(), 2);
}

TEST_F(MoneyReceiverTest, LeavingInAnyPhaseChargesNothing) {
    struct Case {
        const char* phase;
        float leaveAt;  // seconds after entering
    };
    // With the delay ending at 0.5 s, the fill at 1.5 s and the burst at 2.3 s, these times fall
    // inside each phase in turn. The last one leaves 0.05 s, about three frames, before the
    // charge.
    const Case cases[] = {{"start delay", 0.3f}, {"fill", 1.0f}, {"coin burst", 1.9f}, {"last frame", 2.25f}};
    // Set once for all cases: as no case may charge anything, the balance must still be 50 when
    // the next one begins.
    SetWallet(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        // Each case gets a machine and zone of its own, so its counters start at 0 and nothing
        // carries over from the case before.
        MachineRig rig = Make(Kind::BulletPack, 3, std::string("Machine ") + c.phase);
        PayZone& zone = MakeZone(rig, std::string("Zone ") + c.phase);
        const int hapticsBefore = Haptics::playedCount();
        const int itemsBefore = ItemsMade();
        Enter(zone);
        world.StepSeconds(c.leaveAt);
        EXPECT_EQ(Wallet(), 50);
        Leave(zone);
        EXPECT_EQ(zone.fill->fillAmount(), 0) << "the fill shows 0 at once";
        // Longer than a whole cycle, so a charge that was merely postponed by leaving would still
        // land within the wait. It also gives the visual time to shrink back.
        world.StepSeconds(3);
        EXPECT_EQ(Wallet(), 50);
        EXPECT_EQ(zone.stops, 0);
        EXPECT_EQ(ItemsMade(), itemsBefore) << "the machine made nothing";
        EXPECT_EQ(zone.fill->fillAmount(), 0);
        EXPECT_FLOAT_EQ(zone.visual->localScale().x, kVisualScale) << "the visual shrank back";
        EXPECT_EQ(Haptics::playedCount(), hapticsBefore);
    }
}

TEST_F(MoneyReceiverTest, ExactlyTheCostRunsOneCycle) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    SetWallet(10);
    Enter(zone);
    // 8 s would hold three cycles of 2.3 s, so the single start shows that an empty wallet ends
    // the chain.
    world.StepSeconds(8);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(zone.starts, 1);
    EXPECT_EQ(zone.stops, 1);
    EXPECT_EQ(ItemsMade(), 1);
}

TEST_F(MoneyReceiverTest, MoneyBelowTheCostStartsNothingUntilTheCharacterComesBack) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    SetWallet(5);
    Enter(zone);
    world.StepSeconds(0.3f);
    // 1.5 * 1.1 = 1.65: the visual answers the entry itself, whether or not a payment can begin.
    EXPECT_FLOAT_EQ(zone.visual->localScale().x, kVisualScale * 1.1f) << "the visual still grows";
    world.StepSeconds(3);
    EXPECT_EQ(zone.starts, 0);

    // 5 + 20 = 25 would pay for two items, yet nothing may start: the balance is looked at on
    // entry, not watched while the character stands there.
    ResourceHandler::AddResource(ResourceType::Money, 20, false);  // picked up while standing here
    world.StepSeconds(3);
    EXPECT_EQ(zone.starts, 0);
    EXPECT_EQ(Wallet(), 25);

    Leave(zone);
    world.Step();
    Enter(zone);
    EXPECT_EQ(zone.starts, 1);
    EXPECT_GE(StepUntilCharged(25), 0);
    EXPECT_EQ(Wallet(), 15);
}

TEST_F(MoneyReceiverTest, TheChainStopsWhenTheMachineIsFullAndReEnteringStaysIdle) {
    // The second argument is the number of points for finished items, so the machine is full after
    // two purchases and 100 - 2 * 10 = 80 remains although there is money for more.
    MachineRig rig = Make(Kind::BulletPack, 2);
    PayZone& zone = MakeZone(rig);
    SetWallet(100);
    Enter(zone);
    world.StepSeconds(3 * kCycle + 1);
    EXPECT_EQ(Wallet(), 80) << "two points: two items";
    EXPECT_EQ(zone.starts, 2);
    EXPECT_TRUE(rig.machine->IsFull());

    Leave(zone);
    world.Step();
    Enter(zone);
    world.StepSeconds(kCycle + 0.5f);
    EXPECT_EQ(zone.starts, 2) << "a full machine: entering does nothing";
    EXPECT_FLOAT_EQ(zone.visual->localScale().x, kVisualScale * 1.1f) << "but the visual grows";

    // Taking one frees a point; the next visit buys again.
    ASSERT_NE(rig.Take(), nullptr);
    Leave(zone);
    world.Step();
    Enter(zone);
    // Any drop below 80 ends the wait, so the wallet is read just after the first new charge and
    // shows 70.
    EXPECT_GE(StepUntilCharged(80), 0);
    EXPECT_EQ(Wallet(), 70);
}

TEST_F(MoneyReceiverTest, ATutorialZoneBuysOneItemPerVisit) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    zone.receiver->IsTutorialMachine = true;
    SetWallet(100);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        Enter(zone);
        // Time for three cycles, so a chain that ignored the tutorial flag would charge more than
        // once in a visit. The expected balance is 90 after the first visit and 80 after the
        // second.
        world.StepSeconds(3 * kCycle);
        EXPECT_EQ(Wallet(), 100 - 10 * visit);
        EXPECT_EQ(zone.starts, visit);
        EXPECT_EQ(ItemsMade(), visit);
        Leave(zone);
        world.Step();
    }
    zone.receiver->IsTutorialMachine = false;
    Enter(zone);
    world.StepSeconds(2 * kCycle + 0.1f);
    EXPECT_EQ(Wallet(), 70) << "after the tutorial the chain goes on";
}

TEST_F(MoneyReceiverTest, EachCycleThrowsABurstOfSixCoinsIntoTheZone) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    // This test uses its own character because the coins come from the pool set on the player, and
    // the fixture's character is given none.
    Player* thrower = nullptr;
    world.scene().Build([&] {
        auto* pool = world.Create("MoneyPool")->AddComponent<MoneyPool>();
        pool->SetTemplate(CoinTemplate::Make());
        // The pool is set to 2, fewer than the six coins expected, so the burst must not be
        // limited by the pool's starting amount.
        pool->SetAmountInPool(2);
        thrower = world.scene().Instantiate(PlayerTemplate::Make())->GetComponent<Player>();
        thrower->SetMoneyPool(pool);
    });
    // Puts the thrower on the zone's own position. MakeZone adds no collider, so the entry still
    // has to be raised by hand.
    thrower->GoTo(Vec3{10, 0, -4});
    world.Step();
    // Exactly one cost, so a single cycle runs and the six coins cannot include any from a second
    // burst.
    SetWallet(10);

    zone.trigger->OnEnter.Raise(*thrower);
    std::set<Money*> flying;
    int thrown = 0;
    float firstThrow = -1;
    // At 60 frames a second this is 4 s, well past the 2.3 s cycle and the last coin.
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
        std::set<Money*> now;
        for (Money* coin : world.scene().FindObjectsOfType<Money>()) now.insert(coin);
        // A coin counts as thrown when it is found in this frame but was not in the frame before.
        // A coin object that disappears and is used again is therefore counted as a new throw,
        // which a plain set of all coins seen would miss.
        for (Money* coin : now)
            if (!flying.count(coin)) {
                ++thrown;
                // The step has already run when the coin is found, so frame 0 stands for one whole
                // frame of elapsed time.
                if (firstThrow < 0) firstThrow = static_cast<float>(frame + 1) * TestWorld::kDt;
                EXPECT_TRUE(coin->IsCollected()) << "a paying coin, worth nothing";
            }
        flying = now;
    }
    EXPECT_EQ(thrown, 6);
    EXPECT_NEAR(firstThrow, kStartDelay + kFillTime + TestWorld::kDt, 2.5f * TestWorld::kDt) << "when the fill is full";
    EXPECT_EQ(Wallet(), 0) << "the coins pay nothing back";
}

TEST_F(MoneyReceiverTest, TheZoneShowsThePriceAndSwitchesOnAndOff) {
    MachineRig rig = Make(Kind::Cannon);
    PayZone& zone = MakeZone(rig);
    EXPECT_EQ(zone.price->text(), "40") << "the cannon's cost";
    EXPECT_EQ(zone.view->MaxCost(), 40);

    // Switching the zone off has to do two things: hide the floor that carries the price and the
    // fill, and stop the trigger from reporting. Each is checked in both directions.
    zone.receiver->Disable();
    EXPECT_FALSE(zone.floor->activeSelf());
    EXPECT_TRUE(zone.trigger->IsDisabled());
    zone.receiver->Enable();
    EXPECT_TRUE(zone.floor->activeSelf());
    EXPECT_FALSE(zone.trigger->IsDisabled());
}

TEST_F(MoneyReceiverTest, ACharacterWalkingInPaysAndADisabledZoneIgnoresIt) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    world.scene().Build([&] {
        // MakeZone builds the trigger without a collider, so this test adds one to get entries and
        // exits from real physics contacts.
        auto* volume = zone.trigger->gameObject().AddComponent<SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(1.5f);
    });
    Player* walker = world.scene().Instantiate(PlayerTemplate::Make())->GetComponent<Player>();
    walker->GoTo(Vec3{30, 0, 30});
    world.Step();
    SetWallet(30);

    // Disabled before the character arrives, so the contact itself takes place while the zone is
    // off.
    zone.receiver->Disable();
    walker->GoTo(zone.trigger->transform().position());
    world.StepSeconds(kCycle + 0.5f);
    EXPECT_EQ(zone.starts, 0) << "a disabled zone reports no entry";
    // The character walks out before the zone is switched on again, so the next arrival is a fresh
    // contact and not one that began while the zone was disabled.
    walker->GoTo(Vec3{30, 0, 30});
    world.StepSeconds(0.2f);

    zone.receiver->Enable();
    walker->GoTo(zone.trigger->transform().position());
    EXPECT_GE(StepUntilCharged(30, kCycle + 0.5f), 0);
    EXPECT_EQ(Wallet(), 20);
    walker->GoTo(Vec3{30, 0, 30});
    world.StepSeconds(kCycle + 0.5f);
    EXPECT_EQ(Wallet(), 20) << "walking out cancelled the chained cycle";
    // One start for the paid cycle and one for the chained cycle that began with the charge.
    // Walking out ended the second, so it counts as a start but took no money.
    EXPECT_EQ(zone.starts, 2);
}

TEST_F(MoneyReceiverTest, ASwitchedOffReceiverLeavesItsTriggerAndOnAgainListensOnce) {
    MachineRig rig = Make(Kind::BulletPack);
    PayZone& zone = MakeZone(rig);
    SetWallet(30);
    EXPECT_EQ(zone.trigger->OnEnter.Count(), 1);
    // These counts are the baseline that the switching below must return to.
    EXPECT_EQ(zone.trigger->OnExit.Count(), 2) << "the receiver and its view's shrink";

    zone.receiver->SetEnabled(false);
    EXPECT_FALSE(zone.trigger->OnEnter.HasSubscribers());
    EXPECT_FALSE(zone.trigger->OnExit.HasSubscribers());
    // Raises the entry with nobody subscribed, then waits 2.8 s, longer than a cycle, to show that
    // no payment was begun by another route.
    Enter(zone);
    world.StepSeconds(kCycle + 0.5f);
    EXPECT_EQ(zone.starts, 0);
    EXPECT_EQ(Wallet(), 30);
    Leave(zone);

    // Switching on, off and on again would leave extra listeners behind if any subscription were
    // not matched by a removal. The counts would then exceed 1 and 2, and one entry would be
    // handled twice.
    zone.receiver->SetEnabled(true);
    zone.receiver->SetEnabled(false);
    zone.receiver->SetEnabled(true);
    EXPECT_EQ(zone.trigger->OnEnter.Count(), 1);
    EXPECT_EQ(zone.trigger->OnExit.Count(), 2);
    Enter(zone);
    EXPECT_EQ(zone.starts, 1);
    EXPECT_GE(StepUntilCharged(30, kCycle + 0.5f), 0);
    // The charge has already started the chained cycle, so leaving now has something to cancel.
    // The 2.8 s wait would otherwise show a second charge, from 20 to 10.
    Leave(zone);
    world.StepSeconds(kCycle + 0.5f);
    EXPECT_EQ(Wallet(), 20) << "one charge, and leaving cancelled the chained cycle";
}

}  // namespace
}  // namespace sf::machines_test
