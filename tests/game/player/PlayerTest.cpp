// The character as a courier: it takes from a source and hands to a receiver like any courier,
// its carrying pose follows the courier's events, the running animation gets the steering's
// speed, and its money side (touching pickups, throwing coins) still works beside it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "game/carrying/IReceiver.h"
#include "game/carrying/ISource.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

using player_test::PlayerFixture;

/// Hands out its items last first.
class ItemSource : public Component, public ISource {
public:
    // The flag is set before the empty check, so an ask that yields nothing is recorded too. It
    // keeps just the latest ask. On an empty list `resource` is left as the caller passed it.
    bool TryGetResource(Resource*& resource, bool isPlayer) override {
        askedByPlayer = isPlayer;
        if (items.empty()) return false;
        resource = items.back();
        items.pop_back();
        return true;
    }
    std::vector<Resource*> items;
    bool askedByPlayer = false;
};

/// Takes every bullet pack.
class PackReceiver : public Component, public IReceiver {
public:
    // A refused item stays untouched and uncounted. An accepted one has its whole game object
    // destroyed here, so the caller must not use the pointer after a true result.
    bool TryTransferToMe(Resource* resource) override {
        if (!resource->IsBulletPack()) return false;
        scene().Destroy(&resource->gameObject());
        ++received;
        return true;
    }
    int received = 0;
};

// Puts a T and a trigger sphere on one object. The tests hand that sphere to OnTriggerEnter and
// OnTriggerExit themselves, so the character need not walk to (50, 0, 50).
template <typename T> T* Station(PlayerFixture& f, const char* name) {
    T* station = nullptr;
    f.world.scene().Build([&] {
        GameObject* go = f.world.Create(name);
        go->transform().SetPosition({50, 0, 50});
        station = go->AddComponent<T>();
        go->AddComponent<SphereCollider>()->SetIsTrigger(true);
    });
    return station;
}
// Dereferences without a null check, so the component must sit on an object with a sphere
// collider, as Station builds it.
Collider& VolumeOf(Component* c) { return *c->GetComponent<SphereCollider>(); }

TEST(PlayerTest, IsACourierThatTellsSourcesItIsTheCharacter) {
    PlayerFixture f(false);
    EXPECT_TRUE(f.player->IsPlayer());
    EXPECT_EQ(f.stack->MaxCapacity(), 5);  // 3 + 1 x 2 slots built at start
    EXPECT_FALSE(f.player->StackIsFull());

    auto* source = Station<ItemSource>(f, "Machine");
    source->items = {f.Pack(), f.Pack()};
    int taken = 0;
    f.player->OnTakeResource.Add(&taken, [&taken] { ++taken; });
    f.player->OnTriggerEnter(*f.volume, VolumeOf(source));
    f.world.StepSeconds(0.45f);
    EXPECT_EQ(taken, 0);
    // Now 0.75 s after the enter: the takes at 0.5 s and 0.7 s have both happened, while at 0.45 s
    // neither had.
    f.world.StepSeconds(0.3f);  // 0.5 s before the first take, then one every 0.2 s
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(source->askedByPlayer);
    EXPECT_EQ(f.stack->Count(), 2);
}

TEST(PlayerTest, TheCarryingPoseIsOnAfterATakeAndOffWhenTheStackIsLeftEmpty) {
    PlayerFixture f(false);
    EXPECT_EQ(f.animator->GetLayerWeight(1), 0);
    auto* source = Station<ItemSource>(f, "Machine");
    source->items = {f.Pack()};
    f.player->OnTriggerEnter(*f.volume, VolumeOf(source));
    f.world.StepUntil([&] { return f.stack->Count() == 1; }, 2);
    // Read with no further step after the stack reached one pack, so the weight has to change with
    // the take itself and not fade in later.
    EXPECT_EQ(f.animator->GetLayerWeight(1), 1);
    // The stay at the source is ended by hand before the one at the receiver begins, since no
    // walking does it.
    f.player->OnTriggerExit(*f.volume, VolumeOf(source));

    auto* receiver = Station<PackReceiver>(f, "Recharger");
    int droppedAll = 0;
    f.player->OnDropAllResources.Add(&droppedAll, [&droppedAll] { ++droppedAll; });
    f.player->OnTriggerEnter(*f.volume, VolumeOf(receiver));
    // Waits for the event and not for an empty stack, because the pose is expected to follow the
    // event. A timeout after 3 s would show in the checks below.
    f.world.StepUntil([&] { return droppedAll > 0; }, 3);
    EXPECT_EQ(receiver->received, 1);
    EXPECT_EQ(f.animator->GetLayerWeight(1), 0);

    // The switch hears nothing once disabled.
    f.animatorSwitch->SetEnabled(false);
    // The weight is already 0 here, so the raise matters: a switch still listening would put it
    // back to 1, as the take did above.
    f.player->OnTakeResource.Raise();
    EXPECT_EQ(f.animator->GetLayerWeight(1), 0);
}

