// Loading and checking content: the real folder loads; broken files of every sort give the exact
// "file: place: reason" line; all faults of a file are listed; nothing is half-loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/CheckContent.h"
#include "game/content/ContentLoader.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

const char* kAssets = R"({
  "enemies": {
    "grunt": { "Type": "Basic", "HitPoints": 60, "Damage": 10, "Cooldown": 1.5, "Speed": 3, "CountInPool": 10,
               "look": { "size": 1, "color": "#d9534f" } }
  },
  "waves": {
    "w1": { "EnemySettings": "grunt", "EnemiesCount": 4, "EnemiesCountForOneRoot": 2,
            "CooldownBetweenEnemies": 1, "CooldownBetweenGroups": 2, "CooldownBeforeWave": 3 },
    "w2": { "EnemySettings": "grunt", "EnemiesCount": 2, "EnemiesCountForOneRoot": 1,
            "CooldownBetweenEnemies": 1, "CooldownBetweenGroups": 2, "CooldownBeforeWave": 3 }
  },
  "resources": {
    "money": { "_type": "Money", "_price": 0, "_resourceIcon": "coin", "_resourceMesh": "coin" }
  }
})";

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
  "cameras": { "follow": { "offset": [0, 16, -11] }, "baseCamera": { "position": [0, 13, -26], "lookAt": [0, 0, -12] } },
  "_levelWinReward": 100
})";

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (fs::temp_directory_path() / "stackfort-content-XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern;
        fs::create_directories(root + "/assets");
        fs::create_directories(root + "/levels");
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root + "/" + rel) << text; }
    void Write(const std::string& rel, const Json& j) const { Write(rel, j.dump(2)); }
    Lines Load(ContentDatabase* into = nullptr) const {
        ContentDatabase local;
        Lines errors;
        const bool ok = ContentLoader::LoadAll(root, into ? *into : local, errors);
        EXPECT_EQ(ok, errors.empty());
        return errors;
    }
    std::string root;
};

TEST(ContentLoaderTest, TheRealContentLoadsInPlayingOrder) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    ASSERT_GE(db.levels.size(), 2u);
    EXPECT_EQ(db.levels[0].file, "levels/01-first.json");
    EXPECT_EQ(db.levels[0].name, "first");
    EXPECT_EQ(db.levels[1].file, "levels/02-bridge.json");
    const LevelData& first = db.levels[0];
    EXPECT_EQ(first.routes.size(), 2u);
    EXPECT_EQ(first.buildings.size(), 3u);
    EXPECT_GE(first.spawner.waves.size(), 2u);
    for (const std::string& wave : first.spawner.waves) {
        const WaveData* w = db.waves.Find(wave);
        ASSERT_NE(w, nullptr) << wave;
        EXPECT_NE(db.enemies.Find(w->EnemySettings), nullptr);
    }
    EXPECT_FLOAT_EQ(first.routes[0].waypoints[0].position.z, 19);  // [x, z] read onto the ground
    EXPECT_FLOAT_EQ(first.routes[0].waypoints[0].position.y, 0);
    ASSERT_NE(db.resources.Find("money"), nullptr);
    EXPECT_EQ(db.resources.Find("money")->Type(), ResourceType::Money);
}

