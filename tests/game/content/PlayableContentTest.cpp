// Content that reads well but could not be played, and values at the edges of what the loader
// accepts: the check bakes each level's ground and walks its routes, and the reader takes the
// documented limits and whole numbers written with a fraction, and says what a bad file is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentLoader.h"
#include "tests/game/content/ContentCopy.h"

namespace sf {
namespace {

using Lines = std::vector<std::string>;

// Reads the copy into a fresh database and returns the faults found. Each call also checks that
// LoadAll's result agrees with the list: true exactly when it is empty. A mismatch fails the test
// but does not stop it, so the caller still gets the faults.
Lines Load(const test::ContentCopy& content) {
    ContentDatabase db;
    Lines errors;
    const bool ok = ContentLoader::LoadAll(content.dir(), db, errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

// Matches part of a line, so a case passes even when the edit causes further faults beside the
// expected one.
bool Has(const Lines& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// One fault per line, for failure messages; an empty list gives an empty string.
std::string Join(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Each case starts from its own copy, which must load without faults before the edit. The fault
// seen afterwards therefore comes from that single edit, not from an earlier case.
TEST(PlayableContentTest, ALevelEnemiesCouldNotWalkIsAFaultWithItsPlace) {
    const std::string level = "levels/02-bridge.json";
    // Ends at the opening bracket, so an added box becomes the first obstacle and the shipped ones
    // follow. The added text ends in a comma for that reason; with an empty list it would not be
    // valid JSON.
    const std::string firstObstacle = R"("obstacles": [)";
    struct Case {
        const char* what;
        std::string from, to;
        std::string expected;
    };
    // The wall is centred on z = 15.5 and 1 deep, so it fills z 15 to 16 over x -20 to 20. Route 0
    // starts at z = 19 and its next waypoint lies at z = 10, on the other side, which leaves both
    // points on open ground with no path between them.
    const Case cases[] = {
        {"the map covered by one block", firstObstacle,
         firstObstacle + R"({ "position": [0, 0], "size": [40, 2, 40] },)",
         level + ": /obstacles: the navigation mesh cannot be baked"},
        {"a wall across the map", firstObstacle, firstObstacle + R"({ "position": [0, 15.5], "size": [40, 2, 1] },)",
         level + ": /routes/0/waypoints/1/position: the waypoint (-6, 10) cannot be walked to from the start point "
                 "(-16, 19) of route 0"},
        {"an attack slot inside its building", R"("slots": [ { "position": [-1.5, -11.8] })",
         R"("slots": [ { "position": [-1.5, -15] })",
         level + ": /base/buildings/1/slots/0/position: the attack slot (-1.5, -15) is not on walkable ground"},
        {"a waypoint inside an obstacle", R"({ "type": "MiddlePoint", "position": [6, 10] })",
         R"({ "type": "MiddlePoint", "position": [12, 12] })",
         level + ": /routes/1/waypoints/1/position: the waypoint (12, 12) is not on walkable ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ContentCopy content;
        EXPECT_EQ(Load(content), Lines{}) << "the shipped content plays";
        content.Edit(level, c.from, c.to);
        const Lines errors = Load(content);
        EXPECT_TRUE(Has(errors, c.expected)) << Join(errors);
    }
}

TEST(PlayableContentTest, DocumentedLimitsAndWholeNumbersWrittenWithAFractionAreAccepted) {
    test::ContentCopy content;
    // 0.05 is the least cooldown (a double just above the float bound); 60.0 is the whole number 60.
    content.Edit("assets/enemies.json", R"("hitPoints": 60, "damage": 10, "cooldown": 1.5)",
                 R"("hitPoints": 60.0, "damage": 10, "cooldown": 0.05)");
    // Both edited values must pass in the same load.
    EXPECT_EQ(Load(content), Lines{});
    // Works on the copy as already edited: the text 60.0 is there only because of the first edit,
    // and the cooldown stays at 0.05.
    content.Edit("assets/enemies.json", R"("hitPoints": 60.0)", R"("hitPoints": 60.5)");
    const Lines errors = Load(content);
    // Compares the whole list, so 60.5 must give one fault and the cooldown none.
    EXPECT_EQ(errors,
              (Lines{"assets/enemies.json: /enemies/basic/hitPoints: expected a whole number from 1 to 1000000, "
                     "found 60.5"}));
}

TEST(PlayableContentTest, ANumberTooLargeToReadIsAFaultAtItsLineAndColumn) {
    test::ContentCopy content;
    // 1e400 is beyond the largest double, about 1.8e308, so it cannot be held even before any
    // range check on hit points.
    content.Edit("assets/enemies.json", R"("hitPoints": 60,)", R"("hitPoints": 1e400,)");
    const Lines errors = Load(content);
    // Stops the test here if the list is empty, as reading errors[0] would then be undefined.
    ASSERT_FALSE(errors.empty());
    // Where the reader stopped: the end of the number, in the line that holds it.
    EXPECT_EQ(errors[0], "assets/enemies.json: line 4 column 41: a number too large to read");
}

// Puts an odd entry beside the shipped levels and edits nothing else, so the loader has to come
// upon it by itself and name its kind.
TEST(PlayableContentTest, AContentFileThatIsNoRegularFileSaysWhatItIs) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything; the path reaches
        // them as an argument.
        void (*make)(const std::string& path);
        const char* reason;
    };
    // The kind has to be known before reading: a blocking open of a pipe without a writer waits
    // forever, and /dev/null would read as an empty file. The device case goes through a link, so
    // the link's target decides the reason.
    const Case cases[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "not a readable file: it is a directory, not a file"},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a readable file: it is a named pipe (FIFO), not a regular file"},
        {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
         "not a readable file: it is a device, not a regular file"},
        {"a symbolic-link loop",
         [](const std::string& p) {
             // A link may be made before its target exists, so the first one dangles until the
             // second closes the circle.
             std::filesystem::create_symlink(p + ".b", p);
             std::filesystem::create_symlink(p, p + ".b");
         },
         "not a readable file: it is a loop of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ContentCopy content;
        c.make(content.dir() + "/levels/03-odd.json");
        const Lines errors = Load(content);
        EXPECT_TRUE(Has(errors, std::string("levels/03-odd.json: ") + c.reason)) << Join(errors);
    }
}

}  // namespace
}  // namespace sf
