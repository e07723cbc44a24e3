// Pools of scene components: filling, taking, returning, growing, and pools by key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "game/common/ComponentPool.h"
#include "game/common/ComponentPoolDictionary.h"

namespace sf {
namespace {

// Exercises pools that build scene components through a factory, switch them off while they wait
// and hand them out again. The component here stores the return action a pool gives it, calls that
// action to go back, and counts how often one was set. The fixture's factory creates each object
// under a common owner and numbers it, so tests can tell by name, count and active state whether a
// take built something new or reused a waiting object.
class Pooled : public Component, public IPoolable<Pooled> {
public:
    void SetReturnAction(std::function<void(Pooled*)> returnAction) override {
        _returnAction = std::move(returnAction);
        ++returnActionsSet;
    }
    void ReturnToPool() override { _returnAction(this); }

    int returnActionsSet = 0;

private:
    std::function<void(Pooled*)> _returnAction;
};

class ComponentPoolTest : public ::testing::Test {
protected:
    // Makes pooled objects under `owner`, named `name` + a running number kept in `counter`.
    ComponentPool<Pooled>::FactoryMethod Factory(std::string name, int& counter) {
        // The name is copied but the counter is captured by reference, so the caller's counter has
        // to outlive the pool that keeps this factory.
        return [this, name, &counter] {
            // Counted before naming, so the first object is number 1, as in "Coin1".
            ++counter;
            return scene.CreateObject(name + std::to_string(counter), owner)->AddComponent<Pooled>();
        };
    }
    int CountActive(const std::string& prefix) const {
        int n = 0;
        // Objects are matched by name prefix, since rfind(prefix, 0) can match only at position 0.
        // Switched-off children are visited too, which is why the active state is checked
        // separately.
        for (Transform* t : owner->transform().children())
            if (t->gameObject().name().rfind(prefix, 0) == 0 && t->gameObject().activeSelf()) ++n;
        return n;
    }
    int CountAll(const std::string& prefix) const {
        int n = 0;
        for (Transform* t : owner->transform().children())
            if (t->gameObject().name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Scene scene;
    GameObject* owner = scene.CreateObject("Pool");
    int made = 0;
};

TEST_F(ComponentPoolTest, FillsUpFrontWithSwitchedOffComponentsThatKnowTheirPool) {
    ComponentPool<Pooled> pool(Factory("Coin", made), 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(CountAll("Coin"), 3);
    EXPECT_EQ(CountActive("Coin"), 0);
    // A count of 1 shows that each object got its return action when it was made, before anyone
    // took it.
    for (Transform* t : owner->transform().children())
        EXPECT_EQ(t->gameObject().GetComponent<Pooled>()->returnActionsSet, 1);
}

TEST_F(ComponentPoolTest, SizeZeroBuildsOnTheFirstTakeAndKeepsItOnceReturned) {
    ComponentPool<Pooled> pool(Factory("Coin", made), 0);
    EXPECT_EQ(made, 0);

    Pooled* first = pool.Take();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(first->gameObject().activeSelf());
    // An object built on demand is given its return action just like one built up front.
    EXPECT_EQ(first->returnActionsSet, 1);

    first->ReturnToPool();
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The same pointer with made still at 1 means the take reused the object and did not call the
    // factory.
    EXPECT_EQ(pool.Take(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(made, 1);
}

TEST_F(ComponentPoolTest, GrowsPastItsSizeAndSettlesAtTheMostEverInUse) {
    ComponentPool<Pooled> pool(Factory("Coin", made), 3);
    Pooled* taken[4];
    for (auto& p : taken) p = pool.Take();
    EXPECT_EQ(made, 4);
    EXPECT_EQ(CountActive("Coin"), 4);
    // A set drops duplicates, so size 4 proves that no object was handed out twice.
    EXPECT_EQ((std::set<Pooled*>(std::begin(taken), std::end(taken))).size(), 4u);

    // Returned in order 0 to 3, so index 3 waits on top and the loop below counts down.
    for (Pooled* p : taken) p->ReturnToPool();
    EXPECT_EQ(CountActive("Coin"), 0);

    // All four wait now: four more takes create nothing and hand them out newest first.
    for (int i = 3; i >= 0; --i) EXPECT_EQ(pool.Take(), taken[i]);
    EXPECT_EQ(made, 4);
    // The four are in use again, so a fifth take has to build.
    pool.Take();
    EXPECT_EQ(made, 5);
}

TEST_F(ComponentPoolTest, TakesTheMostRecentlyReturnedFirst) {
    ComponentPool<Pooled> pool(Factory("Coin", made), 2);
    Pooled* a = pool.Take();
    Pooled* b = pool.Take();
    // a goes back first and b last, which puts b next in line.
    a->ReturnToPool();
    b->ReturnToPool();
    Pooled* next = pool.Take();
    EXPECT_EQ(next, b);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.Take(), a);
}

TEST_F(ComponentPoolTest, AWaitingObjectDestroyedFromOutsideIsNeverHandedOut) {
    ComponentPool<Pooled> pool(Factory("Coin", made), 2);
    Pooled* a = pool.Take();
    Pooled* b = pool.Take();
    a->ReturnToPool();
    b->ReturnToPool();
    // b was returned last and would be taken next, so the pool has to pass over it.
    scene.Destroy(&b->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(pool.Take(), a);
    // Still 2: the take fell through to a and did not build a replacement.
    EXPECT_EQ(made, 2);
}

TEST_F(ComponentPoolTest, ReturningAfterThePoolIsGoneLeavesTheObjectAlone) {
    auto pool = std::make_unique<ComponentPool<Pooled>>(Factory("Coin", made), 1);
    Pooled* inUse = pool->Take();
    pool.reset();
    // The return action must cope with its pool being gone. The object belongs to the scene, so it
    // survives and simply stays switched on.
    inUse->ReturnToPool();
    EXPECT_TRUE(inUse->gameObject().activeSelf());
}

enum class Kind { Basic, Big };

TEST_F(ComponentPoolTest, DictionaryTakesAndReturnsPerKey) {
    // Declared before the dictionary because the factories hold references to them.
    int basics = 0, bigs = 0;
    ComponentPoolDictionary<Kind, Pooled> pools(2);
    pools.Add(Kind::Basic, Factory("Basic", basics), 1);
    pools.Add(Kind::Big, Factory("Big", bigs), 1);

    Pooled* big = pools.Take(Kind::Big);
    EXPECT_EQ(big->gameObject().name(), "Big1");
    EXPECT_EQ(pools.Take(Kind::Basic)->gameObject().name(), "Basic1");

    // Goes back through the dictionary by key here, not through the component's own ReturnToPool.
    pools.Return(Kind::Big, big);
    EXPECT_FALSE(big->gameObject().activeSelf());
    EXPECT_EQ(pools.Take(Kind::Big), big);
    EXPECT_EQ(bigs, 1);
    ComponentPoolDictionary<Kind, Pooled> empty(1);
    // A key that was not added throws; the dictionary does not build a pool for it.
    EXPECT_THROW(empty.Take(Kind::Basic), std::out_of_range);
}

TEST_F(ComponentPoolTest, AddingUnderAUsedKeyReplacesThePoolAndStrandsTheOldOnesObjects) {
    int first = 0, second = 0;
    ComponentPoolDictionary<Kind, Pooled> pools(1);
    pools.Add(Kind::Basic, Factory("Old", first), 2);
    // Leaves one old object in use and one waiting when the pool is replaced.
    Pooled* oldInUse = pools.Take(Kind::Basic);
    pools.Add(Kind::Basic, Factory("New", second), 2);

    EXPECT_EQ(pools.Take(Kind::Basic)->gameObject().name().rfind("New", 0), 0u);
    EXPECT_EQ(pools.Take(Kind::Basic)->gameObject().name().rfind("New", 0), 0u);
    EXPECT_EQ(second, 2);
    // Replacing the pool destroys nothing: both old objects remain in the scene, and the one in
    // use stays active.
    EXPECT_EQ(CountAll("Old"), 2);
    EXPECT_EQ(CountActive("Old"), 1);

    // Its return action still reaches the old pool, which switches it off like before.
    oldInUse->ReturnToPool();
    EXPECT_EQ(CountActive("Old"), 0);
    // Both new objects are in use, so this take builds a third. Had the returned old object been
    // reachable, second would have stayed at 2.
    pools.Take(Kind::Basic);
    EXPECT_EQ(second, 3) << "the old pool's objects are out of reach";
    EXPECT_EQ(first, 2);
}

}  // namespace
}  // namespace sf
