// The first level's tutorial in its level file: what it points at must exist and be reachable,
// and the level must let the script play through (two waves, money enough at each purchase).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/ContentDatabase.h"
#include "game/content/ContentLoader.h"
#include "tests/game/content/ContentCopy.h"

namespace sf {
namespace {

using Json = nlohmann::ordered_json;

// Reads the shipped content folder itself rather than a copy, so a change to the real level file
// shows up here.
TEST(TutorialContentTest, TheShippedFirstLevelHasItsTutorial) {
    ContentDatabase db;
    std::vector<std::string> errors;
    // A failed load ends the test, because the lines below index into the levels; the loader's own
    // faults are printed as the reason.
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    const LevelData::Tutorial& t = db.levels[0].tutorial;
    EXPECT_TRUE(t.exists);
    // The install zone is an index into the deploy zones, so it must stay below their count: with
    // three zones, 2 is the highest that fits. The cast keeps the comparison between signed
    // numbers.
    EXPECT_LT(t.installZone, static_cast<int32_t>(db.levels[0].deployZones.size()));
    EXPECT_TRUE(db.levels[0].spawner.isTutorialSpawner);
    // The second level has no tutorial, which shows that the flag follows the level's own file and
    // is not set for all levels.
    EXPECT_FALSE(db.levels[1].tutorial.exists);
}

// Each case makes one edit to the first level and expects one exact fault: file, JSON path and
// reason. A change to the loader's wording, or to a shipped number quoted in a fault, such as the
// 3 deploy zones or the costs, has to be carried over here.
TEST(TutorialContentTest, EveryFaultIsNamedWithItsPlace) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string fault;
    };
    const std::string at = "levels/01-first.json: ";
    const Case cases[] = {
        {"no such pad", [](Json& l) { l["tutorial"]["installZone"] = 5; },
         at + "/tutorial/installZone: the level has 3 deploy zones (/deployZones); the first cannon is deployed on one "
              "of them"},
        {"a camera on its target",
         [](Json& l) { l["tutorial"]["cameras"]["enemy"]["lookAt"] = l["tutorial"]["cameras"]["enemy"]["position"]; },
         at + "/tutorial/cameras/enemy/lookAt: a camera cannot look at the point it stands on"},
        {"a camera left out", [](Json& l) { l["tutorial"]["cameras"].erase("upgrade"); },
         at + "/tutorial/cameras: missing field \"upgrade\""},
        {"money inside a rock",
         [](Json& l) {
             // A braced list of two numbers becomes a JSON array, here a ground point [x, z]. It
             // would turn into an object only if each entry were itself a pair starting with a
             // text.
             l["tutorial"]["moneySpawnPoint"] = {-3, 11};
         },
         at + "/tutorial/moneySpawnPoint: the pickup overlaps the obstacle /obstacles/0 and cannot be reached"},
        {"money inside a machine",
         [](Json& l) {
             l["tutorial"]["moneyFromEnemiesSpawnPoint"] = {-5.5, 2.5};
         },
         at + "/tutorial/moneyFromEnemiesSpawnPoint: the pickup overlaps the machine \"BulletMachine\" and cannot be "
              "reached"},
        {"money off the map",
         [](Json& l) {
             l["tutorial"]["moneyFromEnemiesSpawnPoint"] = {0, 30};
         },
         at + "/tutorial/moneyFromEnemiesSpawnPoint: (0, 30) lies outside the 40 x 40 map"},
        {"a third wave", [](Json& l) { l["spawner"]["waves"].push_back("first-big"); },
         at + "/spawner/waves: a level with a tutorial has two waves, both started by the script (it has 3)"},
        {"a poor first wave", [](Json& l) { l["spawner"]["waves"][0] = "bridge-boss"; },
         at + "/spawner/waves/0: the first wave's money and the tutorial's second pickup (15) do not pay for a bullet "
              "pack and a cannon (50)"},
        {"no bullet machine's zone", [](Json& l) { l["payZones"].erase(0); },
         at + "/tutorial: the tutorial needs a pay zone of a bullets machine (/payZones)"},
    };
    // Every case starts from a fresh copy of the content, so no edit carries over into the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ContentCopy copy;
        Json level = Json::parse(copy.Read("levels/01-first.json"));
        c.edit(level);
        // The edited level replaces the copy's file and is loaded from disk, so parsing and
        // checking both run as they do for real content.
        copy.Write("levels/01-first.json", level.dump(2));
        ContentDatabase db;
        std::vector<std::string> errors;
        EXPECT_FALSE(ContentLoader::LoadAll(copy.dir(), db, errors));
        // Looks for the fault among all those reported, since one edit may break more than one
        // rule; further faults do not fail the case.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.fault), errors.end()) << ::testing::PrintToString(errors);
    }
}

