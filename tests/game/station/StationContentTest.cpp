// The upgrade station in the level files: read with its place and turn, each fault placed by
// file and JSON path with its reason (off the floor, on an object, in the enemies' way, a deploy
// zone on it), and the shipped levels each have one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/ContentCopy.h"
#include "game/content/ContentLoader.h"

namespace sf {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// One edit to one level file, with every error line the loader must then give, in the loader's
// order. `change` gets the parsed file and alters it in place.
struct Case {
    const char* name;
    const char* file;
    std::function<void(Json&)> change;
    Lines expected;
};

// Loads the whole content directory with a single file altered. The edit goes through a parse and
// a fresh dump into the copy, so a case names only the fields it changes and the rest of the level
// stays as shipped.
Lines LoadChanged(const Case& c) {
    test::ContentCopy copy;
    Json doc = Json::parse(copy.Read(c.file));
    c.change(doc);
    copy.Write(c.file, doc.dump(2));
    ContentDatabase db;
    Lines errors;
    const bool ok = ContentLoader::LoadAll(copy.dir(), db, errors);
    // The return value and the error list must tell the same story. This is an EXPECT so that the
    // list still reaches the caller for its own comparison.
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

TEST(StationContentTest, TheShippedLevelsEachPlaceAStationClearOfEverything) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << errors.front();
    // Without this guard an empty list of levels would pass the loop below and make `levels[0]`
    // invalid.
    ASSERT_GE(db.levels.size(), 2u);
    for (const LevelData& level : db.levels) {
        EXPECT_TRUE(level.station.exists) << level.file;
    }
    EXPECT_EQ(db.levels[0].station.position, (Vec3{0, 0, 6}));
    EXPECT_FLOAT_EQ(db.levels[0].station.rotation, 0);
}

TEST(StationContentTest, AStationOffTheFloorOnAnObjectOrInTheEnemiesWayGivesItsPlaceAndTheReason) {
    const std::string first = "levels/01-first.json: ";
    const std::string bridge = "levels/02-bridge.json: ";
    // Makes an edit that replaces the whole station object, so the shipped turn is dropped as
    // well. A turn of 0 is left out of the file, which also exercises a station without that
    // field. The returned lambda outlives this call, so it captures the point and the turn by
    // value.
    auto place = [](Json point, float rotation = 0) {
        return [=](Json& j) {
            j["station"] = Json::object();
            j["station"]["position"] = point;
            if (rotation != 0) j["station"]["rotation"] = rotation;
        };
    };
    // The expected lines follow from the kiosk standing 2.4 from the pad, towards +z when
    // unturned. A pad at z 17.5 puts the kiosk at 19.9, and its radius of 1.5 reaches 21.4, past
    // the map's edge at 20. Turned by 180 degrees, a pad at 0.5 puts it at -1.9.
    const Case cases[] = {
        {"the pad off the map",
         "levels/01-first.json",
         place(Json::array({30, 0})),
         {first + "/station/position: (30, 0) lies outside the 40 x 40 map"}},
        {"the pad on a fence, the kiosk off the floor's edge",
         "levels/01-first.json",
         place(Json::array({0, 17.5})),
         {first + "/station/position: the station's pad (radius 1.3) at (0, 17.5) overlaps the obstacle /obstacles/2",
          first + "/station/position: the station's kiosk (radius 1.5) at (0, 19.9) reaches off the 40 x 40 map"}},
        {"turned so that the kiosk stands on the bin",
         "levels/01-first.json",
         place(Json::array({0, 0.5}), 180),
         {first + "/station/position: the station's kiosk (radius 1.5) at (0, -1.9) overlaps the bin"}},
        {"on a pay zone",
         "levels/02-bridge.json",
         place(Json::array({12.5, -8}), 180),
         {bridge + "/station/position: the station's pad (radius 1.3) at (12.5, -8) overlaps the pay zone "
                   "\"CannonPayZone\""}},
        {"a missing place",
         "levels/01-first.json",
         [](Json& j) { j["station"] = Json::parse(R"({ "rotation": 90 })"); },
         {first + "/station: missing field \"position\""}},
        {"a turn out of range",
         "levels/01-first.json",
         [](Json& j) { j["station"]["rotation"] = 400; },
         {first + "/station/rotation: expected a number from -360 to 360, found 400"}},
        {"a deploy zone on the station",
         "levels/01-first.json",
         [](Json& j) {
             // The shipped station stays at (0, 6) with its kiosk at (0, 8.4). The moved zone is
             // 2.4 from the kiosk, less than 1.6 + 1.5, so it hits both parts, and the error is
             // filed under the zone's path instead of the station's.
             j["deployZones"][0]["position"] = Json::array({0, 6});
         },
         {first + "/deployZones/0/position: the pad (radius 1.6) at (0, 6) overlaps the upgrade station's pad",
          first + "/deployZones/0/position: the pad (radius 1.6) at (0, 6) overlaps the upgrade station's kiosk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so a surplus error or a changed order fails the case too.
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

TEST(StationContentTest, AStationInTheEnemiesWaySaysWhichWay) {
    // `expected` stays empty because LoadChanged never reads it; the checks below test only the
    // start of each line and the route it names.
    const Lines errors = LoadChanged({"on a route",
                                      "levels/01-first.json",
                                      [](Json& j) {
                                          // Only the position is replaced here, so the station
                                          // keeps its shipped turn.
                                          j["station"]["position"] = Json::array({-11, 3.5});
                                      },
                                      {}});
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) {
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a test for a prefix.
        EXPECT_EQ(e.rfind("levels/01-first.json: /station/position: the station's ", 0), 0u) << e;
        EXPECT_NE(e.find("lies in the enemies' way along /routes/0"), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace sf
