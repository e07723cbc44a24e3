// What a disc on a level's ground runs into: each object reports its kind, which the checks
// decide by, and a reason for the fault message.
#include <gtest/gtest.h>

#include <vector>

#include "game/content/LevelLayout.h"

namespace sf {
namespace {

using Kind = LevelLayout::Kind;

/// One object of every kind, far apart, and a route along the bottom edge.
LevelData Level() {
    // Objects sit on a grid 20 apart in x and z, so a small disc set on one centre can touch only
    // that object. The fort, 4 by 4 on the ground, reaches just 2 from its middle.
    LevelData level;
    level.obstacles.push_back({.position = {-20, 0, 20}, .size = {2, 1, 2}});
    level.buildings.push_back({.name = "Fort", .position = {0, 0, 20}, .size = {4, 3, 4}, .slots = {{{0, 0, 16}}}});
    level.machines.push_back({.name = "BulletMachine",
                              .kind = "bullets",
                              .item = "pack",
                              .position = {20, 0, 20},
                              .outputPoints = {{20, 0, 17}}});
    // The zone refers to its machine by name, so this text has to match the machine pushed above.
    level.payZones.push_back({.name = "BulletPayZone", .machine = "BulletMachine", .position = {-20, 0, 0}});
    level.bin = {.exists = true, .position = {0, 0, 0}};
    level.station = {.exists = true, .position = {20, 0, 0}};
    // The route runs at z = -20, a full 20 below the row of pay zone, bin and station, so the case
    // on the way meets no other object.
    level.routes.push_back({.waypoints = {{.position = {-30, 0, -20}}, {.position = {30, 0, -20}}}});
    return level;
}

TEST(LevelLayoutTest, EachObjectAPadRunsIntoIsReportedWithItsKind) {
    const LevelLayout layout(Level());
    struct Case {
        Vec3 at;
        Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {{-20, 0, 20}, Kind::Obstacle, "overlaps the obstacle /obstacles/0"},
        {{0, 0, 20}, Kind::Building, "overlaps the building \"Fort\""},
        {{20, 0, 20}, Kind::Machine, "overlaps the machine \"BulletMachine\""},
        {{-20, 0, 0}, Kind::PayZone, "overlaps the pay zone \"BulletPayZone\""},
        {{0, 0, 0}, Kind::Bin, "overlaps the bin"},
        {{20, 0, 0}, Kind::StationPad, "overlaps the upgrade station's pad"},
        {{20, 0, LevelData::kStationKioskDistance}, Kind::StationKiosk, "overlaps the upgrade station's kiosk"},
        {{0, 0, -20}, Kind::EnemyWay, "lies in the enemies' way along /routes/0"},
    };
    // The pad and the kiosk belong to one station but are separate cases: each place must give its
    // own kind and nothing of the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::vector<LevelLayout::Conflict> conflicts = layout.DiscConflicts(c.at, 0.3f);
        // Stops the test here when the count is off, as the next lines read the first entry.
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts[0].kind, c.kind);
        // Only the start of the reason is compared, so the layout may add details after it.
        EXPECT_TRUE(conflicts[0].reason.starts_with(c.reason)) << conflicts[0].reason;
    }
    // This point is 10 away in both x and z from the obstacle, the fort, the pay zone and the bin.
    EXPECT_TRUE(layout.DiscConflicts({-10, 0, 10}, 0.3f).empty()) << "open ground";
}

}  // namespace
}  // namespace sf
