// Loading and checking content: the real folder loads; broken files of every sort give the exact
// "file: place: reason" line; all faults of a file are listed; nothing is half-loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/CheckContent.h"
#include "game/content/ContentLoader.h"
#include "support/ShippedLevels.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// The smallest asset file the cases start from. Both waves use "grunt" and the level below names
// both waves, so the ids tie the three together. It must load without a fault, since each case
// makes one change and compares the complete fault list.
const char* kAssets = R"({
  "enemies": {
    "grunt": { "type": "Basic", "hitPoints": 60, "damage": 10, "cooldown": 1.5, "speed": 3, "countInPool": 10,
               "look": { "size": 1, "color": "#d9534f" } }
  },
  "waves": {
    "w1": { "enemySettings": "grunt", "enemiesCount": 4, "enemiesCountForOneRoute": 2,
            "cooldownBetweenEnemies": 1, "cooldownBetweenGroups": 2, "cooldownBeforeWave": 3 },
    "w2": { "enemySettings": "grunt", "enemiesCount": 2, "enemiesCountForOneRoute": 1,
            "cooldownBetweenEnemies": 1, "cooldownBetweenGroups": 2, "cooldownBeforeWave": 3 }
  },
  "resources": {
    "money": { "type": "Money", "price": 0, "resourceIcon": "coin", "resourceMesh": "coin" }
  }
})";

// The carrying assets, in a file of their own so that the cases above keep their one asset file.
const char* kCarrying = R"({
  "bulletPacks": { "pack": { "cost": 10, "amount": 10 } },
  "cannons": {
    "cannon1": { "level": 1, "cost": 40, "delayBetweenShots": 0.6, "damage": 20, "shotTime": 0.35, "bulletsCount": 15,
                 "radius": 6, "bulletType": "FirstCannonBullet" },
    "cannon2": { "level": 2, "cost": 100, "delayBetweenShots": 0.45, "damage": 45, "shotTime": 0.3, "bulletsCount": 25,
                 "radius": 7, "bulletType": "SecondCannonBullet" }
  },
  "bullets": {
    "PlayerBullet": { "color": "#ffd60a", "size": 0.15, "trail": "#fff3b0", "impact": "#ffaa00" },
    "FirstCannonBullet": { "color": "#2b2d42", "size": 0.25, "trail": "#ffd166", "impact": "#ff7b00" },
    "SecondCannonBullet": { "color": "#3d405b", "size": 0.32, "trail": "#8ecae6", "impact": "#219ebc" }
  },
  "upgrades": {
    "player": {
      "speed":          { "maxLevel": 5, "startValue": 6, "upgradeStep": 0.6, "startCost": 50, "costStep": 40 },
      "speedWithCargo": { "maxLevel": 5, "startValue": 5, "upgradeStep": 0.5, "startCost": 50, "costStep": 40 },
      "capacity":       { "maxLevel": 5, "startValue": 3, "upgradeStep": 1, "startCost": 60, "costStep": 45 },
      "damage":         { "maxLevel": 5, "startValue": 10, "upgradeStep": 5, "startCost": 80, "costStep": 60 },
      "fireSpeed":      { "maxLevel": 5, "startValue": 1, "upgradeStep": 0.2, "startCost": 80, "costStep": 60 }
    }
  },
  "couriers": {
    "player": {
      "upgrades": "player", "delayBeforeCollect": 0.3, "delayBetweenInteractions": 0.15, "delayBeforeReceive": 0.35,
      "stack": { "itemSize": 0.55, "rotationCoefficient": 0.8, "jumpTime": 0.5, "curve": [[0, 0.35], [1, 0.95]] },
      "movement": { "rotationSpeed": 14, "directionShift": [0, 0, 0] }
    }
  }
})";

// The cases reach into this level by position: route 0 has two waypoints and route 1 has three,
// machine 0 makes bullets and machine 1 cannons, and each pay zone names the machine of the same
// index. Reordering entries here moves the places in the expected lines. The optional fields left
// out, such as the second pay zone's fillTime, let the fixture test see the defaults.
const char* kLevel = R"({
  "map": { "width": 40, "depth": 40, "floor": "#7fb069" },
  "base": { "buildings": [ { "name": "Keep", "position": [0, -14], "slots": [ { "position": [0, -10] } ] } ] },
  "routes": [
    { "waypoints": [ { "type": "StartPoint", "position": [-10, 18] }, { "type": "EndPoint", "position": [-2, -8] } ] },
    { "waypoints": [ { "type": "StartPoint", "position": [10, 18] }, { "type": "MiddlePoint", "position": [6, 4] },
                     { "type": "EndPoint", "position": [2, -8] } ] }
  ],
  "spawner": { "waves": ["w1", "w2"] },
  "player": { "position": [0, -5] },
  "machines": [
    { "name": "BulletMachine", "kind": "bullets", "item": "pack", "position": [-8, 4], "outputPoints": [[-6, 3], [-6, 4]] },
    { "name": "CannonMachine", "kind": "cannons", "item": "cannon1", "position": [12, -4], "rotation": 90,
      "outputPoints": [[10, -4]], "interactOnlyWithPlayer": true }
  ],
  "payZones": [
    { "name": "BulletPayZone", "machine": "BulletMachine", "position": [-8, 0], "fillTime": 0.8 },
    { "name": "CannonPayZone", "machine": "CannonMachine", "position": [12, -8] }
  ],
  "bin": { "position": [0, 6] },
  "deployZones": [ { "position": [-15, -5] } ],
  "cameras": { "follow": { "offset": [0, 16, -11] }, "baseCamera": { "position": [0, 13, -26], "lookAt": [0, 0, -12] } },
  "levelWinReward": 100
})";

// A content folder built from nothing in the temp folder and removed with the object. It starts
// with the carrying assets alone; a test adds assets/test.json and its levels, then calls Load,
// which can be repeated after further writes.
class ContentFolder {
public:
    ContentFolder() {
        // mkdtemp writes over the six X's in place and creates the folder, so it needs a buffer it
        // may change. The name is therefore unique to each object, also when tests run side by
        // side.
        std::string pattern = (fs::temp_directory_path() / "stackfort-content-XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern;
        fs::create_directories(root + "/assets");
        fs::create_directories(root + "/levels");
        // The level fixture asks for "pack", "cannon1" and the default courier "player", which are
        // defined here. Without this file its cases would list those unknown ids besides their own
        // fault.
        Write("assets/carrying.json", std::string(kCarrying));
    }
    ~ContentFolder() {
        // The overload taking an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Opening the stream empties an existing file, so a second write to the same path replaces the
    // first. The temporary stream closes at the end of the statement, so the text is on disk
    // before a Load that follows.
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root + "/" + rel) << text; }
    // Callers wrap the raw fixtures in std::string because a bare const char* converts equally
    // well to std::string and to Json, and the call would be ambiguous.
    void Write(const std::string& rel, const Json& j) const { Write(rel, j.dump(2)); }
    // Returns the fault lines, empty when the load succeeded. Without a target the content goes
    // into a local database and is dropped. Passing the same database twice lets a test see what a
    // later load replaces or keeps.
    Lines Load(ContentDatabase* into = nullptr) const {
        ContentDatabase local;
        Lines errors;
        const bool ok = ContentLoader::LoadAll(root, into ? *into : local, errors);
        // Checked on each call, so the tests that only compare lines also hold the loader to
        // returning true exactly when it lists nothing.
        EXPECT_EQ(ok, errors.empty());
        return errors;
    }
    std::string root;
};

