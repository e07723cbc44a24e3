// The terminal of a headless run: warnings and errors only, unless --verbose; every line, the
// analytics and publisher-service ones too, in the data folder's log file; a trace sent to
// stdout is then the only thing there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

using test::ReadFile;
using test::RunStackfort;
using test::TempDir;

/// A won first level (the kills asked for after the win are refused with an error), then continue
/// (an interstitial is asked for), and quit.
void WriteScript(const std::string& path) {
    std::ofstream out(path);
    out << R"({"t":0.5,"press":"TapToPlayButton"})"
        << "\n"
        << R"({"t":1.0,"touch":"began","x":540,"y":800})"
        << "\n"
        << R"({"t":1.2,"touch":"ended"})"
        << "\n";
    for (int i = 0; i < 30; ++i)
        out << R"({"t":)" << 4 + i * 0.5 << R"(,"cmd":"kill_enemies"})"
            << "\n";
    out << R"({"t":22,"press":"ContinueButton"})"
        << "\n"
        << R"({"t":23.5,"cmd":"quit"})"
        << "\n";
}

struct Played {
    std::string output;  ///< stdout and stderr
    std::string log;     ///< the data folder's stackfort.log
    int status = -1;
};

Played Play(const std::string& extra, bool stdoutOnly = false) {
    TempDir dir;
    WriteScript(dir / "script.jsonl");
    test::MarkTutorialDone(dir / "data");
    Played run;
    run.output = RunStackfort(
        "--headless --seed 5 --script " + (dir / "script.jsonl") + " --data-dir " + (dir / "data") + " " + extra,
        run.status, stdoutOnly);
    run.log = ReadFile(dir / "data/stackfort.log");
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines a level prints in any case: analytics at the start and the win, the publisher's
// interstitial at continue.
const char* const kEveryLevelLines[] = {"Analytics - LevelStart: currentLevel: 1", "Analytics - Funnel: StartLevel1",
                                        "Analytics - LevelWin: currentLevel: 1",
                                        "PublisherServices: ShowInterstitial \"Next Level\""};
const char* const kRefusedCommand = "developer command kill_enemies: the level is over";

TEST(QuietTerminalTest, OrdinaryLinesGoToTheLogFileAndWarningsAndErrorsToTheTerminalToo) {
    const Played quiet = Play("");
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    for (const char* line : kEveryLevelLines) {
        EXPECT_FALSE(Has(quiet.output, line)) << line << "\n" << quiet.output;
        EXPECT_TRUE(Has(quiet.log, line)) << line << "\n" << quiet.log;
    }
    EXPECT_TRUE(Has(quiet.output, std::string("error: ") + kRefusedCommand)) << quiet.output;
    EXPECT_TRUE(Has(quiet.log, std::string(" error: ") + kRefusedCommand)) << quiet.log;
    // Each line of the file is stamped with the date, the time and its level.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (info|warning|error): .+)");
    std::istringstream lines(quiet.log);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    EXPECT_GT(count, 5);
    EXPECT_TRUE(Has(quiet.log, "info: stackfort 0.1.0 (commit ")) << "the run starts with the version";

    const Played verbose = Play("--verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    for (const char* line : kEveryLevelLines) {
        EXPECT_TRUE(Has(verbose.output, line)) << line << "\n" << verbose.output;
        EXPECT_TRUE(Has(verbose.log, line)) << line;
    }
}

TEST(QuietTerminalTest, ATraceOnStdoutIsAllThatIsThere) {
    const Played run = Play("--trace /dev/stdout", /*stdoutOnly=*/true);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    int events = 0;
    bool won = false;
    for (std::string line; std::getline(lines, line); ++events) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << "not a trace line: " << line;
        won = won || event.value("event", "") == "LevelCompleted";
    }
    EXPECT_GT(events, 20);
    EXPECT_TRUE(won);
    EXPECT_TRUE(Has(run.log, kEveryLevelLines[0]));
}

TEST(QuietTerminalTest, ALogFileThatCannotBeOpenedIsAWarningAndTheGamePlaysOn) {
    TempDir dir;
    // A folder where the file should be: nothing can open it for writing.
    std::filesystem::create_directories(dir / "data/stackfort.log");
    int status = 0;
    const std::string out = RunStackfort("--headless --frames 30 --data-dir " + (dir / "data"), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "warning: log: cannot open '" + (dir / "data/stackfort.log") + "'")) << out;
    EXPECT_TRUE(Has(out, "lines go to the terminal only")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.db"));
}

}  // namespace
}  // namespace sf
