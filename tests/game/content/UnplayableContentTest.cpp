// Content that reads well but could not be played is refused with file, place and reason: no look
// for the gun's bullet, a level without a deploy zone or whose cannons are never sold, the
// tutorial's pad missing, the character starting in the shop; a pack of no bullets is allowed,
// and the faults say what was found as it was written.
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

// One edit and what the loader must say about it. The change works in place on the parsed file;
// the expected faults are the complete list in the order reported, and an empty list means the
// content is accepted.
struct Case {
    const char* name;
    const char* file;  ///< the shipped file the change is made in
    std::function<void(Json&)> change;
    Lines expected;
};

// Returns a reference into the document, so callers can assign to the place or erase from it.
// Writing through a pointer whose last key is missing adds that key instead of failing, so a
// mistyped path would leave the shipped value as it was.
Json& At(Json& j, const char* pointer) { return j[Json::json_pointer(pointer)]; }

// Copies the content, applies the case's change to one file, loads the whole copy and hands back
// the faults. The copy is local to the call, so cases cannot affect each other.
Lines LoadChanged(const Case& c) {
    test::ContentCopy copy;
    Json doc = Json::parse(copy.Read(c.file));
    c.change(doc);
    copy.Write(c.file, doc.dump(2));
    ContentDatabase db;
    Lines errors;
    const bool ok = ContentLoader::LoadAll(copy.dir(), db, errors);
    // Checked for every case: the loader's result and its list of faults must agree, so a refusal
    // without a reason fails, and so does a success that lists faults. An ASSERT would not compile
    // here, as it returns nothing from a function that must return the lines.
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

TEST(UnplayableContentTest, ContentThatCouldNotBePlayedIsRefusedWithItsPlaceAndTheReason) {
    const std::string first = "levels/01-first.json: ";
    const std::string bridge = "levels/02-bridge.json: ";
    // Kept without a file name so that cases on both levels can put their own in front.
    const std::string noZone =
        "/deployZones: a level needs at least one deploy zone: without one no cannon can be set up";
    // Where two deploy zones are cut, the higher index goes first: erasing entry 1 first would
    // move entry 2 down into its place and leave no entry 2 to erase. With no zones at all, the
    // tutorial level breaks two rules, so that case expects two faults, the general one before the
    // tutorial's.
    const Case cases[] = {
        {"no look for the gun's bullet",
         "assets/bullets.json",
         [](Json& j) { At(j, "/bullets").erase("PlayerBullet"); },
         {"assets/bullets.json: /bullets: no bullet look for PlayerBullet: the character's gun fires it, and without "
          "one the gun never fires"}},
        {"a level without deploy zones",
         "levels/02-bridge.json",
         [](Json& j) { j.erase("deployZones"); },
         {bridge + noZone}},
        {"a level with an empty list of them",
         "levels/02-bridge.json",
         [](Json& j) { j["deployZones"] = Json::array(); },
         {bridge + noZone}},
        {"the cannons machine without a pay zone",
         "levels/02-bridge.json",
         [](Json& j) { At(j, "/payZones").erase(1); },
         {bridge + "/machines/1: no pay zone (/payZones) sells the cannons of \"CannonMachine\", so it never makes "
                   "one"}},
        {"the tutorial's pad cut from the list",
         "levels/01-first.json",
         [](Json& j) { At(j, "/deployZones").erase(2), At(j, "/deployZones").erase(1); },
         {first + "/tutorial/installZone: the level has 1 deploy zones (/deployZones); the first cannon is deployed "
                  "on one of them"}},
        {"the tutorial level without deploy zones",
         "levels/01-first.json",
         [](Json& j) { j.erase("deployZones"); },
         {first + noZone, first + "/tutorial/installZone: the level has 0 deploy zones (/deployZones); the first "
                                  "cannon is deployed on one of them"}},
        {"the character starting on the station's pad",
         "levels/01-first.json",
         [](Json& j) {
             // The start is written as [x, z], and the fault must repeat both numbers as they
             // stand here.
             At(j, "/player/position") = Json::array({0.5, 7.2});
         },
         {first + "/player/position: the character starts at (0.5, 7.2) on the upgrade station's pad "
                  "(/station/position), where the shop opens over the first screen"}},
        {"the character starting at the pad's turned edge",
         "levels/02-bridge.json",
         [](Json& j) {
             // This level's pad is turned, so the start lies at its edge and the check has to take
             // the rotation into account.
             At(j, "/player/position") = Json::array({13.5, -9.5});
         },
         {bridge + "/player/position: the character starts at (13.5, -9.5) on the upgrade station's pad "
                   "(/station/position), where the shop opens over the first screen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equality covers number, order and full text, so an extra fault fails the case as much as
        // a missing one.
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

// The accepted side of the rules: a pack amount of 0 and a start just off the pad must load with
// no faults, so tightening either check too far fails here.
TEST(UnplayableContentTest, APackOfNoBulletsAndACharacterBesideTheStationAreAccepted) {
    const Case cases[] = {
        {"a pack of no bullets", "assets/items.json", [](Json& j) { At(j, "/bulletPacks/pack/amount") = 0; }, {}},
        {"the character just off the station's pad",
         "levels/01-first.json",
         [](Json& j) {
             At(j, "/player/position") = Json::array({0, 3.9});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

TEST(UnplayableContentTest, AFaultSaysWhatWasFoundAsItWasWritten) {
    const std::string first = "levels/01-first.json: ";
    // The faults must describe the value closely enough to find it. 1.0000001 has to appear with
    // all its digits, since rounded it would read as 1, which is a whole number within the range.
    // Arrays are told apart by length and content: one number, none, 4 numbers, or one entry when
    // that entry is a text.
    const Case cases[] = {
        {"a whole number a hair off",
         "levels/01-first.json",
         [](Json& j) { At(j, "/tutorial/installZone") = 1.0000001; },
         {first + "/tutorial/installZone: expected a whole number from 0 to 31, found 1.0000001"}},
        {"a point of one number",
         "levels/01-first.json",
         [](Json& j) { At(j, "/deployZones/2/position") = Json::array({12.5}); },
         {first + "/deployZones/2/position: expected a ground point [x, z], found an array of one number"}},
        {"a point of no numbers",
         "levels/01-first.json",
         [](Json& j) { At(j, "/deployZones/2/position") = Json::array(); },
         {first + "/deployZones/2/position: expected a ground point [x, z], found an empty array"}},
        {"a vector of four numbers",
         "levels/01-first.json",
         [](Json& j) {
             // Four numbers where three belong: the extra one must be refused, not dropped.
             At(j, "/cameras/follow/offset") = Json::array({0, 16, -11, 2});
         },
         {first + "/cameras/follow/offset: expected a vector [x, y, z], found an array of 4 numbers"}},
        {"a point of one text",
         "levels/01-first.json",
         [](Json& j) { At(j, "/deployZones/2/position") = Json::array({"12.5"}); },
         {first + "/deployZones/2/position: expected a ground point [x, z], found an array of one entry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

}  // namespace
}  // namespace sf
