#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"

namespace sf {
namespace {

struct Listener {
    std::vector<int>* log;
    int id;
    Event<int>* ev = nullptr;
    Listener* victim = nullptr;
    void On(int v) { log->push_back(id * 100 + v); }
    void RemoveOther(int v) {
        log->push_back(id * 100 + v);
        if (victim) ev->Remove(victim, &Listener::On);
    }
    void AddLate(int v) {
        log->push_back(id * 100 + v);
        ev->Add(this, &Listener::On);
    }
};

TEST(EventTest, RaiseCallsSubscribersInOrderAndSamePairRemoves) {
    std::vector<int> log;
    Event<int> ev;
    ev.Raise(1);  // nobody: nothing happens
    Listener a{&log, 1}, b{&log, 2};
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205}));
    ev.Remove(&b, &Listener::RemoveOther);  // not what was added: harmless
    ev.Remove(&a, &Listener::On);
    log.clear();
    ev.Raise(6);
    EXPECT_EQ(log, (std::vector<int>{206}));
    EXPECT_EQ(ev.Count(), 1);
}

TEST(EventTest, RemovalDuringRaiseIsSafeAndAdditionsWaitForTheNextRaise) {
    std::vector<int> log;
    Event<int> ev;
    Listener a{&log, 1, &ev}, b{&log, 2, &ev}, c{&log, 3, &ev};
    a.victim = &b;
    ev.Add(&a, &Listener::RemoveOther);
    ev.Add(&b, &Listener::On);
    ev.Add(&c, &Listener::AddLate);
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{101, 301})) << "b removed mid-raise is not called; c's new subscription waits";
    log.clear();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{102, 302, 302}));
}

TEST(EventTest, KeyedLambdas) {
    Event<> ev;
    int n = 0;
    int key1 = 0, key2 = 0;
    ev.Add(&key1, [&] { n += 1; });
    ev.Add(&key2, [&] { n += 10; });
    ev.Raise();
    ev.Remove(&key1);
    ev.Raise();
    EXPECT_EQ(n, 21);
}

TEST(EventTest, ClearDuringRaiseStopsTheRestAndTheNextRaiseCallsNobody) {
    // The clearing subscriber sits first with others behind it, so a raise that kept walking
    // over a list already compacted under it would read past the end.
    Event<> ev;
    std::vector<int> calls;
    int key0 = 0, key1 = 0, key2 = 0, key3 = 0;
    ev.Add(&key0, [&] {
        calls.push_back(0);
        ev.Clear();
    });
    ev.Add(&key1, [&] { calls.push_back(1); });
    ev.Add(&key2, [&] { calls.push_back(2); });
    ev.Add(&key3, [&] { calls.push_back(3); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{0})) << "cleared subscribers are not called later in the same raise";
    EXPECT_EQ(ev.Count(), 0);
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Raise();
    EXPECT_EQ(calls.size(), 1u);
    ev.Add(&key1, [&] { calls.push_back(1); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{0, 1})) << "the event is usable again after the clear";
}

TEST(EventTest, ClearInANestedRaiseWaitsForTheOutermostRaise) {
    Event<int> ev;
    std::vector<int> calls;
    int key0 = 0, key1 = 0, key2 = 0;
    ev.Add(&key0, [&](int depth) {
        calls.push_back(depth * 10);
        if (depth == 0) ev.Raise(1);  // the inner raise clears; the outer one must stop cleanly
    });
    ev.Add(&key1, [&](int depth) {
        calls.push_back(depth * 10 + 1);
        if (depth == 1) ev.Clear();
    });
    ev.Add(&key2, [&](int depth) { calls.push_back(depth * 10 + 2); });
    ev.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 10, 11}));
    EXPECT_EQ(ev.Count(), 0);
}