TEST(ContentLoaderTest, ABrokenLevelGivesItsFileItsPlaceAndTheReason) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        Lines expected;
    };
    auto at = [](Json& j, const char* pointer) -> Json& { return j[Json::json_pointer(pointer)]; };
    const std::string f = "levels/01-test.json: ";
    const Case cases[] = {
        {"missing field", [](Json& j) { j.erase("_levelWinReward"); }, {f + "/: missing field \"_levelWinReward\""}},
        {"wrong type", [&](Json& j) { at(j, "/routes/0/waypoints/1/position") = "north"; },
         {f + "/routes/0/waypoints/1/position: expected a ground point [x, z], found the text \"north\""}},
        {"unknown wave", [&](Json& j) { at(j, "/spawner/waves/1") = "w9"; }, {f + "/spawner/waves/1: unknown wave \"w9\""}},
        {"one waypoint",
         [&](Json& j) {
             Json& points = at(j, "/routes/1/waypoints");
             points.erase(points.begin() + 1, points.end());
         },
         {f + "/routes/1/waypoints: a route needs at least two waypoints"}},
        {"no start point", [&](Json& j) { at(j, "/routes/0/waypoints/0/type") = "MiddlePoint"; },
         {f + "/routes/0/waypoints/0/type: a route starts with a StartPoint"}},
        {"no end point", [&](Json& j) { at(j, "/routes/1/waypoints/2/type") = "MiddlePoint"; },
         {f + "/routes/1/waypoints/2/type: a route ends with an EndPoint"}},
        {"end point inside", [&](Json& j) { at(j, "/routes/1/waypoints/1/type") = "EndPoint"; },
         {f + "/routes/1/waypoints/1/type: a waypoint between the first and the last is a MiddlePoint"}},
        {"unknown waypoint type", [&](Json& j) { at(j, "/routes/0/waypoints/0/type") = "Start"; },
         {f + "/routes/0/waypoints/0/type: expected a waypoint type (NoType, StartPoint, MiddlePoint, EndPoint), "
              "found the text \"Start\""}},
        {"misspelt field", [&](Json& j) { at(j, "/base/buildings/0/hitpoints") = 300; },
         {f + "/base/buildings/0/hitpoints: unknown field; the fields here are name, position, size, rotation, "
              "hitPoints, color, slots"}},
        {"negative reward", [&](Json& j) { j["_levelWinReward"] = -5; },
         {f + "/_levelWinReward: expected a whole number from 0 to 1000000, found -5"}},
        {"fractional reward", [&](Json& j) { j["_levelWinReward"] = 12.5; },
         {f + "/_levelWinReward: expected a whole number from 0 to 1000000, found 12.5"}},
        {"huge whole number", [&](Json& j) { j["_levelWinReward"] = 9000000000u; },
         {f + "/_levelWinReward: expected a whole number from 0 to 1000000, found 9000000000"}},
        {"huge size", [&](Json& j) { at(j, "/map/width") = 1e30; },
         {f + "/map/width: expected a number from 10 to 200, found 1e+30"}},
        {"outside the map", [&](Json& j) { at(j, "/player/position") = Json::array({25, 3}); },
         {f + "/player/position: (25, 3) lies outside the 40 x 40 map"}},
        {"no attack slot", [&](Json& j) { at(j, "/base/buildings/0/slots") = Json::array(); },
         {f + "/base/buildings: the base needs at least one attack slot"}},
        {"no route", [&](Json& j) { j["routes"] = Json::array(); }, {f + "/routes: expected 1 to 16 entries, found 0"}},
        {"not an object", [&](Json& j) { j["spawner"] = 5; }, {f + "/spawner: expected an object, found 5"}},
        {"bad colour", [&](Json& j) { at(j, "/map/floor") = "green"; },
         {f + "/map/floor: expected a colour \"#rrggbb\", found the text \"green\""}},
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

TEST(ContentLoaderTest, TextThatIsNotALevelIsAFaultNotACrash) {
    std::string duplicated = Json::parse(kLevel).dump();
    duplicated.replace(duplicated.find("\"_levelWinReward\":100"), 21, "\"_levelWinReward\":100,\"_levelWinReward\":5");
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string f = "levels/01-test.json: /";
    const Case cases[] = {
        {"empty file", "", f + ": the file is empty"},
        {"blank file", " \n\t\n", f + ": the file is empty"},
        {"not a number", "{\"map\": NaN}",
         f + ": malformed JSON: parse error at line 1, column 9: syntax error while parsing value - invalid literal; "
             "last read: '\"map\": N'"},
        {"missing comma", "{\n  \"map\": {}\n  \"player\": {}\n}",
         f + ": malformed JSON: parse error at line 3, column 10: syntax error while parsing object - unexpected "
             "string literal; expected '}'"},
        {"number past double", "{\"_levelWinReward\": 1e400}", f + ": malformed JSON: number overflow parsing '1e400'"},
        {"array", "[1, 2]", f + ": expected an object, found an array"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), f + ": nested deeper than 32 levels"},
        {"control bytes", "\x1b[31m", f + ": malformed JSON: parse error at line 1, column 1: syntax error while "
                                          "parsing value - invalid literal; last read: '<U+001B>'"},
        {"field twice", duplicated, f + "_levelWinReward: this field is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        folder.Write("levels/01-test.json", c.text);
        EXPECT_EQ(folder.Load(), Lines{c.expected});
    }
}

TEST(ContentLoaderTest, EveryFaultOfAFileIsListedInFileOrder) {
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    Json level = Json::parse(kLevel);
    level["map"]["floor"] = 7;
    level["routes"][1]["waypoints"][1]["position"] = "north";
    level["spawner"]["waves"][0] = "w7";
    level.erase("player");
    folder.Write("levels/01-test.json", level);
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
    const Case cases[] = {
        {"unknown enemy kind", [](Json& j) { j["waves"]["w1"]["EnemySettings"] = "tank"; },
         {f + "/waves/w1/EnemySettings: unknown enemy kind \"tank\""}},
        {"wrong type", [](Json& j) { j["enemies"]["grunt"]["HitPoints"] = "lots"; },
         {f + "/enemies/grunt/HitPoints: expected a whole number from 1 to 1000000, found the text \"lots\""}},
        {"unknown enemy type", [](Json& j) { j["enemies"]["grunt"]["Type"] = "Tiny"; },
         {f + "/enemies/grunt/Type: expected an enemy type (Basic, Big, Fast, Boss), found the text \"Tiny\""}},
        {"empty wave", [](Json& j) { j["waves"]["w2"]["EnemiesCount"] = 0; },
         {f + "/waves/w2/EnemiesCount: expected a whole number from 1 to 10000, found 0"}},
        {"missing look", [](Json& j) { j["enemies"]["grunt"].erase("look"); }, {f + "/enemies/grunt: missing field \"look\""}},
        {"misspelt section", [](Json& j) { j["enemy"] = Json::object(); },
         {f + "/enemy: unknown field; the fields here are enemies, waves, resources"}},
        {"bad id", [](Json& j) { j["enemies"]["bad id"] = j["enemies"]["grunt"]; },
         {f + "/enemies/bad id: an asset id is 1 to 64 letters, digits, '_', '-' or '.'"}},
        {"second money kind", [](Json& j) { j["resources"]["gold"] = j["resources"]["money"]; },
         {f + "/resources/gold/_type: the resource type Money is already given by \"money\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        Json assets = Json::parse(kAssets);
        c.change(assets);
        folder.Write("assets/test.json", assets);
        folder.Write("levels/01-test.json", std::string(kLevel));
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, TheFolderLayoutIsCheckedToo) {
    struct Case {
        const char* name;
        std::function<void(const ContentFolder&)> arrange;
        Lines expected;
    };
    const Case cases[] = {
        {"badly named level", [](const ContentFolder& c) { c.Write("levels/1-second.json", std::string(kLevel)); },
         {"levels/1-second.json: a level file is named NN-name.json: two digits, a dash, then letters, digits, '_' "
          "or '-'"}},
        {"two levels 01", [](const ContentFolder& c) { c.Write("levels/01-twin.json", std::string(kLevel)); },
         {"levels/01-twin.json: the level number 01 is also used by levels/01-test.json"}},
        {"asset defined twice",
         [](const ContentFolder& c) {
             Json more = Json::parse(kAssets);
             more.erase("waves");
             more.erase("resources");
             c.Write("assets/more.json", more);
         },
         {"assets/test.json: /enemies/grunt: the enemy kind \"grunt\" is already defined in assets/more.json"}},
        {"stray file", [](const ContentFolder& c) { c.Write("assets/notes.txt", std::string("todo")); },
         {"assets/notes.txt: only .json data assets belong in assets/"}},
        {"no levels folder", [](const ContentFolder& c) { fs::remove_all(c.root + "/levels"); },
         {"levels: the folder is missing or cannot be read"}},
        {"no level files", [](const ContentFolder& c) { fs::remove(c.root + "/levels/01-test.json"); },
         {"levels: there are no level files"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolder folder;
        folder.Write("assets/test.json", std::string(kAssets));
        folder.Write("levels/01-test.json", std::string(kLevel));
        c.arrange(folder);
        EXPECT_EQ(folder.Load(), c.expected);
    }
}

TEST(ContentLoaderTest, LevelsFollowTheirNumbersAndAFailedLoadKeepsTheLastGoodContent) {
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    folder.Write("levels/10-last.json", std::string(kLevel));
    folder.Write("levels/02-second.json", std::string(kLevel));
    folder.Write("levels/01-test.json", std::string(kLevel));
    ContentDatabase db;
    ASSERT_EQ(folder.Load(&db), Lines{});
    ASSERT_EQ(db.levels.size(), 3u);
    EXPECT_EQ(db.levels[0].name, "test");
    EXPECT_EQ(db.levels[1].name, "second");
    EXPECT_EQ(db.levels[2].number, 10);

    folder.Write("levels/02-second.json", std::string("{"));
    EXPECT_EQ(folder.Load(&db).size(), 1u);
    ASSERT_EQ(db.levels.size(), 3u) << "nothing of the broken load may replace what was loaded";
    EXPECT_EQ(db.levels[1].spawner.waves, (std::vector<std::string>{"w1", "w2"}));
}

TEST(ContentLoaderTest, AMissingContentFolderIsOneFault) {
    ContentDatabase db;
    Lines errors;
    EXPECT_FALSE(ContentLoader::LoadAll("/nonexistent/stackfort-content", db, errors));
    EXPECT_EQ(errors, Lines{"/nonexistent/stackfort-content: the content folder does not exist"});
}

TEST(ContentLoaderTest, CheckContentListsTheFaultsAndSaysSoInItsExitCode) {
    EXPECT_EQ(CheckContent(STACKFORT_CONTENT_DIR), 0);
    ContentFolder folder;
    folder.Write("assets/test.json", std::string(kAssets));
    Json level = Json::parse(kLevel);
    level["routes"][0]["waypoints"].erase(1);
    folder.Write("levels/02-bridge.json", level);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckContent(folder.root), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("levels/02-bridge.json: /routes/0/waypoints: a route needs at least two waypoints\n"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace sf
