// The command line, and the executable's headless start-up run end to end.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppOptions.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

// One AppOptions is reused for the whole test, so each default has to be checked before the parse
// that sets that option: fps is read as -1 first, then as 0 and 144.
TEST(AppOptionsTest, ParsesTheDocumentedOptions) {
    AppOptions o;
    std::string error;
    // The list starts at the first option, with no program name in front, and each value is an
    // element of its own after its option. ASSERT stops here on failure, since the field checks
    // below would mean nothing.
    ASSERT_TRUE(ParseAppOptions({"--headless", "--script", "in.jsonl", "--trace", "t.jsonl", "--seed", "42", "--level",
                                 "2", "--data-dir", "/tmp/d", "--reset-progress", "--frames", "90"},
                                o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "in.jsonl");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.resetProgress);
    EXPECT_EQ(o.frames, 90);
    // -1 stands for "not given" because 0 is itself a valid rate, as the next parse shows.
    EXPECT_EQ(o.fps, -1) << "without --fps the game's own target";
    ASSERT_TRUE(ParseAppOptions({"--fps", "0"}, o, error)) << error;
    EXPECT_EQ(o.fps, 0);
    ASSERT_TRUE(ParseAppOptions({"--fps", "144"}, o, error)) << error;
    EXPECT_EQ(o.fps, 144);
    EXPECT_FALSE(o.firstLevelFrame);
    ASSERT_TRUE(ParseAppOptions({"--first-level-frame"}, o, error)) << error;
    EXPECT_TRUE(o.firstLevelFrame);
    EXPECT_EQ(o.pauseAtFrame, -1) << "a window pauses only when the player asks";
    ASSERT_TRUE(ParseAppOptions({"--pause-at", "60"}, o, error)) << error;
    EXPECT_EQ(o.pauseAtFrame, 60);
    // 0 can mark "not given" here because accepted sizes start at 200.
    EXPECT_EQ(o.windowWidth, 0) << "without --window the remembered size";
    ASSERT_TRUE(ParseAppOptions({"--window", "1920x1080"}, o, error)) << error;
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1080);
}

// Reasons are compared whole, so rewording a message in the parser means changing it here too.
TEST(AppOptionsTest, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The rows cover missing values, text that is no number, values out of range, unknown options
    // and options that exclude each other. "10x", "60fps" and "1920x1080x2" begin with a valid
    // value, so they catch a parser that stops reading early; "100x100" is well formed but under
    // the 200 minimum.
    const Case cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x12"}, "--seed needs a whole number"},
        {{"--level", "-1"}, "--level needs a level index (0 or more)"},
        {{"--frames", "10x"}, "--frames needs a count (0 or more)"},
        {{"--fps", "-5"}, "--fps needs a frame rate from 0 (unpaced) to 1000"},
        {{"--fps", "60fps"}, "--fps needs a frame rate from 0 (unpaced) to 1000"},
        {{"--pause-at", "0"}, "--pause-at needs a frame number (1 or more)"},
        {{"--pause-at", "soon"}, "--pause-at needs a frame number (1 or more)"},
        {{"--window", "1920"},
         "--window needs a size as WIDTHxHEIGHT in pixels, each 200 to 8192 (such as "
         "1920x1080), found \"1920\""},
        {{"--window", "1920x-5"},
         "--window needs a size as WIDTHxHEIGHT in pixels, each 200 to 8192 (such as "
         "1920x1080), found \"1920x-5\""},
        {{"--window", "100x100"},
         "--window needs a size as WIDTHxHEIGHT in pixels, each 200 to 8192 (such as "
         "1920x1080), found \"100x100\""},
        {{"--window", "1920x1080x2"},
         "--window needs a size as WIDTHxHEIGHT in pixels, each 200 to 8192 (such as "
         "1920x1080), found \"1920x1080x2\""},
        {{"--window"}, "--window needs a value"},
        {{"--fly"}, "unknown option --fly"},
        {{"--first-level-frame", "--screenshot", "a.png"}, "--first-level-frame and --screenshot do not go together"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so nothing left by one case can satisfy the next.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseAppOptions(c.args, o, error)) << c.args[0];
        EXPECT_EQ(error, c.reason);
    }
}

TEST(HeadlessRunTest, LoaderSceneOpensTheMainSceneAndExitsCleanly) {
    // The process id keeps test processes running at once apart; the removal clears what an
    // earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("stackfort-app-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int status = 0;
    std::string out =
        test::RunStackfort("--headless --verbose --frames 10 --seed 3 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("after 10 frames in scene 'Main'"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    // The start-up measure's end point: the main scene's first frame builds the level. Without
    // --verbose the line is in the log file only.
    out = test::RunStackfort("--headless --first-level-frame --seed 3 --data-dir " + dir.string(), status);
    EXPECT_EQ(status, 0) << out;
    // Both runs share the folder, but the first one reports 10 frames, so its line cannot be
    // mistaken for this one.
    EXPECT_NE(test::ReadFile((dir / "stackfort.log").string()).find("after 2 frames in scene 'Main'"),
              std::string::npos)
        << out;
    // Any nonzero status passes, so the message check ties the failure to the unknown option.
    std::string bad = test::RunStackfort("--bogus", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(bad.find("unknown option --bogus"), std::string::npos);
    // Reached even after a failed check, because EXPECT carries on where ASSERT would return and
    // leave the folder behind.
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRunTest, TheDemoScriptOfMakeRunWinsTheFirstLevel) {
    test::TempDir dir;
    int status = 0;
    std::string out = test::RunStackfort("--headless --script " STACKFORT_SOURCE_DIR "/tools/demo.jsonl --trace " +
                                             (dir / "trace.jsonl") + " --data-dir " + dir.path + " --seed 1",
                                         status);
    EXPECT_EQ(status, 0) << out;
    // The word anywhere in the output fails the test, even when the exit status is 0.
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    std::ifstream in(dir / "trace.jsonl");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The trace is searched as plain text, so these matches depend on it having no space after the
    // colon.
    EXPECT_NE(trace.find(R"("event":"AllWavesEnded")"), std::string::npos);
    EXPECT_NE(trace.find(R"("event":"LevelCompleted")"), std::string::npos);
}

}  // namespace
}  // namespace sf
