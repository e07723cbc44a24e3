// The cannon upgrader: the next level is found by its Level value wherever it stands in the
// list, a missing next level (or its view) means no upgrade, an upgrade keeps the bullets and
// takes the new range at once, the new view is the only one on and opens at once, and the zone
// exists only while the cannon stands deployed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/game/cannons/UpgradableCannonKit.h"

namespace sf {
namespace {

using cannon_test::BuiltCannon;
using cannon_test::CannonLevels;
using cannon_test::MakeCannon;

// Drives a cannon through its levels by two separate steps: UpgradeSettings looks for the entry
// whose Level is one higher and hands it to the cannon, and UpgradeView then swaps the look to
// match the level already reached. Both a settings entry and a view for the next level are needed,
// otherwise UpgradeSettings returns false and the settings stay. The collider checks follow the
// zone through unfolding, pick-up and folding. Settings are compared by address, so the levels are
// declared before the world whose cannon points to them and outlive it.
TEST(CannonUpgraderTest, TheNextLevelIsFoundByItsLevelValueNotByItsPlaceInTheList) {
    CannonLevels l;
    // Equal in content but at another address, so the pointer comparison can tell which of the two
    // entries was taken.
    CannonSettings secondTwo = l.level[1];  // a second entry of level 2, later in the list
    struct Case {
        std::string name;
        std::vector<const CannonSettings*> list;
        int startLevel;
        std::vector<const CannonSettings*> reached;  ///< settings after each upgrade, in turn
    };
    const std::vector<Case> cases = {
        {"in order", {&l.level[0], &l.level[1], &l.level[2]}, 1, {&l.level[1], &l.level[2]}},
        {"out of order", {&l.level[2], &l.level[0], &l.level[1]}, 1, {&l.level[1], &l.level[2]}},
        {"reversed, from 2", {&l.level[2], &l.level[1], &l.level[0]}, 2, {&l.level[2]}},
        {"level 2 missing", {&l.level[0], &l.level[2]}, 1, {}},
        {"at the top", {&l.level[1], &l.level[0]}, 2, {}},
        {"two entries of level 2: the first in list order", {&l.level[0], &l.level[1], &secondTwo}, 1, {&l.level[1]}},
        {"an empty list", {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // Levels count from 1 and the array from 0. For the list 3, 1, 2 starting at 1, the
        // upgrader must find 2 in the last place and then 3 in the first.
        BuiltCannon b = MakeCannon(world.scene(), &l.level[c.startLevel - 1], c.list, {0, 0, 0});
        world.Step();
        for (const CannonSettings* expected : c.reached) {
            ASSERT_TRUE(b.upgrader->CanBeUpgraded());
            ASSERT_TRUE(b.upgrader->UpgradeSettings());
            EXPECT_EQ(b.cannon->Settings(), expected);
            EXPECT_EQ(b.upgrader->Level(), expected->Level);
        }
        const CannonSettings* last = b.cannon->Settings();
        EXPECT_FALSE(b.upgrader->CanBeUpgraded());
        EXPECT_FALSE(b.upgrader->UpgradeSettings());
        EXPECT_EQ(b.cannon->Settings(), last) << "no next level: the settings stay";
    }
}

TEST(CannonUpgraderTest, ALevelWithoutAViewCannotBeReached) {
    CannonLevels l;
    TestWorld world;
    BuiltCannon b = MakeCannon(world.scene(), &l.level[0], l.list, {0, 0, 0}, /*viewCount=*/1);
    world.Step();
    // The entry for level 2 is found, so the refusals below come from the missing view alone.
    EXPECT_EQ(b.upgrader->FindLevelSettings(2), &l.level[1]);
    EXPECT_FALSE(b.upgrader->CanBeUpgraded());
    EXPECT_FALSE(b.upgrader->UpgradeSettings());
    EXPECT_EQ(b.cannon->Settings(), &l.level[0]);
}

TEST(CannonUpgraderTest, AnUpgradeTakesTheNewRangeAtOnceAndKeepsBulletsAndView) {
    CannonLevels l;
    TestWorld world;
    BuiltCannon b = MakeCannon(world.scene(), &l.level[0], l.list, {0, 0, 0});
    world.Step();
    EXPECT_EQ(b.cannon->CurrentBulletsCount(), 5);
    EXPECT_FLOAT_EQ(b.range->radius(), 4);
    std::vector<int> changes;
    b.cannon->OnBulletAmountChanged.Add(&changes, [&changes](int n) { changes.push_back(n); });

    // The merge adds its bullets first; a single change to 8 then shows that the upgrade neither
    // reloads nor raises the event again.
    b.upgrader->AddBullets(3);
    ASSERT_TRUE(b.upgrader->UpgradeSettings());
    EXPECT_EQ(b.cannon->CurrentBulletsCount(), 8) << "3 merged onto 5, not the new level's 9";
    EXPECT_EQ(changes, (std::vector<int>{8}));
    EXPECT_FLOAT_EQ(b.range->radius(), 5);
    EXPECT_EQ(b.cannon->View(), b.views[0]) << "the view changes only when the merge arrives";
    EXPECT_TRUE(b.views[0]->gameObject().activeSelf());
    EXPECT_FALSE(b.views[1]->gameObject().activeSelf());
}

TEST(CannonUpgraderTest, UpgradeViewLeavesOnlyTheNewLevelsViewOnOpenAndPlaysThePoof) {
    CannonLevels l;
    TestWorld world;
    BuiltCannon b = MakeCannon(world.scene(), &l.level[0], l.list, {0, 0, 0});
    world.Step();
    EXPECT_FALSE(b.poof->IsEmitting());
    for (int target : {2, 3}) {
        SCOPED_TRACE(target);
        // Settings go first: UpgradeView picks the view from the level the cannon has by then, 2
        // and then 3.
        ASSERT_TRUE(b.upgrader->UpgradeSettings());
        b.upgrader->UpgradeView();
        EXPECT_TRUE(b.poof->IsEmitting());
        // Going over all three views also proves that the one before was switched off: for target
        // 3 only index 2 is on.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.views[static_cast<size_t>(i)]->gameObject().activeSelf(), i == target - 1) << i;
        EXPECT_EQ(b.cannon->View(), b.views[static_cast<size_t>(target - 1)]);
        EXPECT_EQ(b.rescaleParents[static_cast<size_t>(target - 1)]->localScale(), (Vec3{2, 2, 2})) << "open at once";
        world.Step();
    }
}

TEST(CannonUpgraderTest, TheZoneIsOnOnlyWhileTheCannonStandsDeployed) {
    CannonLevels l;
    TestWorld world;
    BuiltCannon b = MakeCannon(world.scene(), &l.level[0], l.list, {0, 0, 0});
    world.Step();
    EXPECT_FALSE(b.zone->enabled()) << "boxed";

    b.cannon->UnpackCannon();
    world.StepSeconds(0.9f);
    EXPECT_FALSE(b.zone->enabled()) << "unfolding";
    const float unfold = world.StepUntil([&] { return b.cannon->IsDeployed(); }, 1);
    ASSERT_GE(unfold, 0);
    EXPECT_TRUE(b.zone->enabled());
    EXPECT_TRUE(b.range->enabled());

    // Picking up switches off the zone, the range and the solid collider by itself, before
    // PackCannon is called.
    EXPECT_EQ(b.upgrader->PickUpCannon(), b.cannon);
    EXPECT_FALSE(b.zone->enabled());
    EXPECT_FALSE(b.range->enabled());
    EXPECT_FALSE(b.solid->enabled());

    // Packed, carried and deployed again: the zone comes back with the next unfold.
    b.cannon->PackCannon();
    // Longer than the 1 s unfold, so nothing left over from the first one turns the zone on again.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(b.zone->enabled());
    b.cannon->UnpackCannon();
    ASSERT_GE(world.StepUntil([&] { return b.cannon->IsDeployed(); }, 2), 0);
    EXPECT_TRUE(b.zone->enabled());
}

TEST(CannonUpgraderTest, TheZoneIsTheUpgradersOwnColliderOnly) {
    CannonLevels l;
    TestWorld world;
    BuiltCannon b = MakeCannon(world.scene(), &l.level[0], l.list, {0, 0, 0});
    // All three colliders belong to the same built cannon, so the answer must depend on which
    // collider it is.
    EXPECT_TRUE(b.upgrader->IsZone(*b.zone));
    EXPECT_FALSE(b.upgrader->IsZone(*b.range));
    EXPECT_FALSE(b.upgrader->IsZone(*b.solid));
}

TEST(CannonUpgraderTest, AHighestLevelCannonIsNeverUpgradableButCanBePickedUp) {
    CannonLevels l;
    TestWorld world;
    // Index 2 is level 3, so the search for a level 4 finds nothing, while pick-up does not depend
    // on an upgrade being possible.
    BuiltCannon b = MakeCannon(world.scene(), &l.level[2], l.list, {0, 0, 0});
    world.Step();
    b.cannon->UnpackCannon();
    ASSERT_GE(world.StepUntil([&] { return b.cannon->IsDeployed(); }, 2), 0);
    EXPECT_EQ(b.upgrader->Level(), 3);
    EXPECT_FALSE(b.upgrader->CanBeUpgraded());
    EXPECT_EQ(b.upgrader->PickUpCannon(), b.cannon);
    EXPECT_FALSE(b.zone->enabled());
}

}  // namespace
}  // namespace sf
