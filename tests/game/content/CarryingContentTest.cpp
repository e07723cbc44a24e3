// The carrying content: the stack curve as authored; the shipped machines, pay zones and bins
// clear of the enemies' paths, the obstacles and each other; content whose carrying objects fail
// their checks is refused by the library and the last good content stays in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/carrying/FollowingStack.h"
#include "game/content/ContentCopy.h"
#include "game/content/ContentLoader.h"
#include "game/data/CourierData.h"
#include "game/flow/ContentLibrary.h"
#include "support/ShippedLevels.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

using Points = std::vector<CourierData::CurvePoint>;

// Every case is asked twice, of the authored stack and of the curve object made from it, so the
// two have to agree to within 1e-5, which leaves room for float rounding.
TEST(CarryingContentTest, TheStackCurveIsPiecewiseLinearAndHeldFlatBeyondItsEnds) {
    struct Case {
        const char* name;
        Points points;
        float argument;
        float expected;
    };
    const Points shipped = {{0, 0.35f}, {1, 0.95f}};
    // Starts after 0 and ends before 1, so 0.1 and 1 fall outside and take the end values 0.2 and
    // 0.5. Inside, 0.4 is half way from 0.2 to 0.6 and gives 0.2 + 0.5 * 0.8 = 0.6; 0.7 is half
    // way down the falling piece from 1.0 to 0.5 and gives 0.75.
    const Points bent = {{0.2f, 0.2f}, {0.6f, 1.0f}, {0.8f, 0.5f}};
    // Two points at the same argument make a step: at exactly 0.5 the earlier one's 0.1 counts,
    // just past it the later one's 0.9. A curve without points gives 1.
    const Case cases[] = {
        {"top end", shipped, 0, 0.35f},
        {"bottom end", shipped, 1, 0.95f},
        {"half way", shipped, 0.5f, 0.65f},
        {"a quarter", shipped, 0.25f, 0.5f},
        {"before the first point", bent, 0.1f, 0.2f},
        {"after the last point", bent, 1, 0.5f},
        {"first piece", bent, 0.4f, 0.6f},
        {"second piece, falling", bent, 0.7f, 0.75f},
        {"on a middle point", bent, 0.6f, 1.0f},
        {"one point", {{0.5f, 0.4f}}, 0.9f, 0.4f},
        {"a step", {{0, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.9f}, {1, 0.9f}}, 0.5f, 0.1f},
        {"just past a step", {{0, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.9f}, {1, 0.9f}}, 0.501f, 0.9f},
        {"no points", {}, 0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourierData::Stack stack;
        stack.curve = c.points;
        EXPECT_NEAR(stack.Evaluate(c.argument), c.expected, 1e-5f);
        const FollowingStack::Curve curve = stack.MakeCurve();
        stack.curve.clear();  // the stack's curve keeps its own copy of the points
        EXPECT_NEAR(curve(c.argument), c.expected, 1e-5f);
    }
}

// --- The shipped layout ------------------------------------------------------------------------

struct Box {  // on the ground: centre, half sizes along x and z, degrees about the vertical
    // The boxes below are written as brace lists in this member order, so reordering the members
    // would change their meaning. A list with the centre alone leaves the sizes and the rotation
    // at 0.
    Vec3 centre;
    float halfX = 0, halfZ = 0, rotation = 0;
};

/// Points along the box's outline, on the ground.
std::vector<Vec3> Outline(const Box& b) {
    std::vector<Vec3> out;
    const Quat turn = Quat::Euler(0, b.rotation, 0);
    constexpr int kSteps = 8;
    // The loop includes both ends, t = -1, -0.75 up to 1, so the corners are among the points
    // (each comes twice, once from either side).
    for (int i = 0; i <= kSteps; ++i) {
        const float t = -1 + 2.0f * static_cast<float>(i) / kSteps;
        // One point on each of the four sides per step, laid out round the origin with the box
        // unturned; the turn and then the centre put it on the map.
        for (Vec3 local : {Vec3{t * b.halfX, 0, -b.halfZ}, Vec3{t * b.halfX, 0, b.halfZ},
                           Vec3{-b.halfX, 0, t * b.halfZ}, Vec3{b.halfX, 0, t * b.halfZ}})
            out.push_back(b.centre + turn * local);
    }
    return out;
}

// Sixteen points, 22.5 degrees apart. On the bin's radius of 0.7 neighbours are about 0.27 apart.
std::vector<Vec3> Circle(Vec3 centre, float radius) {
    std::vector<Vec3> out;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 8;
        out.push_back(centre + Vec3{radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return out;
}

// Projects the point on the line through a and b, then clamps to the segment, so beyond an end the
// distance is to that end. With a at the origin, b at x = 2 and p at x = 5, z = 4, t is 10 / 4 =
// 2.5, clamped to 1, and the distance is 5.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float lengthSq = Vec3::Dot(ab, ab);
    // Two points in the same place give a length of 0; t = 0 then measures to a instead of
    // dividing by zero.
    const float t = lengthSq > 0 ? std::clamp(Vec3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0;
    return Vec3::Distance(p, a + ab * t);
}

/// How far the point lies outside the box (negative inside).
float OutsideBy(Vec3 p, const Box& b) {
    // Turning the offset back into the box's own axes lets the half sizes be compared directly.
    const Vec3 local = Quat::Euler(0, b.rotation, 0).Inverse() * (p - b.centre);
    // The larger overshoot counts. Past a corner this is less than the true distance (0.3 and 0.4
    // give 0.4, not 0.5), so the test errs on the strict side.
    return std::max(std::abs(local.x) - b.halfX, std::abs(local.z) - b.halfZ);
}

// Footprints as the level shows them, a little generous: the bigger machine body with its plinth,
// an output tile, a pay pad, the can of the bin.
constexpr float kBodyHalfX = 1.6f, kBodyHalfZ = 1.4f;
constexpr float kTileHalf = 0.5f;
constexpr float kPadHalf = 1.3f;
constexpr float kBinRadius = 0.7f;
// Trigger volumes: the machine's reaches this far past its output points; the bin's and the
// character's are circles.
constexpr float kPickupMargin = 1.1f;
// Wider than the can itself: the can is held against paths and obstacles, this circle against the
// other trigger volumes.
constexpr float kBinVolumeRadius = 1.5f;
constexpr float kCharacterVolumeRadius = 1.0f;
/// Enemies pass within ±1 unit of a route line and have a body of their own.
constexpr float kTrafficClearance = 1.5f;

// Two rounds for a level: first what is visible on the ground against the enemies' lines and the
// solid boxes, then the trigger volumes against each other in pairs.
TEST(CarryingContentTest, TheShippedMachinesPayZonesAndBinsStayOffTheEnemiesPathsTheObstaclesAndEachOther) {
    ContentDatabase db;
    std::vector<std::string> errors;
    // Has to stop the test on failure: with no levels read, the loop below would pass without
    // checking anything.
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    for (const LevelData& level : db.levels) {
        SCOPED_TRACE(level.file);
        struct Thing {
            std::string name;
            std::vector<Vec3> outline;
        };
        std::vector<Thing> things;
        // The body turns with the machine, while the output tiles stay square with the map. Output
        // points are used as map positions, not as offsets from the machine.
        for (const LevelData::Machine& m : level.machines) {
            things.push_back({m.name, Outline({m.position, kBodyHalfX, kBodyHalfZ, m.rotation})});
            for (const Vec3& p : m.outputPoints)
                things.push_back({m.name + " output point", Outline({p, kTileHalf, kTileHalf, 0})});
        }
        for (const LevelData::PayZone& z : level.payZones)
            things.push_back({z.name, Outline({z.position, kPadHalf, kPadHalf, 0})});
        // Checked before the bin's position is used; a level without a bin ends the whole test
        // here.
        ASSERT_TRUE(level.bin.exists);
        things.push_back({"bin", Circle(level.bin.position, kBinRadius)});

        // Enemies walk the routes, then from a route's end to any attack slot.
        std::vector<std::pair<Vec3, Vec3>> traffic;
        for (const LevelData::Route& route : level.routes) {
            // Starts at 1 because a line joins a waypoint to the one before it: four waypoints
            // give three lines.
            for (size_t i = 1; i < route.waypoints.size(); ++i)
                traffic.emplace_back(route.waypoints[i - 1].position, route.waypoints[i].position);
            // Any route may lead to any slot, so all combinations are added: two routes and five
            // slots give ten lines. Taking the last waypoint needs a route that has some; loading
            // refuses one with fewer than two.
            for (const LevelData::Building& building : level.buildings)
                for (const LevelData::AttackSlot& slot : building.slots)
                    traffic.emplace_back(route.waypoints.back().position, slot.position);
        }
        // Authored sizes are full widths, while a box holds half sizes, hence the halving.
        std::vector<Box> solids;
        for (const LevelData::Obstacle& o : level.obstacles)
            solids.push_back({o.position, o.size.x / 2, o.size.z / 2, o.rotation});
        for (const LevelData::Building& b : level.buildings)
            solids.push_back({b.position, b.size.x / 2, b.size.z / 2, b.rotation});

        for (const Thing& thing : things) {
            // Starting from the largest float means that a level with no lines or no solids passes
            // that check.
            float nearestTraffic = std::numeric_limits<float>::max();
            float nearestSolid = std::numeric_limits<float>::max();
            for (const Vec3& p : thing.outline) {
                // Measuring from outline points is close enough: on a machine's longer side they
                // are 0.4 apart, so a line crossing it passes within 0.2 of one, far below the
                // clearance asked for.
                for (const auto& [a, b] : traffic) nearestTraffic = std::min(nearestTraffic, SegmentDistance(p, a, b));
                for (const Box& s : solids) nearestSolid = std::min(nearestSolid, OutsideBy(p, s));
            }
            EXPECT_GE(nearestTraffic, kTrafficClearance) << thing.name << " lies in the enemies' way";
            // The distance is negative when an outline point lies inside a solid, so an overlap
            // fails as well as a gap that is too narrow.
            EXPECT_GT(nearestSolid, 0.25f) << thing.name << " runs into an obstacle or a building";
        }

        // No two trigger volumes touch, so the character is in one at a time (and in none at its
        // start). Rotation 0 keeps a machine's volume square with the map.
        struct Volume {
            std::string name;
            Box box;           ///< when radius is 0
            float radius = 0;  ///< a circle round box.centre otherwise
        };
        std::vector<Volume> volumes;
        for (const LevelData::Machine& m : level.machines) {
            ASSERT_FLOAT_EQ(m.rotation, 0) << m.name;
            // The first point is read on the next line, so the list must not be empty.
            ASSERT_FALSE(m.outputPoints.empty());
            // Low and high grow into the rectangle that encloses the output points.
            Vec3 low = m.outputPoints[0], high = m.outputPoints[0];
            for (const Vec3& p : m.outputPoints) {
                low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
            }
            // The volume is centred on that rectangle and widened by the margin on all sides.
            // Points at x = -10.2 and z = -3, -2, -1 give a centre of (-10.2, -2), a half size of
            // 1.1 along x and of 1 + 1.1 = 2.1 along z.
            volumes.push_back(
                {m.name,
                 {(low + high) * 0.5f, (high.x - low.x) / 2 + kPickupMargin, (high.z - low.z) / 2 + kPickupMargin, 0}});
        }
        for (const LevelData::PayZone& z : level.payZones)
            volumes.push_back({z.name, {z.position, kPadHalf, kPadHalf, 0}});
        // A radius above 0 is what marks a volume as a circle for the gap function; its half sizes
        // stay 0 and unused.
        volumes.push_back({"bin", {level.bin.position}, kBinVolumeRadius});
        volumes.push_back({"character's start", {level.player.position}, kCharacterVolumeRadius});
        // Free space between two volumes, negative when they overlap. Two boxes are apart as soon
        // as one axis separates them, so the larger axis gap counts: half sizes 1.3 and 1.1 with
        // centres 5 apart along x leave 2.6.
        auto gap = [](const Volume& a, const Volume& b) {
            if (a.radius == 0 && b.radius == 0)
                return std::max(std::abs(a.box.centre.x - b.box.centre.x) - a.box.halfX - b.box.halfX,
                                std::abs(a.box.centre.z - b.box.centre.z) - a.box.halfZ - b.box.halfZ);
            if (a.radius > 0 && b.radius > 0) return Vec3::Distance(a.box.centre, b.box.centre) - a.radius - b.radius;
            // Both like pairs have returned by now, so exactly one of the two is a circle.
            const Volume& circle = a.radius > 0 ? a : b;
            const Volume& box = a.radius > 0 ? b : a;
            // How far the circle's centre lies past the box's side, 0 when it is level with the
            // box. A centre 4 away from a box of half size 1.3 gives 2.7; with dz = 0 and a radius
            // of 1.5 the gap is 1.2.
            const float dx = std::max(std::abs(circle.box.centre.x - box.box.centre.x) - box.box.halfX, 0.0f);
            const float dz = std::max(std::abs(circle.box.centre.z - box.box.centre.z) - box.box.halfZ, 0.0f);
            // With the centre inside the box both parts are 0 and the result is minus the radius,
            // which still fails the check.
            return std::sqrt(dx * dx + dz * dz) - circle.radius;
        };
        // The gap is the same both ways round, so starting j after i takes each pair once and
        // never a volume with itself.
        for (size_t i = 0; i < volumes.size(); ++i)
            for (size_t j = i + 1; j < volumes.size(); ++j)
                EXPECT_GT(gap(volumes[i], volumes[j]), 0.1f) << volumes[i].name << " and " << volumes[j].name;
    }
}

// --- The bin off the carrying ways --------------------------------------------------------------

// The old bridge bin stood beside the bullet machine's output, on the walk to the cannons; a bin
// across the river from the machine is reached by the walk to the far pads over the bridge. A
// bin in the corner by the base is clear.
TEST(CarryingContentTest, ABinWithinReachOfAWayFromAMachineToADeployZoneIsAFault) {
    struct Case {
        const char* name;
        const char* bin;
        std::string expected;  ///< the fault's start; empty: none
    };
    const std::string prefix = "levels/02-bridge.json: /bin/position: the bin ";
    const Case cases[] = {
        {"beside the bullet output", "[-6.5, -3.3]",
         prefix + "(-6.5, -3.3) is 1.2 m from the way from the machine \"BulletMachine\" to deploy zone 0 (6, -2.5)"},
        {"at the bridge's far end", "[-2, 4.5]", prefix + "(-2, 4.5) is "},
        {"in the corner by the base", "[-15, -10]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ContentCopy copy;
        copy.Edit("levels/02-bridge.json", R"("bin": { "position": [-15, -10] })",
                  std::string(R"("bin": { "position": )") + c.bin + " }");
        ContentDatabase db;
        std::vector<std::string> errors;
        const bool ok = ContentLoader::LoadAll(copy.dir(), db, errors);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << ::testing::PrintToString(errors);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_TRUE(errors[0].starts_with(c.expected)) << errors[0];
        EXPECT_NE(errors[0].find("keep it 1.95 m off the way"), std::string::npos) << errors[0];
    }
}

// --- Refused content -------------------------------------------------------------------------

TEST(CarryingContentTest, CarryingFaultsAreRefusedByTheLibraryAndTheLastGoodContentStays) {
    TestWorld world;
    test::ContentCopy copy;
    ContentLibrary library{copy.dir()};
    ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults());
    library.SetWatch(true);
    const std::string goodUpgrades = copy.Read("assets/upgrades.json");
    const std::string goodBridge = copy.Read("levels/02-bridge.json");

    copy.Edit("assets/upgrades.json", R"("startValue": 10, "upgradeStep": 5)",
              R"("startValue": 10, "upgradeStep": -5)");
    copy.Edit("assets/upgrades.json", R"("startValue": 6, "upgradeStep": 0.6, "startCost": 50, "costStep": 40 })",
              R"("startValue": 6, "upgradeStep": 0.6, "startCost": 50 })");
    copy.Edit("levels/02-bridge.json", R"("outputPoints": [[-10.2, -3], [-10.2, -2], [-10.2, -1]])",
              R"("outputPoints": [])");
    copy.Edit("levels/02-bridge.json", R"({ "name": "CannonPayZone", "machine": "CannonMachine", )",
              R"({ "name": "CannonPayZone", )");
    const std::vector<std::string> faults = {
        R"(assets/upgrades.json: /upgrades/player/speed: missing field "costStep")",
        "assets/upgrades.json: /upgrades/player/damage/upgradeStep: expected a number from 0 to 100000, found -5",
        "levels/02-bridge.json: /machines/0/outputPoints: a machine needs at least one output point",
        R"(levels/02-bridge.json: /payZones/1: missing field "machine")",
    };
    {
        LogCapture log;
        EXPECT_FALSE(library.Refresh());
        for (const std::string& fault : faults) EXPECT_TRUE(log.Contains(fault, LogLevel::Error)) << fault;
    }
    EXPECT_EQ(library.faults(), faults);
    EXPECT_EQ(library.generation(), 1);
    ASSERT_TRUE(library.loaded());
    const ContentDatabase& inUse = library.content();
    EXPECT_EQ(inUse.levels.at(1).machines.at(0).outputPoints.size(), 3u);
    EXPECT_EQ(inUse.levels.at(1).payZones.at(1).machine, "CannonMachine");
    const UpgradeSetData* upgrades = inUse.upgrades.Find("player");
    ASSERT_NE(upgrades, nullptr);
    EXPECT_FLOAT_EQ(upgrades->damage.UpgradeStep, 5);
    EXPECT_EQ(upgrades->speed.CostStep, 40);
    EXPECT_EQ(library.levels().levels.size(), test::LevelFiles(copy.dir()).size())
        << "the level list built from the good content stays";

    copy.Write("assets/upgrades.json", goodUpgrades);
    copy.Write("levels/02-bridge.json", goodBridge);
    EXPECT_TRUE(library.Refresh());
    EXPECT_TRUE(library.faults().empty());
}

}  // namespace
}  // namespace sf