TEST(EventTest, ConnectionEndsItsOwnSubscriptionOnly) {
    std::vector<int> log;
    Event<int> ev;
    Listener a{&log, 1}, b{&log, 2};
    Connection ca = ev.Add(&a, &Listener::On);
    int key = 0;
    Connection ck = ev.Add(&key, [&](int v) { log.push_back(300 + v); });
    ev.Add(&b, &Listener::On);  // the connection may be ignored, as existing callers do
    EXPECT_TRUE(ca.Connected());
    EXPECT_TRUE(ck.Connected());
    EXPECT_FALSE(Connection{}.Connected()) << "an empty connection is connected to nothing";
    Connection{}.Disconnect();  // harmless

    ck.Disconnect();
    EXPECT_FALSE(ck.Connected());
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{101, 201}));
    ca.Disconnect();
    ca.Disconnect();  // twice: harmless
    log.clear();
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{202}));
    EXPECT_EQ(ev.Count(), 1);
}

TEST(EventTest, DisconnectDuringRaise) {
    // Each subscriber may end another one (before or after it in the list) or itself.
    Event<> ev;
    std::vector<int> calls;
    Connection c[4];
    c[0] = ev.Add(&c[0], [&] {
        calls.push_back(0);
        c[2].Disconnect();  // later in this raise: not called any more
    });
    c[1] = ev.Add(&c[1], [&] {
        calls.push_back(1);
        c[1].Disconnect();  // itself: this call finishes, no later ones
    });
    c[2] = ev.Add(&c[2], [&] { calls.push_back(2); });
    c[3] = ev.Add(&c[3], [&] {
        calls.push_back(3);
        c[0].Disconnect();  // already called in this raise
    });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(c[0].Connected());
    EXPECT_FALSE(c[1].Connected());
    EXPECT_FALSE(c[2].Connected());
    EXPECT_TRUE(c[3].Connected());
    EXPECT_EQ(ev.Count(), 1);
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}

