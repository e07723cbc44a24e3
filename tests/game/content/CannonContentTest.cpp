// The cannon content: the merge ladder of cannon levels, the bullet looks and the deploy zones of
// the levels, each fault placed by file and JSON path with its reason; the shipped content loads
// with its three levels of cannon, a look per bullet and pads beside the enemies' way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/content/CheckContent.h"
#include "game/content/ContentCopy.h"
#include "game/content/ContentLoader.h"
#include "game/flow/ContentLibrary.h"
#include "support/ShippedLevels.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// One broken variant of the shipped content, run by LoadChanged: it parses the named file, lets
// the change function alter the JSON in memory, writes it into a copy of the content and loads
// that copy. The expected lines are compared with the loader's complete fault list, order
// included, so a change that breaks two rules has to list both faults. The ladder test and the
// deploy zone test share this path; the tests of the shipped content after them load the real
// folder and do not use it.
struct Case {
    const char* name;
    const char* file;  ///< the shipped file the change is made in
    std::function<void(Json&)> change;
    Lines expected;
};

// Indexing a non-const document by pointer creates a missing object key instead of failing. The
// case that adds FourthCannonBullet needs this, but a misspelt pointer in a new case would
// likewise add a stray field without a word.
Json& At(Json& j, const char* pointer) { return j[Json::json_pointer(pointer)]; }

