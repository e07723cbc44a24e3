/*
 * Feeds camera settings to LevelFraming::Check and compares the faults it returns, each a path
 * into the level data with a reason. The first two tests start from the same three-building level
 * and change its cameras, once for the base and follow views and once for the camera switches. The
 * last test needs no level: it measures how ViewFootprint maps a view's corners to the ground and
 * a point back to the picture. No scene is built and no frame is run, so the results rest on the
 * numbers given here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/common/ViewFootprint.h"
#include "game/content/LevelFraming.h"

using namespace sf;

namespace {

// The first level's base: three buildings along the bottom of a 40 x 40 map, at their sizes.
LevelData ThreeBuildings() {
    LevelData level;
    level.map.width = 40;
    level.map.depth = 40;
    // The sign of x picks name, place and size: -9 gives the Barracks, 0 the Keep and 9 the
    // Workshop. The Keep sits 2 further down and is 5 deep, so it reaches z = -16.5, with the
    // map's edge at -20. Faults are expected in this order too.
    for (float x : {-9.0f, 0.0f, 9.0f}) {
        LevelData::Building b;
        b.name = x < 0 ? "Barracks" : x > 0 ? "Workshop" : "Keep";
        b.position = {x, 0, x == 0 ? -14.0f : -12.0f};
        b.size = x < 0 ? Vec3{5, 3.5f, 4} : x > 0 ? Vec3{5, 3, 4} : Vec3{6, 5, 5};
        level.buildings.push_back(b);
    }
    return level;
}

std::string Joined(const std::vector<LevelFraming::Fault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.path + ": " + f.reason + "\n";
    return out;
}

}  // namespace

TEST(LevelFramingTest, ViewsThatShowOffTheMapOrMissABuildingAreFaultsWithTheirPlace) {
    struct Case {
        const char* what;
        Vec3 basePosition, baseLookAt, followOffset;
        float mapSize;
        // An empty list means that the view must give no fault at all.
        std::vector<std::string> expected;  // a piece of each fault, in order
    };
    // The third case's base view passes, so the last case reuses it with a longer follow offset:
    // its fault can then only come from the follow view.
    const Case cases[] = {
        {"the old straight-on view: ground beyond the bottom edge, the side buildings cut",
         {0, 34, -44},
         {0, 0, -11},
         {0, 28, -19},
         40,
         {"/cameras/baseCamera: the view at 540 x 960 shows ground off the map: its bottom left corner",
          "\"Barracks\" is not in the win and loss view", "\"Workshop\" is not in the win and loss view"}},
        {"close along the row (the old view): every middle shows, the ends are cut",
         {-19.4f, 20.7f, -11.7f},
         {-2, 0, -11.7f},
         {0, 28, -19},
         40,
         {"\"Barracks\" is not in the win and loss view at 540 x 960: it reaches 95.5% of the half picture",
          "\"Keep\" is not in the win and loss view at 540 x 960: it reaches 103.9% of the half picture",
          "\"Workshop\" is not in the win and loss view at 540 x 960: it reaches 100.8%"}},
        {"further back along the row: each building whole, the floor to every corner",
         {-21.4f, 27.9f, -12.9f},
         {-2, 0, -11.2f},
         {0, 28, -19},
         40,
         {}},
        {"a view into the sky", {-19.4f, 2, -11.7f}, {-2, 3, -11.7f}, {0, 28, -19}, 40, {"looks above the horizon"}},
        {"a follow view wider than a small map",
         {-21.4f, 27.9f, -12.9f},
         {-2, 0, -11.2f},
         {0, 60, -40},
         40,
         {"/cameras/follow/offset: the follow view at 540 x 960 covers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData level = ThreeBuildings();
        level.map.width = level.map.depth = c.mapSize;
        level.cameras.basePosition = c.basePosition;
        level.cameras.baseLookAt = c.baseLookAt;
        level.cameras.followOffset = c.followOffset;
        const auto faults = LevelFraming::Check(level);
        // Guards the indexing below. Faults beyond the expected ones are let through, except where
        // none are expected.
        ASSERT_GE(faults.size(), c.expected.size()) << Joined(faults);
        if (c.expected.empty()) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        }
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Path and reason are joined as in Joined, so an expected piece may span both, and
            // fault i must match piece i.
            const std::string line = faults[i].path + ": " + faults[i].reason;
            EXPECT_NE(line.find(c.expected[i]), std::string::npos) << Joined(faults);
        }
    }
}

TEST(LevelFramingTest, ACameraSwitchMustStayOnTheFloorAndShowItsOwnPlace) {
    LevelData level = ThreeBuildings();
    // The base view that passes in the test above, so both faults counted below come from the
    // switches.
    level.cameras.basePosition = {-21.4f, 27.9f, -12.9f};
    level.cameras.baseLookAt = {-2, 0, -11.2f};
    LevelData::CameraSwitch good{{6, 0, -6}, 2, {0, 40, -18}, {0, 0, -1}};
    LevelData::CameraSwitch offMap{{6, 0, -6}, 2, {0, 60, -40}, {0, 0, 0}};
    // This camera looks at x = -12 while the switch's place is at x = 6, 18 to the side.
    LevelData::CameraSwitch elsewhere{{6, 0, -6}, 2, {-12, 14, 0}, {-12, 0, 6}};
    level.cameraSwitches = {good, offMap, elsewhere};
    const auto faults = LevelFraming::Check(level);
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    // The index counts all switches from 0, not just the faulty ones: the good one is 0 and gives
    // no fault.
    EXPECT_EQ(faults[0].path, "/cameras/switches/1/camera");
    EXPECT_NE(faults[0].reason.find("off the map"), std::string::npos);
    EXPECT_EQ(faults[1].path, "/cameras/switches/2/camera");
    EXPECT_NE(faults[1].reason.find("character would vanish"), std::string::npos);
}

TEST(LevelFramingTest, TheFootprintOfAStraightDownViewIsTheScreensShapeAroundThePoint) {
    // 20 up, looking down (a hair forward so "up" stays defined): half height 20 tan 20 = 7.28.
    const ViewPose view = ViewFootprint::LookingAt({0, 20, 0}, {0, 0, 0.001f}, 40, 0.5f);
    // The corners are ground points, with the ground's z held in the y of each Vec2.
    std::array<Vec2, 4> c;
    ASSERT_TRUE(ViewFootprint::Corners(view, c));
    EXPECT_NEAR(c[2].y, 7.28f, 0.02f);   // top right: up the screen is +z
    EXPECT_NEAR(c[0].y, -7.28f, 0.02f);  // bottom left
    EXPECT_NEAR(c[2].x, 3.64f, 0.02f);   // half as wide as high
    Vec2 p;
    // x = 3.64 is the right edge of the footprint found above, so it reads as 1 on a picture whose
    // centre is 0.
    ASSERT_TRUE(ViewFootprint::OnPicture(view, {3.64f, 0, 0}, p));
    EXPECT_NEAR(p.x, 1, 0.01f);
    EXPECT_FALSE(ViewFootprint::OnPicture(view, {0, 30, 0}, p)) << "a point behind the camera is on no picture";
}
