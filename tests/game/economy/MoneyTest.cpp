// Money pickups: collected once however often they are touched, paid only on arrival, paying
// coins never paid, and the tutorial's still coin found with its body collider off.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/player/Player.h"
#include "game/player/PlayerTemplate.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Gives each test a small pool of coins, a player parked far off and a landing point for coins to
// jump to. The tests move the player with GoTo, step the world, and then compare the two counters
// with the wallet.
class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scene().Build([&] {
            pool = world.Create("MoneyPool")->AddComponent<MoneyPool>();
            pool->SetTemplate(CoinTemplate::Make());
            // With only two coins in the pool, a test that takes several in turn has to give them
            // back.
            pool->SetAmountInPool(2);
        });
        player = world.scene().Instantiate(PlayerTemplate::Make())->GetComponent<Player>();
        // About 28 from the origin, where the coins land, so none is touched until a test moves
        // the player there.
        player->GoTo(Vec3{20, 0, 20});
        // Counts the player's side of a touch; the coin's side is counted apart in Take, and the
        // two may differ.
        player->OnCollectMoney.Add(this, [this] { ++touches; });
        landing = world.Create("Landing");
        world.Step();
    }
    // Read through a static call and not from the fixture; the tests count on it starting at 0.
    int Wallet() const { return ResourceHandler::GetResourceCount(ResourceType::Money); }
    // Takes a coin and counts its collection. Tests that do not need the count take from the pool
    // directly.
    Money* Take() {
        Money* m = pool->Take();
        m->OnCollected.Add(this, [this] { ++collected; });
        return m;
    }

    TestWorld world;
    MoneyPool* pool = nullptr;
    Player* player = nullptr;
    GameObject* landing = nullptr;
    int touches = 0, collected = 0;
};

// A character stopping near a coin draws it in: within the reach volume it flies over without
// being walked onto; farther off it stays.
TEST_F(MoneyTest, ACoinWithinTheCharactersReachFliesToItAndOneFartherOffStays) {
    struct Case {
        const char* what;
        float distance;  ///< metres from the character's centre to the coin's
        bool drawn;
    };
    // Two round volumes meet when their centres are as far apart as their radii added together, so
    // both limits include the coin's own radius. The first case lies halfway between them: too far
    // for a touch, near enough for the reach.
    const float touch = PlayerTemplate::kCollectRadius + CoinTemplate::kPickupRadius;
    const float reach = PlayerTemplate::kMoneyReachRadius + CoinTemplate::kPickupRadius;
    const Case cases[] = {
        {"beyond a touch, within reach", (touch + reach) / 2, true},
        {"just within reach", reach - 0.1f, true},
        {"out of reach", reach + 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Money* coin = pool->Take();
        coin->InitJump(5, {0, 1, 0}, &landing->transform());
        world.StepSeconds(1.5f);  // landed and pulsing
        // The coin comes down somewhere around the landing point, so its place is read once it
        // lies still and the player is set relative to it, along x alone.
        const Vec3 lying = coin->transform().position();
        player->GoTo(Vec3{lying.x + c.distance, 0, lying.z});
        world.StepSeconds(0.2f);
        EXPECT_EQ(coin->IsCollected(), c.drawn);
        player->GoTo(Vec3{20, 0, 20});
        // A second is enough for a drawn coin to end its 0.7 s flight; one left lying is returned
        // by hand, so the next case finds the pool full.
        world.StepSeconds(1.0f);
        if (!c.drawn) coin->ReturnToPool();
        world.Step();
    }
}

TEST_F(MoneyTest, APickupTouchedTwicePaysOnceWhenItArrives) {
    Money* coin = Take();
    coin->InitJump(5, {0, 1, 0}, &landing->transform());
    world.StepSeconds(1.5f);  // landed and pulsing
    const Vec3 lying = coin->transform().position();
    // A coin lands at most 1.3 from the landing point; the small extra allows for rounding.
    EXPECT_LE(std::hypot(lying.x, lying.z), 1.3f + 1e-3f);
    EXPECT_EQ(Wallet(), 0);

    player->GoTo(lying);
    const float touchedAfter = world.StepUntil([&] { return collected > 0; }, 1);
    ASSERT_GE(touchedAfter, 0);
    EXPECT_EQ(touches, 1);

    // Touched again (out and back in) and swept by a level win while it flies.
    float lastScale = coin->transform().localScale().x;
    bool grew = false;
    int frames = 0;
    // The frame limit ends the loop even if the coin never arrives; the check after it then fails.
    while (coin->gameObject().activeSelf() && frames < 120) {
        if (frames == 10) player->GoTo(Vec3{20, 0, 20});
        if (frames == 14) player->GoTo(lying);
        // A second call to fly, with another duration, must not restart the flight: it would then
        // last 20 frames plus 0.75 s instead of the 0.7 s checked below.
        if (frames == 20) coin->JumpToCollector(&player->transform(), 0.75f);
        world.Step();
        ++frames;
        // Skipped on the frame the coin arrives, because it is inactive by then and the money may
        // be in the wallet.
        if (coin->gameObject().activeSelf()) {
            grew = grew || coin->transform().localScale().x > lastScale + 1e-4f;
            lastScale = coin->transform().localScale().x;
            EXPECT_EQ(Wallet(), 0) << "paid only on arrival, frame " << frames;
        }
    }
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "back in its pool";
    EXPECT_NEAR(static_cast<float>(frames) * TestWorld::kDt, 0.7f, 2.5f * TestWorld::kDt)
        << "a touched coin flies 0.7 s";
    EXPECT_FALSE(grew) << "the idle pulse stopped: the coin only shrinks in flight";
    EXPECT_EQ(collected, 1);
    // The player reports both touches, while the coin counts as collected only at the first.
    EXPECT_EQ(touches, 2);
    // Time for a late second payment to show: the wallet would hold 10 instead of 5.
    world.StepSeconds(1);
    EXPECT_EQ(Wallet(), 5);
}

TEST_F(MoneyTest, APayingCoinIsNeverPaid) {
    Money* earlier = Take();
    earlier->InitJump(9, {0, 0, 0}, &landing->transform());
    // Returned before it was collected, the coin still carries its amount of 9, so a wrong payment
    // below would show in the wallet.
    earlier->ReturnToPool();
    Money* coin = Take();
    ASSERT_EQ(coin, earlier) << "the pool hands out the coin just returned, amount and all";
    coin->PayJump({0, 1, 0}, &landing->transform());
    // Even when sent to the player, who also stands where it lands, a coin in its paying jump must
    // end inactive without being collected.
    coin->JumpToCollector(&player->transform(), 0.7f);
    player->GoTo(Vec3{0, 0, 0});
    world.StepSeconds(1);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(Wallet(), 0);
}

TEST_F(MoneyTest, AStillCoinWithItsBodyColliderOffIsFoundByTheCharacter) {
    Money* coin = Take();
    coin->TutorialInit(7, {4, 0, 4});
    world.StepSeconds(1);
    EXPECT_EQ(coin->transform().position(), (Vec3{4, 0, 4})) << "lies still";
    // Half a unit beside the coin, not on top of it; the wait after it covers both the touch and
    // the flight.
    player->GoTo(Vec3{4.5f, 0, 4});
    world.StepSeconds(1.5f);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(Wallet(), 7);
}

}  // namespace
}  // namespace sf