TEST(TutorialContentTest, AFirstCannonDearerThanTheFirstPickupIsAFault) {
    test::ContentCopy copy;
    Json items = Json::parse(copy.Read("assets/items.json"));
    // One more than the 170 named in the fault, the smallest whole cost the first pickup cannot
    // pay.
    items["cannons"]["cannon1"]["cost"] = 171;
    copy.Write("assets/items.json", items.dump(2));
    ContentDatabase db;
    std::vector<std::string> errors;
    EXPECT_FALSE(ContentLoader::LoadAll(copy.dir(), db, errors));
    const std::string fault =
        "levels/01-first.json: /tutorial: the first cannon (171) costs more than the tutorial's 170 "
        "of money";
    EXPECT_NE(std::find(errors.begin(), errors.end(), fault), errors.end()) << ::testing::PrintToString(errors);
}

// The script goes on only once the first wave is dead, and by then the player has the first
// cannon's own bullets alone: whole shots per enemy must fit them, and the cannon on the install
// pad must reach every route the wave is sent along.
TEST(TutorialContentTest, AFirstWaveTheFirstCannonCannotFinishIsAFault) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(Json&)> edit;
        std::string fault;  ///< empty: the content passes
    };
    const std::string at = "levels/01-first.json: ";
    // Shots are counted per enemy and rounded up, as one shot's spare damage does not carry over.
    // At 35 hit points and damage 20 an enemy takes 2 shots, so 8 enemies take 16, one more than
    // the 15 bullets. At 20 hit points it takes 1, so 8 bullets are just enough and 7 are one
    // short. With damage 0 no number of shots would do, so that fault gives none. With 4 enemies
    // to a route, the wave of 8 also walks the second one, out of the cannon's range.
    const Case cases[] = {
        {"as shipped", "assets/waves.json", [](Json&) {}, ""},
        {"the old fast wave: two shots each, 16 of 15", "assets/waves.json",
         [](Json& w) { w["waves"]["first-tutorial"]["enemySettings"] = "fast"; },
         at + "/spawner/waves/0: the first wave (8 x 35 hit points) needs 16 shots of the first cannon (damage 20), "
              "which has 15 bullets; the tutorial could not go on"},
        {"just enough bullets", "assets/items.json", [](Json& i) { i["cannons"]["cannon1"]["bulletsCount"] = 8; }, ""},
        {"one bullet short", "assets/items.json", [](Json& i) { i["cannons"]["cannon1"]["bulletsCount"] = 7; },
         at + "/spawner/waves/0: the first wave (8 x 20 hit points) needs 8 shots of the first cannon (damage 20), "
              "which has 7 bullets; the tutorial could not go on"},
        {"a cannon that does no damage", "assets/items.json", [](Json& i) { i["cannons"]["cannon1"]["damage"] = 0; },
         at + "/spawner/waves/0: the first wave (8 x 20 hit points) needs shots that do damage of the first cannon "
              "(damage 0), which has 15 bullets; the tutorial could not go on"},
        {"half the wave sent along the far route", "assets/waves.json",
         [](Json& w) { w["waves"]["first-tutorial"]["enemiesCountForOneRoute"] = 4; },
         at + "/tutorial/installZone: the first cannon's range (6) on the install pad does not reach /routes/1, which "
              "the first wave walks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ContentCopy copy;
        // The case names the file it edits: the wave's enemies and routes are in one, the cannon's
        // bullets and damage in another, while the faults are reported against the level that uses
        // both.
        Json doc = Json::parse(copy.Read(c.file));
        c.edit(doc);
        copy.Write(c.file, doc.dump(2));
        ContentDatabase db;
        std::vector<std::string> errors;
        const bool ok = ContentLoader::LoadAll(copy.dir(), db, errors);
        // An empty fault means the content must load, and there is nothing further to compare.
        if (c.fault.empty()) {
            EXPECT_TRUE(ok) << ::testing::PrintToString(errors);
            continue;
        }
        // Compares the whole list, unlike the test of the named faults above: the edit must cause
        // this one fault and no other.
        EXPECT_EQ(errors, std::vector<std::string>{c.fault});
    }
}

}  // namespace
}  // namespace sf