/// Loads a copy of the shipped content with one file changed; the faults it gives.
Lines LoadChanged(const Case& c) {
    test::ContentCopy copy;
    // The file is edited as parsed JSON, not as text, so the cases do not depend on its spacing.
    // The ordered JSON type keeps the keys in the order of the file when it is written back.
    Json doc = Json::parse(copy.Read(c.file));
    c.change(doc);
    copy.Write(c.file, doc.dump(2));
    ContentDatabase db;
    Lines errors;
    const bool ok = ContentLoader::LoadAll(copy.dir(), db, errors);
    // The result and the list have to agree: success exactly when there are no faults. The check
    // is not fatal, so the caller still gets the list to compare.
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

/// The fault every shipped level gives once its cannon machine's cannon is gone.
Lines EveryLevelLacksTheFirstCannon() {
    // Builds one line per level file, so adding a level needs no change here. It does expect the
    // second machine of each level, /machines/1, to make cannon1.
    Lines faults;
    // The files have to come in the order in which the loader reports the levels, since the caller
    // compares whole lists.
    for (const std::string& file : test::LevelFiles(STACKFORT_CONTENT_DIR))
        faults.push_back("levels/" + file + ": /machines/1/item: unknown cannon \"cannon1\"");
    return faults;
}

// The first list is taken by value, so the caller's own is left alone. Its lines stay in front,
// which puts the faults of items.json before those of the levels.
Lines Joined(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CannonContentTest, ABrokenCannonLadderOrBulletLookGivesItsFileItsPlaceAndTheReason) {
    const std::string items = "assets/items.json: ";
    const std::string bullets = "assets/bullets.json: ";
    // The bullet type names in the order the loader prints them; two faults below quote the list,
    // so a new type has to be added here as well.
    const std::string types = "PlayerBullet, FirstCannonBullet, SecondCannonBullet, ThirdCannonBullet, MedievalBullets";
    const Case cases[] = {
        {"a gap in the levels",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons").erase("cannon2"); },
         {items + "/cannons/cannon3/level: the cannon levels have a gap: no cannon has level 2, so level 3 can never "
                  "be merged into"}},
        {"a ladder that starts above 1", "assets/items.json",
         [](Json& j) {
             // With levels 1 and 2 gone, cannon3 is reported once for each missing level. Erasing
             // cannon1 also breaks the machines that make it, hence the joined level faults; the
             // case above erases cannon2 alone and gets no such faults.
             At(j, "/cannons").erase("cannon1");
             At(j, "/cannons").erase("cannon2");
         },
         Joined({items + "/cannons/cannon3/level: the cannon levels have a gap: no cannon has level 1, so level 3 "
                         "can never be merged into",
                 items + "/cannons/cannon3/level: the cannon levels have a gap: no cannon has level 2, so level 3 "
                         "can never be merged into"},
                EveryLevelLacksTheFirstCannon())},
        {"a repeated level",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon3/level") = 2; },
         {items + "/cannons/cannon3/level: the cannon level 2 is already given by \"cannon2\""}},
        // An unread level might be the missing one: no gap is claimed on top of it.
        {"a level below 1",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon1/level") = 0; },
         {items + "/cannons/cannon1/level: expected a whole number from 1 to 3, found 0"}},
        {"an unknown bullet type",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon2/bulletType") = "LaserBullet"; },
         {items + "/cannons/cannon2/bulletType: expected a bullet type (" + types +
          "), found the text \"LaserBullet\""}},
        {"a bullet type without a look",
         "assets/bullets.json",
         [](Json& j) { At(j, "/bullets").erase("SecondCannonBullet"); },
         {items + "/cannons/cannon2/bulletType: no bullet look for SecondCannonBullet in assets/bullets.json"}},
        {"a look for a type no cannon knows",
         "assets/bullets.json",
         [](Json& j) { At(j, "/bullets/FourthCannonBullet") = At(j, "/bullets/ThirdCannonBullet"); },
         {bullets + "/bullets/FourthCannonBullet: no bullet type is named \"FourthCannonBullet\"; the types are " +
          types}},
        {"a look that is not a colour",
         "assets/bullets.json",
         [](Json& j) { At(j, "/bullets/FirstCannonBullet/trail") = "yellow"; },
         {bullets + "/bullets/FirstCannonBullet/trail: expected a colour \"#rrggbb\", found the text \"yellow\""}},
        {"a look without a size",
         "assets/bullets.json",
         [](Json& j) { At(j, "/bullets/PlayerBullet").erase("size"); },
         {bullets + "/bullets/PlayerBullet: missing field \"size\""}},
        {"no pause between shots",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon1/delayBetweenShots") = 0; },
         {items + "/cannons/cannon1/delayBetweenShots: expected a number from 0.02 to 60, found 0"}},
        {"a shot that takes no time",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon2/shotTime") = -0.3; },
         {items + "/cannons/cannon2/shotTime: expected a number from 0.02 to 10, found -0.3"}},
        {"no range",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon3/radius") = 0; },
         {items + "/cannons/cannon3/radius: expected a number from 0.5 to 50, found 0"}},
        {"negative damage",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon1/damage") = -20; },
         {items + "/cannons/cannon1/damage: expected a whole number from 0 to 1000000, found -20"}},
        {"negative bullets",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon1/bulletsCount") = -1; },
         {items + "/cannons/cannon1/bulletsCount: expected a whole number from 0 to 10000, found -1"}},
        {"a fighting value left out",
         "assets/items.json",
         [](Json& j) { At(j, "/cannons/cannon2").erase("radius"); },
         {items + "/cannons/cannon2: missing field \"radius\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole lists are compared, so an extra fault fails a case just as a missing one does.
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

TEST(CannonContentTest, ADeployZoneOffTheFloorOnAnotherOrOnAnyObjectGivesItsPlaceAndTheReason) {
    const std::string first = "levels/01-first.json: ";
    const std::string bridge = "levels/02-bridge.json: ";
    const std::string lane = " units from the line they walk)";
    // Makes a change function that replaces the position of one zone. The inner lambda copies the
    // pointer and the point, as both parameters are gone by the time it runs. A braced pair such
    // as {19, 0} becomes the JSON array [19, 0], meaning x and z.
    auto move = [](const char* zone, Json point) { return [=](Json& j) { At(j, zone)["position"] = point; }; };
    // The numbers follow from the pad radius of 1.6 and the shipped layout. On the 40 x 40 map the
    // floor ends at 20, so a pad at x 19 reaches 20.6 and sticks out, while one at x 25 has its
    // centre outside and gets the other message. A pad at (8, 10) is about 1.4 from the one at (9,
    // 9), less than the 3.2 that two radii need. Moving a pad can also break the tutorial's range
    // or the bin's distance from a carrying way, so some cases expect several faults.
    const Case cases[] = {
        {"a pad whose disc reaches off the floor",
         "levels/01-first.json",
         move("/deployZones/2", {19, 0}),
         {first + "/deployZones/2/position: the pad (radius 1.6) at (19, 0) reaches off the 40 x 40 map"}},
        {"a pad whose centre is off the floor",
         "levels/01-first.json",
         move("/deployZones/2", {25, 0}),
         {first + "/deployZones/2/position: (25, 0) lies outside the 40 x 40 map"}},
        {"overlapping pads",
         "levels/01-first.json",
         move("/deployZones/1", {8, 10}),
         {first + "/deployZones/1/position: the pad (radius 1.6) at (8, 10) overlaps the deploy zone /deployZones/0",
          // the tutorial's install pad is this one: moved east, its cannon no longer reaches the first wave
          first + "/tutorial/installZone: the first cannon's range (6) on the install pad does not reach /routes/0, "
                  "which the first wave walks"}},
        {"a pad on a route",
         "levels/01-first.json",
         move("/deployZones/1", {-11, 3.5}),
         {first +
          "/deployZones/1/position: the pad (radius 1.6) at (-11, 3.5) lies in the enemies' way along "
          "/routes/0 (keep its edge 1.5" +
          lane}},
        {"a pad between a route's end and the base",
         "levels/01-first.json",
         move("/deployZones/2", {8, -8}),
         {first +
              "/deployZones/2/position: the pad (radius 1.6) at (8, -8) lies in the enemies' way from the end "
              "of /routes/0 to the base (keep its edge 1.5" +
              lane,
          first +
              "/deployZones/2/position: the pad (radius 1.6) at (8, -8) lies in the enemies' way along "
              "/routes/1 (keep its edge 1.5" +
              lane,
          first +
              "/deployZones/2/position: the pad (radius 1.6) at (8, -8) lies in the enemies' way from the end "
              "of /routes/1 to the base (keep its edge 1.5" +
              lane,
          // moved south, the pad draws the bullets' way past the bin
          first + "/bin/position: the bin (0, -2) is 1.3 m from the way from the machine \"BulletMachine\" to deploy "
                  "zone 2 (8, -8); "
                  "a character carrying along it would reach the bin (keep it 1.95 m off the way)"}},
        {"a pad on an obstacle",
         "levels/01-first.json",
         move("/deployZones/1", {-3, 11}),
         {first + "/deployZones/1/position: the pad (radius 1.6) at (-3, 11) overlaps the obstacle /obstacles/0",
          first + "/tutorial/installZone: the first cannon's range (6) on the install pad does not reach /routes/0, "
                  "which the first wave walks"}},
        {"a pad on the river",
         "levels/02-bridge.json",
         move("/deployZones/1", {-9, 3}),
         {bridge + "/deployZones/1/position: the pad (radius 1.6) at (-9, 3) overlaps the obstacle /obstacles/0"}},
        {"a pad on a building",
         "levels/01-first.json",
         move("/deployZones/2", {9, -14}),
         {first + "/deployZones/2/position: the pad (radius 1.6) at (9, -14) overlaps the building \"Workshop\"",
          first + "/bin/position: the bin (0, -2) is 0.4 m from the way from the machine \"BulletMachine\" to deploy "
                  "zone 2 (9, -14); "
                  "a character carrying along it would reach the bin (keep it 1.95 m off the way)"}},
        {"a pad on a machine's output point",
         "levels/01-first.json",
         move("/deployZones/2", {2.4, 1}),
         {first + "/deployZones/2/position: the pad (radius 1.6) at (2.4, 1) overlaps the machine \"CannonMachine\""}},
        {"a pad on a pay zone",
         "levels/02-bridge.json",
         move("/deployZones/0", {12.5, -5.8}),
         {bridge + "/deployZones/0/position: the pad (radius 1.6) at (12.5, -5.8) overlaps the pay zone "
                   "\"CannonPayZone\""}},
        {"a pad on the bin",
         "levels/01-first.json",
         move("/deployZones/2", {0, -2.5}),
         {first + "/deployZones/2/position: the pad (radius 1.6) at (0, -2.5) overlaps the bin",
          first + "/bin/position: the bin (0, -2) is 0.2 m from the way from the machine \"BulletMachine\" to deploy "
                  "zone 2 (0, -2.5); "
                  "a character carrying along it would reach the bin (keep it 1.95 m off the way)"}},
        {"a pad without a place",
         "levels/02-bridge.json",
         [](Json& j) { At(j, "/deployZones/3") = Json::parse(R"({ "pos": [0, 10] })"); },
         {bridge + "/deployZones/3: missing field \"position\"",
          bridge + "/deployZones/3/pos: unknown field; the fields here are position"}},
        {"a bullet pool below none",
         "levels/02-bridge.json",
         [](Json& j) { j["bulletPool"] = -1; },
         {bridge + "/bulletPool: expected a whole number from 0 to 1000, found -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving a pad, bin, route or obstacle in the first two shipped levels can change these
        // lists, because each case alters one thing and keeps the rest of the level as shipped.
        EXPECT_EQ(LoadChanged(c), c.expected);
    }
}

// --- The shipped content -----------------------------------------------------------------------

TEST(CannonContentTest, TheShippedCannonsClimbALadderOfThreeLevelsEachClearlyStrongerThanTwoOfTheOneBelow) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    // The expected values of one cannon, written out again here so that a change of balance in
    // items.json has to be made on purpose in both places.
    struct Level {
        const char* id;
        int32_t level, cost;
        float delay;
        int32_t damage;
        float shotTime;
        int32_t bullets;
        float radius;
        BulletType bullet;
    };
    // Has to stay in ladder order, lowest level first, because the loop carries the firepower of
    // one row over to the next.
    const Level levels[] = {
        {"cannon1", 1, 40, 0.6f, 20, 0.35f, 15, 6, BulletType::FirstCannonBullet},
        {"cannon2", 2, 100, 0.45f, 45, 0.3f, 25, 7, BulletType::SecondCannonBullet},
        {"cannon3", 3, 240, 0.3f, 90, 0.25f, 40, 8.5f, BulletType::ThirdCannonBullet},
    };
    ASSERT_EQ(db.cannons.size(), 3);
    // Starting at 0 lets the first cannon pass the comparison, as it has none below it.
    float belowPerSecond = 0;
    for (const Level& l : levels) {
        SCOPED_TRACE(l.id);
        const CannonSettings* c = db.cannons.Find(l.id);
        // Fatal, since the checks after it read through the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Level, l.level);
        EXPECT_EQ(c->Cost, l.cost);
        EXPECT_FLOAT_EQ(c->DelayBetweenShots, l.delay);
        EXPECT_EQ(c->Damage, l.damage);
        EXPECT_FLOAT_EQ(c->ShotTime, l.shotTime);
        EXPECT_EQ(c->BulletsCount, l.bullets);
        EXPECT_FLOAT_EQ(c->Radius, l.radius);
        EXPECT_EQ(c->BulletType, l.bullet);
        // A merge spends two cannons of the level below: the new one must outgun both together.
        const float perSecond = static_cast<float>(c->Damage) / c->DelayBetweenShots;
        // Damage per second is 20 / 0.6 = 33.3, then 45 / 0.45 = 100, then 90 / 0.3 = 300. The
        // second cannon has to beat 2.8 x 33.3 = 93.3 and the third 2.8 x 100 = 280, so both pass
        // with little to spare: a small cut in damage or a slightly longer delay breaks the rule.
        EXPECT_GT(perSecond, 1.4f * 2 * belowPerSecond);
        belowPerSecond = perSecond;
    }

    // A look is found by its name, and the type stored in it has to match that name, so both are
    // listed.
    const struct {
        BulletType type;
        const char* name;
        float size;
    } looks[] = {
        {BulletType::PlayerBullet, "PlayerBullet", 0.15f},
        {BulletType::FirstCannonBullet, "FirstCannonBullet", 0.25f},
        {BulletType::SecondCannonBullet, "SecondCannonBullet", 0.32f},
        {BulletType::ThirdCannonBullet, "ThirdCannonBullet", 0.4f},
    };
    // One look fewer than there are bullet types: MedievalBullets has none, and the content still
    // loads because no shipped cannon fires it.
    ASSERT_EQ(db.bulletLooks.size(), 4);
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        const BulletLookData* look = db.bulletLooks.Find(l.name);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Type, l.type);
        EXPECT_FLOAT_EQ(look->size, l.size);
    }
    // Used without a null check because the loop above has already ended the test if this look is
    // missing.
    const BulletLookData* first = db.bulletLooks.Find("FirstCannonBullet");
    EXPECT_EQ(first->color, Color::Hex(0x2b2d42));
    EXPECT_EQ(first->trail, Color::Hex(0xffd166));
    EXPECT_EQ(first->impact, Color::Hex(0xff7b00));
}

TEST(CannonContentTest, TheShippedLevelsHaveTheirDeployZonesAndBulletPools) {
    ContentDatabase db;
    Lines errors;
    ASSERT_TRUE(ContentLoader::LoadAll(STACKFORT_CONTENT_DIR, db, errors)) << ::testing::PrintToString(errors);
    ASSERT_EQ(db.levels.size(), test::LevelFiles(STACKFORT_CONTENT_DIR).size());
    // The first two levels as written; every level has pads of the one size and a pool at least
    // the default (level 1 gives none and takes it).
    const std::vector<std::vector<Vec3>> pads = {
        {{9, 0, 9}, {-9, 0, 9}, {12.5f, 0, -3.5f}},
        {{6, 0, -2.5f}, {-9, 0, 7}, {9, 0, 7}, {0, 0, 10}},
    };
    // Runs parallel to the pads above, one entry per level. The first entry is also the lower
    // bound that the loop applies to each level.
    const int32_t pools[] = {20, 30};
    // Summed over all the levels, including those without a row in the table, for the comparison
    // with the printed summary.
    size_t padCount = 0;
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const LevelData& level = db.levels[i];
        SCOPED_TRACE(level.file);
        EXPECT_GE(level.bulletPool, pools[0]);
        EXPECT_FALSE(level.deployZones.empty());
        for (const LevelData::DeployZone& zone : level.deployZones) EXPECT_FLOAT_EQ(zone.radius, 1.6f);
        padCount += level.deployZones.size();
        // Levels beyond the table are held to the general rules above only, so a new level needs
        // no row here.
        if (i >= pads.size()) continue;
        EXPECT_EQ(level.bulletPool, pools[i]);
        // Fatal, so that the loop after it cannot index past the end of the level's zones.
        ASSERT_EQ(level.deployZones.size(), pads[i].size());
        for (size_t z = 0; z < pads[i].size(); ++z) EXPECT_EQ(level.deployZones[z].position, pads[i][z]) << z;
    }

    ::testing::internal::CaptureStdout();
    // Must not become a fatal check: leaving the test here would skip the call below that ends the
    // capture of stdout.
    EXPECT_EQ(CheckContent(STACKFORT_CONTENT_DIR), 0);
    const std::string summary = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("3 cannons, 4 bullet looks,"), std::string::npos) << summary;
    // The leading comma and the line end pin the whole number down; without the comma, a count of
    // 5 would also be found in "15 deploy zones".
    EXPECT_NE(summary.find(", " + std::to_string(padCount) + " deploy zones\n"), std::string::npos) << summary;
}

// Projects the point onto the line through a and b, limits the result to the segment and measures
// from there. For a segment from x 0 to x 4 and a point at x 6, t is 24 / 16 = 1.5, cut to 1, and
// the distance is 2.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float lengthSq = Vec3::Dot(ab, ab);
    // Two equal waypoints give a length of 0; t is then 0 and the distance is taken to a, which
    // avoids a division by zero.
    const float t = lengthSq > 0 ? std::clamp(Vec3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0;
    return Vec3::Distance(p, a + ab * t);
}

/// Length of the route's line inside the circle, by short steps.
float LengthInRange(const LevelData::Route& route, Vec3 centre, float radius) {
    // Adds up the steps whose middle lies inside the circle. A straight piece of 20 units has
    // steps of 0.05; with the circle of radius 6 centred on its middle, 240 steps count and give
    // 12. A route with fewer than two waypoints gives 0.
    float inside = 0;
    for (size_t i = 1; i < route.waypoints.size(); ++i) {
        const Vec3 a = route.waypoints[i - 1].position, b = route.waypoints[i].position;
        // The step grows with the length of the piece, so a longer piece is measured more
        // coarsely: each crossing of the circle can be off by about half a step.
        constexpr int kSteps = 400;
        const float step = Vec3::Distance(a, b) / kSteps;
        for (int s = 0; s < kSteps; ++s)
            if (Vec3::Distance(a + (b - a) * ((static_cast<float>(s) + 0.5f) / kSteps), centre) < radius)
                inside += step;
    }
    return inside;
}

// Margins beyond what the loader refuses: pads sit comfortably, not just legally.
TEST(CannonContentTest, EveryShippedPadLetsTheFirstCannonCoverARouteFromOffTheWayAndIsReachedOnFoot) {
    TestWorld world;
    ContentLibrary library{STACKFORT_CONTENT_DIR};
    ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults());
    const ContentDatabase& db = library.content();
    // The weakest cannon sets the measure; the ladder test holds its range at 6.
    const float reach = db.cannons.Find("cannon1")->Radius;
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const LevelData& level = db.levels[i];
        SCOPED_TRACE(level.file);
        GameObject* root = world.scene().Instantiate(library.levels().levels[i]);
        // The step runs with the level in the scene before the navigation mesh is fetched and
        // checked.
        world.Step();
        const NavMesh* mesh = world.scene().GetOrAddSystem<NavMeshSystem>().navMesh();
        ASSERT_NE(mesh, nullptr);
        for (size_t z = 0; z < level.deployZones.size(); ++z) {
            const LevelData::DeployZone& pad = level.deployZones[z];
            SCOPED_TRACE("deploy zone " + std::to_string(z));
            // The distance starts at the largest float so that the first piece of a route replaces
            // it, and the coverage starts at 0 so that a level without routes fails.
            float nearestLine = std::numeric_limits<float>::max(), covered = 0;
            for (const LevelData::Route& route : level.routes) {
                for (size_t w = 1; w < route.waypoints.size(); ++w)
                    nearestLine = std::min(nearestLine, SegmentDistance(pad.position, route.waypoints[w - 1].position,
                                                                        route.waypoints[w].position));
                // Keeps the best single route. Short stretches of two routes are not added
                // together, so a pad has to cover one of them properly.
                covered = std::max(covered, LengthInRange(route, pad.position, reach));
            }
            // With the shipped radius of 1.6 the pad's centre has to be at least 3.6 from the
            // line, where the loader asks for an edge distance of 1.5, or 3.1 from the centre.
            EXPECT_GE(nearestLine, pad.radius + 2.0f) << "the pad's edge keeps 2 units from the line enemies walk";
            EXPECT_GE(covered, 6.0f) << "a first-level cannon on it reaches along a route";

            // Clear of the hand-over volumes too, so the character is in one at a time.
            for (const LevelData::PayZone& p : level.payZones) {
                // Distance from the pad's centre to a square reaching 1.3 each way from the pay
                // zone's centre, with an axis counted as 0 while the centre is within the square's
                // span on it. Offsets of 4 and 1 give 2.7 and 0, so the distance is 2.7, above the
                // 2.1 required for a radius of 1.6.
                const float dx = std::max(std::abs(pad.position.x - p.position.x) - 1.3f, 0.0f);
                const float dz = std::max(std::abs(pad.position.z - p.position.z) - 1.3f, 0.0f);
                EXPECT_GT(std::sqrt(dx * dx + dz * dz), pad.radius + 0.5f) << p.name;
            }
            // The sum is the pad's radius, the bin's volume of 1.5 and a gap of 0.5, which makes
            // 3.6 for the shipped pads.
            EXPECT_GT(Vec3::Distance(pad.position, level.bin.position), pad.radius + 1.5f + 0.5f) << "the bin's volume";
            EXPECT_GT(Vec3::Distance(pad.position, level.player.position), pad.radius + 1.0f) << "the start";

            Vec3 onMesh;
            // Fatal, because the next line uses the point that this call fills in.
            ASSERT_TRUE(mesh->SamplePosition(pad.position, 0.25f, onMesh)) << "the pad's centre is walkable ground";
            EXPECT_LT(Vec3::Distance(onMesh, pad.position), 0.25f);
            // The pad has just been checked to lie away from the start, so a walkable way between
            // them must have a length above 0.
            EXPECT_GT(mesh->PathLength(level.player.position, pad.position), 0) << "walkable from the start";
        }
        // The level is destroyed and a step run before the next one is instantiated, as the same
        // world serves the whole loop.
        world.scene().Destroy(root);
        world.Step();
    }
}

}  // namespace
}  // namespace sf