TEST(ContentLoaderTest, TheRealContentLoadsInPlayingOrder) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    // Stops the test here if there are fewer, because levels 0 and 1 are indexed straight after.
    ASSERT_GE(db.levels.size(), 2u);
    EXPECT_EQ(db.levels[0].file, "levels/01-first.json");
    EXPECT_EQ(db.levels[0].name, "first");
    EXPECT_EQ(db.levels[1].file, "levels/02-bridge.json");
    const LevelData& first = db.levels[0];
    EXPECT_EQ(first.routes.size(), 2u);
    EXPECT_EQ(first.buildings.size(), 3u);
    EXPECT_GE(first.spawner.waves.size(), 2u);
    // Follows the ids as far as the enemies: the level names a wave, and the wave names an enemy
    // kind in EnemySettings. Either lookup gives null for an id that is not defined.
    for (const std::string& wave : first.spawner.waves) {
        const WaveData* w = db.waves.Find(wave);
        // ASSERT and not EXPECT, since the next line reads through the pointer.
        ASSERT_NE(w, nullptr) << wave;
        EXPECT_NE(db.enemies.Find(w->EnemySettings), nullptr);
    }
    EXPECT_FLOAT_EQ(first.routes[0].waypoints[0].position.z, 19);  // [x, z] read onto the ground
    EXPECT_FLOAT_EQ(first.routes[0].waypoints[0].position.y, 0);
    ASSERT_NE(db.resources.Find("money"), nullptr);
    EXPECT_EQ(db.resources.Find("money")->Type(), ResourceType::Money);
}

