#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"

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
    int key1, key2;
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
    int key0, key1, key2, key3;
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
    int key0, key1, key2;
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
