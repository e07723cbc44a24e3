// The global event bus: channel instances, the channel register, order and independence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GlobalEvents.h"

namespace sf {
namespace {

// The register is never cleared, so each test uses event types of its own.
struct NeverSubscribed {
    int value;
};
struct Resubscribed {
    int value;
};
struct Ordered {
    std::string text;
};
struct CoinsChanged {
    int coins;
};
struct WaveStarted {
    int wave;
};

// Counts how often the channel's instance occurs in the register. The instance is held as a
// pointer to GlobalEvents<>, the type the list is searched by.
template <typename T> int TimesListed() {
    const auto& list = GlobalEventsMaintenance::globalEvents();
    const GlobalEvents<>* channel = GlobalEvents<T>::eventSystemInstance();
    return static_cast<int>(std::count(list.begin(), list.end(), channel));
}

// Subscribes through a member function, with the object's address as part of the key. The prefix
// tells its entries from those a lambda writes into the same vector.
class Listener {
public:
    void OnOrdered(Ordered e) { seen.push_back("member:" + e.text); }
    std::vector<std::string> seen;
};

// Creating a channel and listing it are separate steps: Call makes the instance, but without a
// subscriber it stays out of the register. Sizes are compared with an earlier reading, because
// other tests in the process may have listed channels already.
TEST(GlobalEventsTest, CallWithoutSubscribersOnlyCreatesTheChannel) {
    const std::size_t listed = GlobalEventsMaintenance::globalEvents().size();
    EXPECT_EQ(GlobalEvents<NeverSubscribed>::eventSystemInstance(), nullptr);

    GlobalEvents<NeverSubscribed>::Call({1});

    EXPECT_NE(GlobalEvents<NeverSubscribed>::eventSystemInstance(), nullptr);
    EXPECT_EQ(TimesListed<NeverSubscribed>(), 0);
    EXPECT_EQ(GlobalEventsMaintenance::globalEvents().size(), listed);
}

TEST(GlobalEventsTest, AChannelIsListedOnceHoweverOftenItGainsSubscribers) {
    int calls = 0;
    // Only the addresses matter, as subscription keys; the values are not used.
    int a = 0, b = 0;
    const std::size_t listed = GlobalEventsMaintenance::globalEvents().size();
    GlobalEvents<Resubscribed>::Happened.Add(&a, [&calls](Resubscribed) { ++calls; });
    GlobalEvents<Resubscribed>::Happened.Add(&b, [&calls](Resubscribed) { ++calls; });
    GlobalEvents<Resubscribed>::Happened.Remove(&a);
    GlobalEvents<Resubscribed>::Happened.Remove(&b);
    GlobalEvents<Resubscribed>::Call({0});
    EXPECT_EQ(calls, 0);

    // The channel has gone from two subscribers back to none, so this add is the one that could
    // list it a second time.
    GlobalEvents<Resubscribed>::Happened.Add(&a, [&calls](Resubscribed) { ++calls; });
    GlobalEvents<Resubscribed>::Call({0});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TimesListed<Resubscribed>(), 1);
    EXPECT_EQ(GlobalEventsMaintenance::globalEvents().size(), listed + 1);
    // The channel outlives the test, while the lambda holds a reference to the local counter, so
    // it must be removed before the function returns.
    GlobalEvents<Resubscribed>::Happened.Remove(&a);
}

TEST(GlobalEventsTest, SubscribersGetTheDataInSubscriptionOrderUntilRemoved) {
    Listener listener;
    int key = 0;
    // Both subscribers write to one vector, which makes the order of the calls visible.
    GlobalEvents<Ordered>::Happened.Add(&key, [&listener](Ordered e) { listener.seen.push_back("lambda:" + e.text); });
    GlobalEvents<Ordered>::Happened.Add(&listener, &Listener::OnOrdered);

    GlobalEvents<Ordered>::Call({"one"});
    GlobalEvents<Ordered>::Happened.Remove(&listener, &Listener::OnOrdered);
    GlobalEvents<Ordered>::Call({"two"});
    GlobalEvents<Ordered>::Happened.Remove(&key);
    GlobalEvents<Ordered>::Call({"three"});

    EXPECT_EQ(listener.seen, (std::vector<std::string>{"lambda:one", "member:one", "lambda:two"}));
}

// One key address is used in both channels on purpose, to show that keys count per channel.
TEST(GlobalEventsTest, ChannelsOfDifferentTypesAreIndependent) {
    std::vector<int> coins, waves;
    int key = 0;
    GlobalEvents<CoinsChanged>::Happened.Add(&key, [&coins](CoinsChanged e) { coins.push_back(e.coins); });
    GlobalEvents<WaveStarted>::Happened.Add(&key, [&waves](WaveStarted e) { waves.push_back(e.wave); });

    GlobalEvents<CoinsChanged>::Call({15});
    EXPECT_EQ(coins, std::vector<int>{15});
    EXPECT_TRUE(waves.empty());
    GlobalEvents<WaveStarted>::Call({2});
    EXPECT_EQ(waves, std::vector<int>{2});
    EXPECT_EQ(coins.size(), 1u);

    // Removing under the same key from one channel leaves the other's subscriber in place.
    GlobalEvents<CoinsChanged>::Happened.Remove(&key);
    GlobalEvents<WaveStarted>::Call({3});
    EXPECT_EQ(waves, (std::vector<int>{2, 3}));
    GlobalEvents<WaveStarted>::Happened.Remove(&key);
}

}  // namespace
}  // namespace sf