TEST(ContentLoaderTest, ABrokenLevelGivesItsFileItsPlaceAndTheReason) {
    // One row is one change to a good level, with the complete list expected from it. As the lists
    // are compared whole, a fault reported twice or a follow-up fault fails the row as well.
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        Lines expected;
    };
    // The spelled-out return type keeps this a reference into the document; a deduced one would
    // hand back a copy and the change would be lost. Indexing by pointer also adds a member that
    // is not there yet, which is how the misspelt "hitpoints" gets in.
    auto at = [](Json& j, const char* pointer) -> Json& { return j[Json::json_pointer(pointer)]; };
    const std::string f = "levels/01-test.json: ";
    const Case cases[] = {
        {"missing field", [](Json& j) { j.erase("levelWinReward"); }, {f + "/: missing field \"levelWinReward\""}},
        {"wrong type",
         [&](Json& j) { at(j, "/routes/0/waypoints/1/position") = "north"; },
         {f + "/routes/0/waypoints/1/position: expected a ground point [x, z], found the text \"north\""}},
        {"unknown wave",
         [&](Json& j) { at(j, "/spawner/waves/1") = "w9"; },
         {f + "/spawner/waves/1: unknown wave \"w9\""}},
        {"one waypoint",
         [&](Json& j) {
             // Leaves just the StartPoint. The route then also lacks its EndPoint, but the
             // expected list has the count fault alone.
             Json& points = at(j, "/routes/1/waypoints");
             points.erase(points.begin() + 1, points.end());
         },
         {f + "/routes/1/waypoints: a route needs at least two waypoints"}},
        {"no start point",
         [&](Json& j) { at(j, "/routes/0/waypoints/0/type") = "MiddlePoint"; },
         {f + "/routes/0/waypoints/0/type: a route starts with a StartPoint"}},
        {"no end point",
         [&](Json& j) { at(j, "/routes/1/waypoints/2/type") = "MiddlePoint"; },
         {f + "/routes/1/waypoints/2/type: a route ends with an EndPoint"}},
        {"end point inside",
         [&](Json& j) { at(j, "/routes/1/waypoints/1/type") = "EndPoint"; },
         {f + "/routes/1/waypoints/1/type: a waypoint between the first and the last is a MiddlePoint"}},
        {"unknown waypoint type",
         [&](Json& j) { at(j, "/routes/0/waypoints/0/type") = "Start"; },
         {f + "/routes/0/waypoints/0/type: expected a waypoint type (NoType, StartPoint, MiddlePoint, EndPoint), "
              "found the text \"Start\""}},
        {"misspelt field",
         [&](Json& j) { at(j, "/base/buildings/0/hitpoints") = 300; },
         {f + "/base/buildings/0/hitpoints: unknown field; the fields here are name, position, size, rotation, "
              "hitPoints, color, slots"}},
        {"negative reward",
         [&](Json& j) { j["levelWinReward"] = -5; },
         {f + "/levelWinReward: expected a whole number from 0 to 1000000, found -5"}},
        {"fractional reward",
         [&](Json& j) { j["levelWinReward"] = 12.5; },
         {f + "/levelWinReward: expected a whole number from 0 to 1000000, found 12.5"}},
        {"huge whole number",
         [&](Json& j) { j["levelWinReward"] = 9000000000u; },
         {f + "/levelWinReward: expected a whole number from 0 to 1000000, found 9000000000"}},
        {"huge size",
         [&](Json& j) { at(j, "/map/width") = 1e30; },
         {f + "/map/width: expected a number from 10 to 200, found 1e+30"}},
        {"outside the map",
         [&](Json& j) {
             // On a 40 x 40 map an x of 25 is more than half the width from the origin, while z 3
             // is well inside, so one coordinate out of range is enough.
             at(j, "/player/position") = Json::array({25, 3});
         },
         {f + "/player/position: (25, 3) lies outside the 40 x 40 map"}},
        {"no attack slot",
         [&](Json& j) { at(j, "/base/buildings/0/slots") = Json::array(); },
         {f + "/base/buildings: the base needs at least one attack slot"}},
        {"no route", [&](Json& j) { j["routes"] = Json::array(); }, {f + "/routes: expected 1 to 16 entries, found 0"}},
        {"not an object", [&](Json& j) { j["spawner"] = 5; }, {f + "/spawner: expected an object, found 5"}},
        {"bad colour",
         [&](Json& j) { at(j, "/map/floor") = "green"; },
         {f + "/map/floor: expected a colour \"#rrggbb\", found the text \"green\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a freshly parsed level for each row, so no change carries over to the
        // next.
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        Json level = Json::parse(kLevel);
        c.change(level);
        folder.Write("levels/01-test.json", level);
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, TheShippedLevelsHaveTheirMachinesPayZonesAndBinAndTheCarryingAssetsTheirTuning) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    // Compares with the number of files in the folder, so a level dropped without a fault would
    // show.
    ASSERT_EQ(db.levels.size(), test::LevelFiles(STACKFORT_CONTENT_DIR).size());
    for (const LevelData& level : db.levels) {
        SCOPED_TRACE(level.file);
        // The count is asserted before the two entries are bound by index. The order is part of
        // the check: bullets first, cannons second.
        ASSERT_EQ(level.machines.size(), 2u);
        const LevelData::Machine& bullets = level.machines[0];
        const LevelData::Machine& cannons = level.machines[1];
        EXPECT_EQ(bullets.name, "BulletMachine");
        EXPECT_EQ(bullets.kind, "bullets");
        // The long haul sells dearer crates, so the packs its assistants make for nothing count.
        EXPECT_EQ(bullets.item, level.file == "levels/05-long-haul.json" ? "crate" : "pack");
        // The kind decides which table the item id is looked up in; for a bullet machine that is
        // the bullet packs.
        EXPECT_NE(db.bulletPacks.Find(bullets.item), nullptr);
        EXPECT_EQ(bullets.outputPoints.size(), 3u);
        EXPECT_FALSE(bullets.interactOnlyWithPlayer);
        EXPECT_EQ(cannons.name, "CannonMachine");
        EXPECT_EQ(cannons.kind, "cannons");
        EXPECT_EQ(cannons.item, "cannon1");
        EXPECT_EQ(cannons.outputPoints.size(), 2u);
        EXPECT_TRUE(cannons.interactOnlyWithPlayer);
        // In the first two levels the bullet machine stands left of the character's start and the
        // cannon machine right; later levels place them as their map asks (06-lake has both east).
        if (level.number <= 2) {
            EXPECT_LT(bullets.position.x, level.player.position.x);
            EXPECT_GT(cannons.position.x, level.player.position.x);
        }
        ASSERT_EQ(level.payZones.size(), 2u);
        EXPECT_EQ(level.payZones[0].name, "BulletPayZone");
        EXPECT_EQ(level.payZones[0].machine, "BulletMachine");
        EXPECT_EQ(level.payZones[1].name, "CannonPayZone");
        EXPECT_EQ(level.payZones[1].machine, "CannonMachine");
        EXPECT_FLOAT_EQ(level.payZones[0].fillTime, 1.0f) << "the defaults hold where the file gives none";
        // Together with fillTime above, these are the values a pay zone gets when its file leaves
        // the fields out: 0.5 before the start and 0.1 between payments.
        EXPECT_FLOAT_EQ(level.payZones[0].startDelay, 0.5f);
        EXPECT_FLOAT_EQ(level.payZones[0].delayBetweenMoney, 0.1f);
        EXPECT_TRUE(level.bin.exists);
        EXPECT_EQ(level.player.courier, "player");
    }

    // From here on the test pins shipped tuning numbers, so retuning the pack, the first cannon,
    // the courier or the upgrades means changing these lines too.
    const BulletPackSettings* pack = db.bulletPacks.Find("pack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->id, "pack");
    EXPECT_EQ(pack->Cost, 10);
    EXPECT_EQ(pack->Amount, 10);
    ASSERT_EQ(db.cannons.size(), 3);
    // The loop builds the ids "cannon1" to "cannon3" and expects each to carry the level in its
    // name. With the count of 3 above, that leaves no gap and no extra cannon.
    for (int level = 1; level <= 3; ++level) {
        const std::string id = "cannon" + std::to_string(level);
        const CannonSettings* cannon = db.cannons.Find(id);
        ASSERT_NE(cannon, nullptr) << id;
        EXPECT_EQ(cannon->id, id);
        EXPECT_EQ(cannon->Level, level);
    }
    EXPECT_EQ(db.cannons.Find("cannon1")->Cost, 40);

    const CourierData* courier = db.couriers.Find("player");
    ASSERT_NE(courier, nullptr);
    EXPECT_FLOAT_EQ(courier->delayBeforeCollect, 0.3f);
    EXPECT_FLOAT_EQ(courier->delayBetweenInteractions, 0.15f);
    EXPECT_FLOAT_EQ(courier->delayBeforeReceive, 0.35f);
    EXPECT_FLOAT_EQ(courier->stack.itemSize, 0.55f);
    EXPECT_FLOAT_EQ(courier->stack.rotationCoefficient, 0.8f);
    EXPECT_FLOAT_EQ(courier->stack.jumpTime, 0.5f);
    // Asserted because point 1 is read next. The curve ends at argument 1 with the value 0.95.
    ASSERT_EQ(courier->stack.curve.size(), 2u);
    EXPECT_FLOAT_EQ(courier->stack.curve[1].argument, 1);
    EXPECT_FLOAT_EQ(courier->stack.curve[1].value, 0.95f);
    EXPECT_FLOAT_EQ(courier->movement.rotationSpeed, 14);
    // The courier holds the id of its upgrade set, not the set itself, so the tuning has to be
    // looked up in a second table.
    const UpgradeSetData* upgrades = db.upgrades.Find(courier->upgrades);
    ASSERT_NE(upgrades, nullptr);
    // Holds a reference to the loaded line, not a copy, so the rows are valid as long as db is.
    struct Line {
        const char* name;
        const Upgrade& line;
        int32_t maxLevel;
        float startValue, upgradeStep;
        int32_t startCost, costStep;
    };
    const Line lines[] = {
        {"speed", upgrades->speed, 5, 6, 0.6f, 50, 40},
        {"speedWithCargo", upgrades->speedWithCargo, 5, 5, 0.5f, 50, 40},
        {"capacity", upgrades->capacity, 5, 3, 1, 60, 45},
        {"damage", upgrades->damage, 5, 10, 5, 80, 60},
        {"fireSpeed", upgrades->fireSpeed, 5, 1, 0.2f, 80, 60},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.line.MaxLevel, l.maxLevel);
        EXPECT_FLOAT_EQ(l.line.StartValue, l.startValue);
        EXPECT_FLOAT_EQ(l.line.UpgradeStep, l.upgradeStep);
        EXPECT_EQ(l.line.StartCost, l.startCost);
        EXPECT_EQ(l.line.CostStep, l.costStep);
    }
}

TEST(ContentLoaderTest, TheFixtureLoadsItsMachinesPayZonesAndBinAsWritten) {
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    folder.Write("levels/01-test.json", std::string(kLevel));
    ContentDatabase db;
    // The database is passed in because the test reads the loaded values afterwards and not just
    // the faults.
    ASSERT_EQ(folder.Load(&db), Lines{});
    const LevelData& level = db.levels.at(0);
    ASSERT_EQ(level.machines.size(), 2u);
    const LevelData::Machine& cannons = level.machines[1];
    EXPECT_FLOAT_EQ(cannons.rotation, 90);
    ASSERT_EQ(cannons.outputPoints.size(), 1u);
    EXPECT_FLOAT_EQ(cannons.outputPoints[0].x, 10);  // [x, z] read onto the ground
    EXPECT_FLOAT_EQ(cannons.outputPoints[0].y, 0);
    EXPECT_FLOAT_EQ(cannons.outputPoints[0].z, -4);
    // Machine 0 gives neither rotation nor interactOnlyWithPlayer, so this line and the next show
    // the defaults, 0 and false, against the 90 written for machine 1.
    EXPECT_FLOAT_EQ(level.machines[0].rotation, 0);
    EXPECT_FALSE(level.machines[0].interactOnlyWithPlayer);
    // The first zone writes 0.8 and the second writes nothing, so the pair shows a value taken
    // from the file next to the default of 1.
    EXPECT_FLOAT_EQ(level.payZones[0].fillTime, 0.8f);
    EXPECT_FLOAT_EQ(level.payZones[1].fillTime, 1.0f);
    EXPECT_TRUE(level.bin.exists);
    EXPECT_FLOAT_EQ(level.bin.position.z, 6);
    EXPECT_EQ(level.player.courier, "player") << "the default when the file names none";

    // Shows that the three sections are optional. The pay zones have to go together with the
    // machines, since a zone naming a machine that is gone is a fault.
    Json noBin = Json::parse(kLevel);
    noBin.erase("bin");
    noBin.erase("machines");
    noBin.erase("payZones");
    folder.Write("levels/01-test.json", noBin);
    // Loads into the same database, so the bin and machines of the first load must be gone and not
    // merged with the new level.
    ASSERT_EQ(folder.Load(&db), Lines{});
    EXPECT_FALSE(db.levels.at(0).bin.exists);
    EXPECT_TRUE(db.levels.at(0).machines.empty());
}

TEST(ContentLoaderTest, ABrokenMachinePayZoneOrBinGivesItsFileItsPlaceAndTheReason) {
    // Same scheme as the broken level cases: one change, whole list compared. Some rows expect two
    // lines, because renaming a machine also leaves the pay zone that names it without a target.
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        Lines expected;
    };
    auto at = [](Json& j, const char* pointer) -> Json& { return j[Json::json_pointer(pointer)]; };
    const std::string f = "levels/01-test.json: ";
    // Buildings, machines and pay zones share one set of names within a level. A clash is reported
    // at the later entry and points back to the earlier one, in the order buildings, machines, pay
    // zones. A pay zone's "machine" is matched against machines alone, so naming the building
    // "Keep" finds nothing.
    const Case cases[] = {
        {"no output point",
         [&](Json& j) { at(j, "/machines/1/outputPoints") = Json::array(); },
         {f + "/machines/1/outputPoints: a machine needs at least one output point"}},
        {"output points missing",
         [&](Json& j) { at(j, "/machines/0").erase("outputPoints"); },
         {f + "/machines/0: missing field \"outputPoints\""}},
        {"output point off the map",
         [&](Json& j) {
             // The second output point is the broken one, so the place must end in /1: each point
             // is checked, not just the first.
             at(j, "/machines/0/outputPoints/1") = Json::array({-6, 25});
         },
         {f + "/machines/0/outputPoints/1: (-6, 25) lies outside the 40 x 40 map"}},
        {"output point not a point",
         [&](Json& j) { at(j, "/machines/0/outputPoints/0") = 3; },
         {f + "/machines/0/outputPoints/0: expected a ground point [x, z], found 3"}},
        {"machine off the map",
         [&](Json& j) {
             // x 30 lies beyond half of the 40 width. The output points stay where they were, and
             // the machine's own position is the one fault.
             at(j, "/machines/1/position") = Json::array({30, -4});
         },
         {f + "/machines/1/position: (30, -4) lies outside the 40 x 40 map"}},
        {"unknown kind",
         [&](Json& j) { at(j, "/machines/1/kind") = "lasers"; },
         {f + "/machines/1/kind: expected a machine kind (bullets, cannons), found the text \"lasers\""}},
        {"bullet machine making a cannon",
         [&](Json& j) { at(j, "/machines/0/item") = "cannon1"; },
         {f + "/machines/0/item: unknown bullet pack \"cannon1\""}},
        {"cannon machine making a pack",
         [&](Json& j) { at(j, "/machines/1/item") = "pack"; },
         {f + "/machines/1/item: unknown cannon \"pack\""}},
        {"pay zone without machine",
         [&](Json& j) { at(j, "/payZones/1").erase("machine"); },
         {f + "/payZones/1: missing field \"machine\""}},
        {"pay zone naming no machine",
         [&](Json& j) { at(j, "/payZones/0/machine") = "BulletMachin"; },
         {f + "/payZones/0/machine: no machine of this level is named \"BulletMachin\""}},
        {"pay zone naming a building",
         [&](Json& j) { at(j, "/payZones/0/machine") = "Keep"; },
         {f + "/payZones/0/machine: no machine of this level is named \"Keep\""}},
        {"pay zone that never fills",
         [&](Json& j) { at(j, "/payZones/0/fillTime") = 0; },
         {f + "/payZones/0/fillTime: expected a number from 0.05 to 10, found 0"}},
        {"two machines with one name",
         [&](Json& j) { at(j, "/machines/1/name") = "BulletMachine"; },
         {f + "/machines/1/name: the name \"BulletMachine\" is already used by /machines/0",
          f + "/payZones/1/machine: no machine of this level is named \"CannonMachine\""}},
        {"a pay zone named as a machine",
         [&](Json& j) { at(j, "/payZones/1/name") = "CannonMachine"; },
         {f + "/payZones/1/name: the name \"CannonMachine\" is already used by /machines/1"}},
        {"a machine named as a building",
         [&](Json& j) { at(j, "/machines/0/name") = "Keep"; },
         {f + "/machines/0/name: the name \"Keep\" is already used by /base/buildings/0",
          f + "/payZones/0/machine: no machine of this level is named \"BulletMachine\""}},
        {"two buildings with one name",
         [&](Json& j) {
             // Taken as a copy, because push_back may move the array's elements and leave a
             // reference dangling. The copy keeps the name "Keep" and gets a position of its own,
             // so the repeated name is the only fault expected.
             Json second = at(j, "/base/buildings/0");
             second["position"] = Json::array({8, -14});
             at(j, "/base/buildings").push_back(second);
         },
         {f + "/base/buildings/1/name: the name \"Keep\" is already used by /base/buildings/0"}},
        {"bin off the map",
         [&](Json& j) {
             // z -21 is one unit past the half depth of 20.
             at(j, "/bin/position") = Json::array({0, -21});
         },
         {f + "/bin/position: (0, -21) lies outside the 40 x 40 map"}},
        {"bin without position",
         [&](Json& j) { at(j, "/bin").erase("position"); },
         {f + "/bin: missing field \"position\""}},
        {"unknown courier",
         [&](Json& j) { at(j, "/player/courier") = "runner"; },
         {f + "/player/courier: unknown courier \"runner\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        Json level = Json::parse(kLevel);
        c.change(level);
        folder.Write("levels/01-test.json", level);
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, ABrokenCarryingAssetGivesItsFileItsPlaceAndTheReason) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        Lines expected;
    };
    auto at = [](Json& j, const char* pointer) -> Json& { return j[Json::json_pointer(pointer)]; };
    const std::string f = "assets/carrying.json: ";
    // The rows break the carrying assets while the level stays good. Taking away "cannon1" gives
    // two lines in two files: the cannons are left with level 2 but no level 1, and the level's
    // cannon machine asks for an id that is gone. The asset file's line comes before the level's.
    const Case cases[] = {
        {"upgrade line without a field",
         [&](Json& j) { at(j, "/upgrades/player/speed").erase("costStep"); },
         {f + "/upgrades/player/speed: missing field \"costStep\""}},
        {"upgrade set without a line",
         [&](Json& j) { at(j, "/upgrades/player").erase("fireSpeed"); },
         {f + "/upgrades/player: missing field \"fireSpeed\""}},
        {"negative upgrade step",
         [&](Json& j) { at(j, "/upgrades/player/damage/upgradeStep") = -5; },
         {f + "/upgrades/player/damage/upgradeStep: expected a number from 0 to 100000, found -5"}},
        {"negative cost step",
         [&](Json& j) { at(j, "/upgrades/player/capacity/costStep") = -45; },
         {f + "/upgrades/player/capacity/costStep: expected a whole number from 0 to 1000000, found -45"}},
        {"negative start cost",
         [&](Json& j) { at(j, "/upgrades/player/speed/startCost") = -1; },
         {f + "/upgrades/player/speed/startCost: expected a whole number from 0 to 1000000, found -1"}},
        {"negative max level",
         [&](Json& j) { at(j, "/upgrades/player/speedWithCargo/maxLevel") = -1; },
         {f + "/upgrades/player/speedWithCargo/maxLevel: expected a whole number from 0 to 100, found -1"}},
        {"courier naming no upgrade set",
         [&](Json& j) { at(j, "/couriers/player/upgrades") = "runner"; },
         {f + "/couriers/player/upgrades: unknown upgrade set \"runner\""}},
        {"curve going back",
         [&](Json& j) { at(j, "/couriers/player/stack/curve") = Json::parse("[[0.5, 0.9], [0.2, 0.4]]"); },
         {f + "/couriers/player/stack/curve/1/0: curve points go by rising argument; 0.2 comes after 0.5"}},
        {"curve point of three numbers",
         [&](Json& j) {
             // Three numbers where a pair is expected. The reason names what was found by its
             // length, so the point is not cut down to its first two numbers.
             at(j, "/couriers/player/stack/curve/0") = Json::array({0, 0.3, 1});
         },
         {f + "/couriers/player/stack/curve/0: expected a curve point [argument, value], found an array of 3 numbers"}},
        {"curve value above one",
         [&](Json& j) { at(j, "/couriers/player/stack/curve/1/1") = 1.5; },
         {f + "/couriers/player/stack/curve/1/1: expected a number from 0 to 1, found 1.5"}},
        {"empty curve",
         [&](Json& j) { at(j, "/couriers/player/stack/curve") = Json::array(); },
         {f + "/couriers/player/stack/curve: expected 1 to 32 entries, found 0"}},
        {"hand-over ring that never fills",
         [&](Json& j) { at(j, "/couriers/player/delayBeforeReceive") = 0; },
         {f + "/couriers/player/delayBeforeReceive: expected a number from 0.05 to 10, found 0"}},
        {"cannon level 4",
         [&](Json& j) { at(j, "/cannons/cannon2/level") = 4; },
         {f + "/cannons/cannon2/level: expected a whole number from 1 to 3, found 4"}},
        // A pack of none is allowed (the recharger takes it); fewer than none is not.
        {"pack of fewer than no bullets",
         [&](Json& j) { at(j, "/bulletPacks/pack/amount") = -1; },
         {f + "/bulletPacks/pack/amount: expected a whole number from 0 to 10000, found -1"}},
        // The level names no courier, so it takes "player", which must exist.
        {"no default courier",
         [&](Json& j) {
             // Copied to another id before the original is erased, so the section still holds one
             // valid courier. The fault is then about the missing default id and not about an
             // empty section, and it is reported in the level, the file that relies on the
             // default.
             at(j, "/couriers/porter") = at(j, "/couriers/player");
             at(j, "/couriers").erase("player");
         },
         {"levels/01-test.json: /player: unknown courier \"player\" (the one taken when \"courier\" is not given)"}},
        {"unknown item the level asks for",
         [&](Json& j) { at(j, "/cannons").erase("cannon1"); },
         {f + "/cannons/cannon2/level: the cannon levels have a gap: no cannon has level 1, so level 2 can never be "
              "merged into",
          "levels/01-test.json: /machines/1/item: unknown cannon \"cannon1\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        Json carrying = Json::parse(kCarrying);
        c.change(carrying);
        // Replaces the good file that the folder's constructor has already written.
        folder.Write("assets/carrying.json", carrying);
        folder.Write("levels/01-test.json", std::string(kLevel));
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, MisspeltKeysOfTheCarryingObjectsAreUnknownFields) {
    // Each list pins every key of its object.
    struct Case {
        const char* file;
        const char* object;  ///< JSON pointer of the object holding the key
        const char* key;
        const char* misspelt;
        const char* fields;
    };
    const Case cases[] = {
        {"assets/carrying.json", "/bulletPacks/pack", "amount", "Amount", "cost, amount"},
        {"assets/carrying.json", "/cannons/cannon1", "level", "lvl",
         "level, cost, delayBetweenShots, damage, shotTime, bulletsCount, radius, bulletType"},
        {"assets/carrying.json", "/upgrades/player", "speedWithCargo", "speedWCargo",
         "speed, speedWithCargo, capacity, damage, fireSpeed"},
        {"assets/carrying.json", "/upgrades/player/capacity", "upgradeStep", "step",
         "maxLevel, startValue, upgradeStep, startCost, costStep"},
        {"assets/carrying.json", "/couriers/player", "delayBeforeCollect", "delayBeforeColect",
         "upgrades, delayBeforeCollect, delayBetweenInteractions, delayBeforeReceive, stack, movement"},
        {"assets/carrying.json", "/couriers/player/stack", "jumpTime", "jumpInStackTime",
         "itemSize, rotationCoefficient, jumpTime, curve"},
        {"assets/carrying.json", "/couriers/player/movement", "directionShift", "shift",
         "rotationSpeed, directionShift"},
        {"levels/01-test.json", "/machines/0", "outputPoints", "outputpoints",
         "name, kind, item, position, rotation, outputPoints, interactOnlyWithPlayer"},
        {"levels/01-test.json", "/payZones/1", "machine", "machineName",
         "name, machine, position, startDelay, fillTime, delayBetweenMoney"},
        {"levels/01-test.json", "/bin", "position", "pos", "position, rotation"},
        {"levels/01-test.json", "/player", "position", "start", "position, rotation, courier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misspelt);
        // Only two files occur in the table, so whatever is not the carrying file is the level.
        const bool inAssets = std::string(c.file) == "assets/carrying.json";
        Json carrying = Json::parse(kCarrying);
        Json level = Json::parse(kLevel);
        // Both branches are the same type of variable, so the expression refers to the chosen
        // document itself and the edits below reach the one that is written out.
        Json& object = (inAssets ? carrying : level)[Json::json_pointer(c.object)];
        // Guards the table itself: indexing a key that is not there would add a null member, and
        // the row would then test something else.
        ASSERT_TRUE(object.contains(c.key));
        // The value moves over unchanged, so the key is the only thing wrong with it.
        object[c.misspelt] = object[c.key];
        object.erase(c.key);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        folder.Write("assets/carrying.json", carrying);
        folder.Write("levels/01-test.json", level);
        const std::string place = std::string(c.file) + ": " + c.object;
        const Lines errors = folder.Load();
        // Looks for the two lines instead of comparing the whole list, so the row does not depend
        // on other faults that the absent field may bring with it.
        EXPECT_NE(std::find(errors.begin(), errors.end(), place + ": missing field \"" + c.key + "\""), errors.end())
            << ::testing::PrintToString(errors);
        EXPECT_NE(std::find(errors.begin(), errors.end(),
                            place + "/" + c.misspelt + ": unknown field; the fields here are " + c.fields),
                  errors.end())
            << ::testing::PrintToString(errors);
    }
}

TEST(ContentLoaderTest, TextThatIsNotALevelIsAFaultNotACrash) {
    const std::string reward = "\"levelWinReward\":100";
    // dump() without an indent writes no spaces, which is what the text in reward relies on to be
    // found.
    std::string duplicated = Json::parse(kLevel).dump();
    // Done on the text because a parsed object cannot hold one key twice. The result ends in
    // "levelWinReward":100,"levelWinReward":5, and the repeat is refused instead of one value
    // winning.
    duplicated.replace(duplicated.find(reward), reward.size(), reward + ",\"levelWinReward\":5");
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Text that is not JSON is placed by line and column (in characters) of where reading stopped.
    const std::string file = "levels/01-test.json: ";
    const std::string f = file + "/";
    // Columns start at 1. In {"map": NaN} the N is the ninth character, and a byte order mark in
    // front does not shift it. The "ç" takes two bytes but counts as one column, which puts the
    // stray x at 19. A CRLF ending gives the same place as LF. For text cut short the place is one
    // past the last character: 11 after a ten-character line.
    const Case cases[] = {
        {"empty file", "", f + ": the file is empty"},
        {"blank file", " \n\t\n", f + ": the file is empty"},
        {"not a number", "{\"map\": NaN}", file + "line 1 column 9: not valid JSON"},
        {"missing comma", "{\n  \"map\": {}\n  \"player\": {}\n}", file + "line 3 column 10: not valid JSON"},
        {"missing comma, CRLF", "{\r\n  \"map\": {}\r\n  \"player\": {}\r\n}",
         file + "line 3 column 10: not valid JSON"},
        {"after UTF-8 text",
         "{\n  \"map\": \"fa\xc3\xa7"
         "ade\" x\n}",
         file + "line 2 column 19: not valid JSON"},
        {"after a byte order mark", "\xef\xbb\xbf{\"map\": NaN}", file + "line 1 column 9: not valid JSON"},
        {"cut short", "{\n  \"map\": {", file + "line 2 column 11: not valid JSON"},
        {"text after the object", "{}\n{}", file + "line 2 column 1: not valid JSON"},
        {"number past double", "{\"levelWinReward\": 1e400}", file + "line 1 column 24: a number too large to read"},
        {"array", "[1, 2]", f + ": expected an object, found an array of 2 numbers"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), f + ": nested deeper than 32 levels"},
        {"control bytes", "\x1b[31m", file + "line 1 column 1: not valid JSON"},
        {"field twice", duplicated, f + "levelWinReward: this field is given twice"},
    };
    // Text that cannot be read gives exactly one line. The absent map, routes and other sections
    // are not listed as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        folder.Write("levels/01-test.json", c.text);
        // Wraps the single expected line in a list, so any further fault fails the row.
        EXPECT_EQ(folder.Load(), Lines{c.expected});
    }
}

TEST(ContentLoaderTest, EveryFaultOfAFileIsListedInFileOrder) {
    // Four independent faults go into one level. Checking has to carry on past each of them, so
    // that someone editing content sees them all in one run.
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    Json level = Json::parse(kLevel);
    level["map"]["floor"] = 7;
    level["routes"][1]["waypoints"][1]["position"] = "north";
    level["spawner"]["waves"][0] = "w7";
    // An absent field has no place of its own in the file, so its line comes after those of the
    // fields that are there, although "player" stood before the end.
    level.erase("player");
    folder.Write("levels/01-test.json", level);
    // The inner parentheses are needed: the preprocessor does not group by braces, so the commas
    // between the lines would otherwise split the macro's arguments.
    EXPECT_EQ(folder.Load(), (Lines{
                                 "levels/01-test.json: /map/floor: expected a colour \"#rrggbb\", found 7",
                                 "levels/01-test.json: /routes/1/waypoints/1/position: expected a ground point [x, z], "
                                 "found the text \"north\"",
                                 "levels/01-test.json: /spawner/waves/0: unknown wave \"w7\"",
                                 "levels/01-test.json: /: missing field \"player\"",
                             }));
}

TEST(ContentLoaderTest, ABrokenDataAssetGivesItsFileItsPlaceAndTheReason) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        Lines expected;
    };
    const std::string f = "assets/test.json: ";
    // A refused asset still counts as defined for those who name it. "grunt" without its look is
    // one fault, with none added for the waves that use it, and the empty "w2" does not turn into
    // an unknown wave in the level.
    const Case cases[] = {
        {"unknown enemy kind",
         [](Json& j) { j["waves"]["w1"]["enemySettings"] = "tank"; },
         {f + "/waves/w1/enemySettings: unknown enemy kind \"tank\""}},
        {"wrong type",
         [](Json& j) { j["enemies"]["grunt"]["hitPoints"] = "lots"; },
         {f + "/enemies/grunt/hitPoints: expected a whole number from 1 to 1000000, found the text \"lots\""}},
        {"unknown enemy type",
         [](Json& j) { j["enemies"]["grunt"]["type"] = "Tiny"; },
         {f + "/enemies/grunt/type: expected an enemy type (Basic, Big, Fast, Boss), found the text \"Tiny\""}},
        {"empty wave",
         [](Json& j) { j["waves"]["w2"]["enemiesCount"] = 0; },
         {f + "/waves/w2/enemiesCount: expected a whole number from 1 to 10000, found 0"}},
        {"missing look",
         [](Json& j) { j["enemies"]["grunt"].erase("look"); },
         {f + "/enemies/grunt: missing field \"look\""}},
        {"misspelt section",
         [](Json& j) { j["enemy"] = Json::object(); },
         {f + "/enemy: unknown field; the fields here are enemies, waves, resources, bulletPacks, cannons, bullets, "
              "upgrades, couriers"}},
        {"bad id",
         [](Json& j) { j["enemies"]["bad id"] = j["enemies"]["grunt"]; },
         {f + "/enemies/bad id: an asset id is 1 to 64 letters, digits, '_', '-' or '.'"}},
        {"second money kind",
         [](Json& j) { j["resources"]["gold"] = j["resources"]["money"]; },
         {f + "/resources/gold/type: the resource type Money is already given by \"money\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        // Parsed anew for each row, and the level written below is the good one, so each expected
        // line belongs to the asset file.
        Json assets = Json::parse(kAssets);
        c.change(assets);
        folder.Write("assets/test.json", assets);
        folder.Write("levels/01-test.json", std::string(kLevel));
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, KeysFromBeforeTheCamelCaseRenameAreUnknownFields) {
    // Nothing was released with the old keys, so none is read any more: each is an unknown field,
    // and the missing field is named as it is now. The lists pin every key of each object.
    const std::string enemyFields = "type, hitPoints, damage, cooldown, speed, countInPool, look";
    // In the order the loader lists them, which is part of the message compared below; adding or
    // moving a field of one of these objects means changing its list here.
    const std::string waveFields =
        "enemySettings, enemiesCount, enemiesCountForOneRoute, cooldownBetweenEnemies, "
        "cooldownBetweenGroups, cooldownBeforeWave";
    const std::string resourceFields = "type, price, resourceIcon, resourceMesh";
    const std::string levelFields =
        "map, obstacles, base, routes, spawner, player, machines, payZones, bin, station, assistants, deployZones, "
        "bulletPool, cameras, tutorial, levelWinReward";
    struct Case {
        const char* file;
        const char* object;  ///< JSON pointer of the object holding the key
        const char* now;
        const char* before;
        // Refers to the strings above, which outlive the table.
        const std::string& fields;
    };
    // The last row has an empty pointer, which in JSON Pointer means the whole document, so it
    // reaches the level's top-level fields.
    const Case cases[] = {
        {"assets/test.json", "/enemies/grunt", "type", "Type", enemyFields},
        {"assets/test.json", "/enemies/grunt", "hitPoints", "HitPoints", enemyFields},
        {"assets/test.json", "/enemies/grunt", "damage", "Damage", enemyFields},
        {"assets/test.json", "/enemies/grunt", "cooldown", "Cooldown", enemyFields},
        {"assets/test.json", "/enemies/grunt", "speed", "Speed", enemyFields},
        {"assets/test.json", "/enemies/grunt", "countInPool", "CountInPool", enemyFields},
        {"assets/test.json", "/waves/w1", "enemySettings", "EnemySettings", waveFields},
        {"assets/test.json", "/waves/w1", "enemiesCount", "EnemiesCount", waveFields},
        {"assets/test.json", "/waves/w1", "enemiesCountForOneRoute", "EnemiesCountForOneRoot", waveFields},
        {"assets/test.json", "/waves/w1", "enemiesCountForOneRoute", "enemiesCountForOneRoot", waveFields},
        {"assets/test.json", "/waves/w1", "cooldownBetweenEnemies", "CooldownBetweenEnemies", waveFields},
        {"assets/test.json", "/waves/w1", "cooldownBetweenGroups", "CooldownBetweenGroups", waveFields},
        {"assets/test.json", "/waves/w1", "cooldownBeforeWave", "CooldownBeforeWave", waveFields},
        {"assets/test.json", "/resources/money", "type", "_type", resourceFields},
        {"assets/test.json", "/resources/money", "price", "_price", resourceFields},
        {"assets/test.json", "/resources/money", "resourceIcon", "_resourceIcon", resourceFields},
        {"assets/test.json", "/resources/money", "resourceMesh", "_resourceMesh", resourceFields},
        {"levels/01-test.json", "", "levelWinReward", "_levelWinReward", levelFields},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const bool inAssets = std::string(c.file) == "assets/test.json";
        Json assets = Json::parse(kAssets);
        Json level = Json::parse(kLevel);
        Json& object = (inAssets ? assets : level)[Json::json_pointer(c.object)];
        // Keeps the table honest: a row whose current key is not in the fixture stops here.
        ASSERT_TRUE(object.contains(c.now));
        object[c.before] = object[c.now];
        object.erase(c.now);
        ContentFolder folder;
        folder.Write("assets/test.json", assets);
        folder.Write("levels/01-test.json", level);
        // The top-level object is shown as "/" in the missing field line. In the unknown field
        // line the empty pointer is simply followed by "/" and the key, giving "/_levelWinReward".
        const std::string place = std::string(c.file) + ": " + (*c.object ? c.object : "/");
        // Compares the whole list, in order: the missing field, then the unknown one. The renamed
        // field brings no other fault, so a wave without enemySettings, for example, is not also
        // reported for an unknown enemy.
        EXPECT_EQ(folder.Load(), (Lines{place + ": missing field \"" + c.now + "\"",
                                        std::string(c.file) + ": " + c.object + "/" + c.before +
                                            ": unknown field; the fields here are " + c.fields}));
    }
}

TEST(ContentLoaderTest, EveryKeyOfTheShippedContentIsCamelCase) {
    // The members of an asset section are asset ids, names rather than keys of the format, so they
    // are skipped: `idsAt` is how many objects further down the ids are (negative: none below).
    std::function<void(const Json&, const std::string&, int)> walk = [&](const Json& v, const std::string& path,
                                                                         int idsAt) {
        // Arrays count as a step down too, though their entries have no key to check. The index
        // goes into the path so that a failure names its place.
        if (v.is_array())
            for (std::size_t i = 0; i < v.size(); ++i) walk(v[i], path + "/" + std::to_string(i), idsAt - 1);
        // Numbers, texts and the like end the walk here, and so do arrays once their entries are
        // done.
        if (!v.is_object()) return;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            // A lower-case first letter, then letters and digits only, so "_price" and "Price"
            // both fail. The casts are needed because the character functions are undefined for
            // negative char values.
            const bool camel = !key.empty() && std::islower(static_cast<unsigned char>(key[0])) &&
                               std::all_of(key.begin(), key.end(),
                                           [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
            // For an asset file the walk starts at 1: section names such as "enemies" are checked,
            // the ids below them are met at 0 and skipped, and their fields at -1 are checked
            // again. A level starts at -1 and moves further from 0, so none of its keys is
            // skipped.
            if (idsAt != 0) {
                EXPECT_TRUE(camel) << path << "/" << key;
            }
            walk(it.value(), path + "/" + key, idsAt - 1);
        }
    };
    int files = 0;
    for (const char* folder : {"assets", "levels"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(STACKFORT_CONTENT_DIR) / folder)) {
            std::ifstream in(entry.path());
            const bool assets = std::string(folder) == "assets";
            // Reads the files directly and not through the loader, so the rule is tested on the
            // raw keys. Text that is not JSON makes parse throw, which fails the test.
            walk(Json::parse(in), std::string(folder) + "/" + entry.path().filename().string(), assets ? 1 : -1);
            ++files;
        }
    }
    // An empty folder would give no failed key, so the count makes sure that the walk had
    // something to look at.
    EXPECT_GE(files, 5);
}

TEST(ContentLoaderTest, TheFolderLayoutIsCheckedToo) {
    struct Case {
        const char* name;
        // Receives a folder that is already good and spoils its layout, so the fault comes from
        // the files' names and places and not from a broken fixture.
        std::function<void(const ContentFolder&)> arrange;
        Lines expected;
    };
    const Case cases[] = {
        {"badly named level",
         [](const ContentFolder& c) { c.Write("levels/1-second.json", std::string(kLevel)); },
         {"levels/1-second.json: a level file is named NN-name.json: two digits, a dash, then letters, digits, '_' "
          "or '-'"}},
        {"two levels 01",
         [](const ContentFolder& c) { c.Write("levels/01-twin.json", std::string(kLevel)); },
         {"levels/01-twin.json: the level number 01 is also used by levels/01-test.json"}},
        {"asset defined twice",
         [](const ContentFolder& c) {
             // Keeps just the "enemies" section, so one id is defined twice and not several. The
             // fault is placed in test.json, since more.json comes first by name and its
             // definition is the one that stands.
             Json more = Json::parse(kAssets);
             more.erase("waves");
             more.erase("resources");
             c.Write("assets/more.json", more);
         },
         {"assets/test.json: /enemies/grunt: the enemy kind \"grunt\" is already defined in assets/more.json"}},
        {"stray file",
         [](const ContentFolder& c) { c.Write("assets/notes.txt", std::string("todo")); },
         {"assets/notes.txt: only .json data assets belong in assets/"}},
        {"no levels folder",
         [](const ContentFolder& c) { fs::remove_all(c.root + "/levels"); },
         {"levels: the folder is missing or cannot be read"}},
        {"no level files",
         [](const ContentFolder& c) { fs::remove(c.root + "/levels/01-test.json"); },
         {"levels: there are no level files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        folder.Write("levels/01-test.json", std::string(kLevel));
        // Must run after both writes, because some rows delete what was written.
        c.arrange(folder);
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, LevelsFollowTheirNumbersAndAFailedLoadKeepsTheLastGoodContent) {
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    // Written out of order on purpose, so that the order in the database can only come from the
    // numbers in the file names.
    folder.Write("levels/10-last.json", std::string(kLevel));
    folder.Write("levels/02-second.json", std::string(kLevel));
    folder.Write("levels/01-test.json", std::string(kLevel));
    ContentDatabase db;
    ASSERT_EQ(folder.Load(&db), Lines{});
    ASSERT_EQ(db.levels.size(), 3u);
    // The name is the part between the dash and the extension: 01-test.json gives "test" and
    // number 1.
    EXPECT_EQ(db.levels[0].name, "test");
    EXPECT_EQ(db.levels[1].name, "second");
    EXPECT_EQ(db.levels[2].number, 10);

    // Breaks one of the three levels. The other two are still good, but they must not be taken
    // over on their own.
    folder.Write("levels/02-second.json", std::string("{"));
    EXPECT_EQ(folder.Load(&db).size(), 1u);
    ASSERT_EQ(db.levels.size(), 3u) << "nothing of the broken load may replace what was loaded";
    // The level whose file is now broken still has the waves of the earlier load, so it was
    // neither emptied nor removed.
    EXPECT_EQ(db.levels[1].spawner.waves, (std::vector<std::string>{"w1", "w2"}));
}

TEST(ContentLoaderTest, AMissingContentFolderIsOneFault) {
    ContentDatabase db;
    Lines errors;
    // The root is checked before its subfolders: one line is expected, with the path as it was
    // passed in, and none for assets or levels.
    EXPECT_FALSE(ContentLoader::LoadAll("/nonexistent/stackfort-content", db, errors));
    EXPECT_EQ(errors, Lines{"/nonexistent/stackfort-content: the content folder does not exist"});
}

TEST(ContentLoaderTest, CheckContentListsTheFaultsAndSaysSoInItsExitCode) {
    // Runs before the capture starts, so the text examined below comes from the broken folder
    // alone.
    EXPECT_EQ(CheckContent(STACKFORT_CONTENT_DIR), 0);
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    Json level = Json::parse(kLevel);
    // Erases the EndPoint of the first route, which leaves one waypoint.
    level["routes"][0]["waypoints"].erase(1);
    folder.Write("levels/02-bridge.json", level);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckContent(folder.root), 1);
    // Ends the capture before the next check, so that a failure message is not swallowed by it.
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Searches instead of comparing, so other text around the fault is allowed. The newline in the
    // pattern makes sure that the line ends after the reason.
    EXPECT_NE(err.find("levels/02-bridge.json: /routes/0/waypoints: a route needs at least two waypoints\n"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace sf