TEST(EventTest, ScopedConnectionEndsAtScopeExitAndMovesWithItsOwner) {
    Event<> ev;
    int hits = 0;
    int k1 = 0, k2 = 0, k3 = 0;
    {
        ScopedConnection scoped = ev.Add(&k1, [&] { ++hits; });
        ev.Raise();
        EXPECT_EQ(hits, 1);
        EXPECT_TRUE(scoped.Connected());
    }
    ev.Raise();
    EXPECT_EQ(hits, 1) << "the subscription ended with its scope";
    EXPECT_EQ(ev.Count(), 0);

    // A component keeps one as a member: moving it moves the subscription, assigning a new
    // one ends the old.
    struct Holder {
        ScopedConnection onRaise;
    };
    std::vector<int> calls;
    auto first = std::make_unique<Holder>();
    first->onRaise = ev.Add(&k1, [&] { calls.push_back(1); });
    Holder second{std::move(first->onRaise)};
    EXPECT_FALSE(first->onRaise.Connected());
    first.reset();  // the moved-from member ends nothing
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    second.onRaise = ev.Add(&k2, [&] { calls.push_back(2); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "the replaced subscription ended";

    Connection kept;
    {
        ScopedConnection released = ev.Add(&k3, [&] { calls.push_back(3); });
        kept = released.Release();
    }
    EXPECT_TRUE(kept.Connected()) << "a released subscription outlives the scoped holder";
    second.onRaise.Disconnect();
    EXPECT_FALSE(second.onRaise.Connected());
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}

TEST(EventTest, AComponentsScopedConnectionEndsWithTheComponent) {
    // No unsubscribe in OnDisable / OnDestroy: the member ends the subscription when the
    // component is freed, so a later raise does not reach freed memory.
    struct Subscriber : Component {
        Event<int>* source = nullptr;
        std::vector<int>* log = nullptr;
        ScopedConnection onValue;
        void Awake() override { onValue = source->Add(this, &Subscriber::On); }
        void On(int v) { log->push_back(v); }
    };
    Scene scene;
    Event<int> ev;
    std::vector<int> log;
    GameObject* go = scene.CreateObject("subscriber");
    scene.Build([&] {
        auto* sub = go->AddComponent<Subscriber>();
        sub->source = &ev;
        sub->log = &log;
    });
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    scene.Destroy(go);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ev.Count(), 0);
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(EventTest, ConnectionOutlivingItsEventDoesNothing) {
    int hits = 0;
    int key = 0;
    Connection plain;
    ScopedConnection scoped;
    {
        Event<> ev;
        plain = ev.Add(&key, [&] { ++hits; });
        scoped = ev.Add(&key, [&] { ++hits; });
        EXPECT_TRUE(plain.Connected());
    }
    EXPECT_FALSE(plain.Connected());
    EXPECT_FALSE(scoped.Connected());
    plain.Disconnect();
    scoped.Disconnect();
    scoped = ScopedConnection{};  // and its destructor at the end of the test: nothing to reach
    EXPECT_EQ(hits, 0);

    // A moved event takes its subscribers and their connections along.
    auto moved = std::make_unique<Event<>>();
    Connection c = moved->Add(&key, [&] { ++hits; });
    Event<> target = std::move(*moved);
    moved.reset();
    EXPECT_TRUE(c.Connected());
    target.Raise();
    EXPECT_EQ(hits, 1);
    c.Disconnect();
    EXPECT_FALSE(target.HasSubscribers());
}

TEST(EventTest, RemoveAndDisconnectMix) {
    std::vector<int> log;
    Listener a{&log, 1};
    {
        // The same pair twice: Remove takes the latest, whose connection then reads as ended.
        Event<int> ev;
        Connection first = ev.Add(&a, &Listener::On);
        Connection second = ev.Add(&a, &Listener::On);
        ev.Remove(&a, &Listener::On);
        EXPECT_TRUE(first.Connected());
        EXPECT_FALSE(second.Connected());
        second.Disconnect();  // already removed: must not take the other one with it
        EXPECT_EQ(ev.Count(), 1);
        first.Disconnect();
        EXPECT_EQ(ev.Count(), 0);
        ev.Remove(&a, &Listener::On);  // nothing left: harmless
    }
    {
        // Disconnecting the latest first leaves Remove the earlier one.
        Event<int> ev;
        Connection first = ev.Add(&a, &Listener::On);
        Connection second = ev.Add(&a, &Listener::On);
        second.Disconnect();
        ev.Remove(&a, &Listener::On);
        EXPECT_FALSE(first.Connected());
        EXPECT_EQ(ev.Count(), 0);
    }
    {
        // Keyed Remove, Clear, and adding after a clear starts fresh connections.
        Event<int> ev;
        int k1 = 0, k2 = 0;
        Connection c1 = ev.Add(&k1, [&](int v) { log.push_back(v); });
        Connection c2 = ev.Add(&k2, [&](int v) { log.push_back(10 + v); });
        ev.Remove(&k1);
        EXPECT_FALSE(c1.Connected());
        EXPECT_TRUE(c2.Connected());
        ev.Clear();
        EXPECT_FALSE(c2.Connected());
        Connection c3 = ev.Add(&k1, [&](int v) { log.push_back(20 + v); });
        c2.Disconnect();
        c1.Disconnect();
        EXPECT_TRUE(c3.Connected()) << "stale connections do not reach a newer subscription";
        log.clear();
        ev.Raise(1);
        EXPECT_EQ(log, (std::vector<int>{21}));
    }
    {
        // Remove during a raise, then Disconnect of the same entry in that raise.
        Event<> ev;
        std::vector<int> calls;
        int k0 = 0, k1 = 0, k2 = 0;
        Connection c1;
        ev.Add(&k0, [&] {
            calls.push_back(0);
            ev.Remove(&k1);
            c1.Disconnect();
        });
        c1 = ev.Add(&k1, [&] { calls.push_back(1); });
        Connection c2 = ev.Add(&k2, [&] { calls.push_back(2); });
        ev.Raise();
        EXPECT_EQ(calls, (std::vector<int>{0, 2}));
        EXPECT_TRUE(c2.Connected());
        EXPECT_EQ(ev.Count(), 2);
    }
}

TEST(RandomTest, RangesAndSeeding) {
    Random::Seed(42);
    int a = Random::Range(0, 1000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000), a) << "same seed, same sequence";
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "upper bound excluded";
        sawMax |= v == 5;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::InsideUnitCircle().SqrLength(), 1.0f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace sf
