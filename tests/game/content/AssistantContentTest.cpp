// The levels' assistants as the loader reads them: the shipped ones, and each fault of an
// assistant reported with its file, place and reason (and the level refused).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/ContentCopy.h"
#include "game/content/ContentDatabase.h"
#include "game/content/ContentLoader.h"
#include "support/ShippedLevels.h"

namespace sf {
namespace {

// Loads level content through ContentLoader::LoadAll and checks what comes out of it for
// assistants. One test reads the shipped folder directly and compares the loaded fields. The other
// swaps the first level's assistant for a broken entry in a copy of the content, loads the copy
// and looks for one exact fault line. The two constants serve that second test as the file to edit
// and the text to replace in it, so they have to follow a change to that level's assistant.
constexpr const char* kLevel = "levels/01-first.json";
// An entry replaces this whole object, so each case repeats the fields it does not mean to break.
// The text gives neither a courier nor a bulletSpawnTimer, which leaves both to the loader.
constexpr const char* kShipped =
    R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "BulletMachine", "standPoint": [-2.0, 2.5] })";

TEST(AssistantContentTest, EveryShippedLevelOffersTheSameFirstAssistantServingItsBulletMachine) {
    ContentDatabase db;
    std::vector<std::string> errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    // Compared with the level files found on disk, so a level the loader skipped without a fault
    // still fails the test.
    ASSERT_EQ(db.levels.size(), test::LevelFiles(STACKFORT_CONTENT_DIR).size());
    for (const LevelData& level : db.levels) {
        SCOPED_TRACE(level.file);
        // Fatal, because the next line reads assistants[0] without a check of its own.
        ASSERT_GE(level.assistants.size(), 1u);
        EXPECT_EQ(level.assistants[0].name, "Assistant") << "one name in every level: hired once for all";
        for (const LevelData::Assistant& a : level.assistants) {
            SCOPED_TRACE(a.name);
            EXPECT_EQ(a.machine, "BulletMachine");
            EXPECT_GT(a.cost, 0);
            // The long haul's assistants have its far machine make packs sooner: they are what
            // the level is won with.
            if (level.file == "levels/05-long-haul.json")
                EXPECT_LT(a.bulletSpawnTimer, 15);
            else
                EXPECT_FLOAT_EQ(a.bulletSpawnTimer, 15) << "the default";
            EXPECT_EQ(a.courier, "assistant");
            // The courier is held as an id, so the test also looks it up among the loaded
            // couriers.
            EXPECT_NE(db.couriers.Find(a.courier), nullptr);
        }
    }
    // The first two levels' assistant as written.
    EXPECT_EQ(db.levels.at(0).assistants[0].cost, 200);
    // The at() calls throw if a level is missing; the plain indexing of level 0 below relies on
    // the one before.
    EXPECT_EQ(db.levels.at(1).assistants[0].cost, 200);
    EXPECT_FLOAT_EQ(db.levels[0].assistants[0].standPoint.x, -2.0f);
    // The second number of a point in the file is z, not y: [-2.0, 2.5] is read as x -2 and z 2.5.
    EXPECT_FLOAT_EQ(db.levels[0].assistants[0].standPoint.z, 2.5f);
}

TEST(AssistantContentTest, AnAssistantsFaultsNameTheFileThePlaceAndTheReason) {
    struct Case {
        const char* what;
        std::string entry;
        std::string fault;
    };
    // A fault in a field adds the field's name to this path, as in /assistants/0/machine, while a
    // missing field is reported at the assistant itself.
    const std::string at = std::string(kLevel) + ": /assistants/0";
    const Case cases[] = {
        {"no such machine",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "PackMachine", "standPoint": [-2.0, 2.5] })",
         at + R"(/machine: no machine of this level is named "PackMachine")"},
        {"a cannon machine",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "CannonMachine", "standPoint": [-2.0, 2.5] })",
         at + R"(/machine: the machine "CannonMachine" makes cannons; an assistant serves a bullets machine)"},
        {"a stand point away from the outputs",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "BulletMachine", "standPoint": [-1, 2.5] })",
         at +
             R"(/standPoint: (-1, 2.5) lies 1.7 from the nearest output point of "BulletMachine"; at most 0.8 takes packs)"},
        {"a stand point off the map",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "BulletMachine", "standPoint": [-2.0, 25] })",
         at + "/standPoint: (-2, 25) lies outside the 40 x 40 map"},
        {"a name already taken",
         R"({ "name": "BulletPayZone", "position": [-1.5, 0.2], "cost": 200, "machine": "BulletMachine", "standPoint": [-2.0, 2.5] })",
         at + R"(/name: the name "BulletPayZone" is already used by /payZones/0)"},
        {"no timer",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "bulletSpawnTimer": 0, "machine": "BulletMachine", "standPoint": [-2.0, 2.5] })",
         at + "/bulletSpawnTimer: expected a number from 0.5 to 600, found 0"},
        {"no cost",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "machine": "BulletMachine", "standPoint": [-2.0, 2.5] })",
         at + R"(: missing field "cost")"},
        {"an unknown courier",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "courier": "butler", "machine": "BulletMachine", "standPoint": [-2.0, 2.5] })",
         at + R"(/courier: unknown courier "butler")"},
        {"a misspelt key",
         R"({ "name": "Assistant", "position": [-1.5, 0.2], "cost": 200, "machine": "BulletMachine", "standpoint": [-2.0, 2.5] })",
         at + R"(: missing field "standPoint")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one broken entry cannot add its faults to the next.
        test::ContentCopy copy;
        copy.Edit(kLevel, kShipped, c.entry);
        ContentDatabase db;
        std::vector<std::string> errors;
        EXPECT_FALSE(ContentLoader::LoadAll(copy.dir(), db, errors));
        // Looks for the one line among the faults and compares it whole; other faults that the
        // same entry causes do not fail the case.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.fault), errors.end())
            << c.fault << "\nin " << ::testing::PrintToString(errors);
    }
}

}  // namespace
}  // namespace sf