TEST(PlayerTest, TheRunningAnimationGetsTheSpeedOverTheSpeedWithoutCargo) {
    PlayerFixture f(false);
    EXPECT_EQ(f.animator->GetFloat("Speed"), 0);
    f.stack->Add(f.Pack());
    f.movement->TakeInputVector({0, 1});
    f.Steps(2);
    // The divisor is the speed without cargo, so a loaded character at its full pace shows 0.8.
    // Dividing by the loaded speed would give 1.
    EXPECT_NEAR(f.animator->GetFloat("Speed"), 0.8f, 1e-5f);
    f.movement->SetZeroDirection();
    f.Steps(1);
    // One step after the stop the value has halved from 0.8 to 0.4, so it eases down instead of
    // snapping to 0.
    EXPECT_NEAR(f.animator->GetFloat("Speed"), 0.4f, 1e-5f);
}

TEST(PlayerTest, TouchingAPickupCollectsItBesideTheCourierWork) {
    PlayerFixture f(false);
    MoneyPool* pool = nullptr;
    f.world.scene().Build([&] {
        pool = f.world.Create("MoneyPool")->AddComponent<MoneyPool>();
        pool->SetTemplate(CoinTemplate::Make());
        pool->SetAmountInPool(2);
    });
    f.player->SetMoneyPool(pool);
    int touches = 0;
    f.player->OnCollectMoney.Add(&touches, [&touches] { ++touches; });
    f.world.Step();

    GameObject* landing = f.world.Create("Landing");
    landing->transform().SetPosition({10, 0, 10});
    Money* coin = pool->Take();
    // The 5 given here is the amount the wallet must show once the coin is picked up.
    coin->InitJump(5, {10, 1, 10}, &landing->transform());
    f.world.StepSeconds(1.5f);  // landed near (10, 0, 10)
    // Aims at the coin's own position, since it comes down near the landing point and not exactly
    // on it.
    f.player->GoTo(coin->transform().position());
    f.world.StepUntil([&] { return !coin->gameObject().activeSelf(); }, 3);
    EXPECT_EQ(touches, 1);
    f.world.StepSeconds(0.5f);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 5);

    // Paying throws a coin from the take point that is never paid into the wallet.
    GameObject* zone = f.world.Create("PayZone");
    zone->transform().SetPosition({12, 0, 12});
    f.player->StartThrowMoney(&zone->transform());
    f.world.StepSeconds(2);
    // An unchanged 5 covers both directions: the thrown coin adds nothing, and the throw by itself
    // deducts nothing.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 5);
}

TEST(PlayerTest, GoToPutsTheCharacterOnTheNamedObjectAndStopsIt) {
    PlayerFixture f(false);
    f.movement->TakeInputVector({0, 1});
    // Gets the character moving first, otherwise the zero velocity checked below would prove
    // nothing.
    f.Steps(3);
    GameObject* mark = f.world.Create("Mark");
    mark->transform().SetPosition({7, 2, -3});
    EXPECT_TRUE(f.player->GoTo("Mark"));
    // No step runs between GoTo and these checks, so the move and the stop must both be done when
    // the call returns.
    const Vec3 p = f.character->transform().position();
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 0);  // stays on its own height
    EXPECT_FLOAT_EQ(p.z, -3);
    EXPECT_EQ(f.body->velocity().SqrLength(), 0);
    // An unknown name is reported by the return value.
    EXPECT_FALSE(f.player->GoTo("Nowhere"));
}

}  // namespace
}  // namespace sf
