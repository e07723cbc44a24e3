// The player program over the shipped levels, headless at a fixed seed: the careful player
// wins every level in content/levels from a fresh save, the idle one loses every level after
// the tutorial, the levels built around assistants and level-3 cannons are lost by the careful
// player without them, a seeded run is the same every time, and bad autoplay options stop the
// run before the saves are touched. Wins and losses only: no times are asserted.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ShippedLevels.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct LevelLine {
    int index = -1;
    std::string persona, result;
};

std::vector<LevelLine> LevelLines(const std::string& out) {
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("level ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        LevelLine l;
        words >> l.index >> l.persona >> l.result;
        lines.push_back(l);
    }
    return lines;
}

std::string Autoplay(const test::TempDir& dir, const std::string& args, int& status) {
    return test::RunStackfort("--headless --content " STACKFORT_SOURCE_DIR
                              "/content --reset-progress --seed 1 --data-dir " +
                                  (dir / "data") + " " + args,
                              status);
}

TEST(AutoplayTest, TheCarefulPlayerWinsEveryLevelFromAFreshSave) {
    const std::vector<std::string> levels = test::LevelFiles(STACKFORT_CONTENT_DIR);
    ASSERT_FALSE(levels.empty());
    test::TempDir dir;
    int status = 0;
    const std::string out = Autoplay(dir, "--autoplay careful", status);
    ASSERT_EQ(ExitCode(status), 0) << out;
    const std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), levels.size()) << out;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        EXPECT_EQ(lines[i].index, static_cast<int>(i));
        EXPECT_EQ(lines[i].persona, "careful");
        EXPECT_EQ(lines[i].result, "won") << out;
    }
}

// One level played from the save that the careful player's campaign leaves when that level
// begins: a fresh save at the seed, every level before it won by the careful player. The
// level is then played once by each persona, each from its own copy of that save.
struct FromTheCampaign {
    int seed = 0;
    std::string before;                        ///< the campaign's lines up to the level
    std::vector<std::string> results, traces;  ///< per persona: "won" or "lost", the trace
    std::vector<std::string> outputs;
};

FromTheCampaign PlayFromTheCampaign(int level, int seed, const std::vector<std::string>& personas) {
    FromTheCampaign run;
    run.seed = seed;
    test::TempDir dir;
    const std::string content = " --content " STACKFORT_SOURCE_DIR "/content --seed " + std::to_string(seed);
    int status = 0;
    run.before = test::RunStackfort("--headless --autoplay careful --reset-progress --levels " + std::to_string(level) +
                                        " --data-dir " + (dir / "campaign") + content,
                                    status);
    for (const LevelLine& line : LevelLines(run.before))
        if (line.result != "won") return run;
    for (size_t i = 0; i < personas.size(); ++i) {
        const std::string data = dir / ("data" + std::to_string(i));
        std::filesystem::copy(dir / "campaign", data, std::filesystem::copy_options::recursive);
        const std::string trace = dir / ("trace" + std::to_string(i) + ".jsonl");
        const std::string out = test::RunStackfort(
            "--headless --autoplay " + personas[i] + " --levels 1 --data-dir " + data + " --trace " + trace + content,
            status);
        const std::vector<LevelLine> lines = LevelLines(out);
        run.results.push_back(lines.size() == 1 && lines[0].index == level ? lines[0].result : "?");
        run.traces.push_back(Read(trace));
        run.outputs.push_back(out);
    }
    return run;
}

/// The same at each seed, the seeds side by side.
std::vector<FromTheCampaign> PlayFromTheCampaign(int level, const std::vector<int>& seeds,
                                                 const std::vector<std::string>& personas) {
    std::vector<FromTheCampaign> runs(seeds.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seeds.size(); ++i)
        threads.emplace_back([&, i] { runs[i] = PlayFromTheCampaign(level, seeds[i], personas); });
    for (std::thread& t : threads) t.join();
    return runs;
}

int LevelIndex(const std::string& file) {
    const std::vector<std::string> levels = test::LevelFiles(STACKFORT_CONTENT_DIR);
    const auto at = std::find(levels.begin(), levels.end(), file);
    return at == levels.end() ? -1 : static_cast<int>(at - levels.begin());
}

/// Trace lines of `event` that also hold `field`.
int CountEvents(const std::string& trace, const std::string& event, const std::string& field = "") {
    int count = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos && line.find(field) != std::string::npos)
            ++count;
    return count;
}

// The long haul's cheap assistants are what wins it: the careful player hires them and wins,
// the careful player who never hires loses, at every seed tried.
TEST(AutoplayTest, TheLongHaulIsWonWithAssistantsAndLostWithout) {
    const int level = LevelIndex("05-long-haul.json");
    ASSERT_GT(level, 0);
    for (const FromTheCampaign& run : PlayFromTheCampaign(level, {1, 2, 3, 4, 5}, {"careful", "careful-no-hire"})) {
        SCOPED_TRACE("seed " + std::to_string(run.seed));
        ASSERT_EQ(run.results.size(), 2u) << "the campaign lost a level before it:\n" << run.before;
        EXPECT_EQ(run.results[0], "won") << run.outputs[0];
        EXPECT_GT(CountEvents(run.traces[0], "AssistantHired"), 0);
        EXPECT_EQ(run.results[1], "lost") << run.outputs[1];
        EXPECT_EQ(CountEvents(run.traces[1], "AssistantHired"), 0);
    }
}

// The lake's bosses need level-3 cannons: the careful player merges up to them and wins, the
// careful player who stops at level 2 loses, at every seed tried.
TEST(AutoplayTest, TheLakeIsWonWithLevelThreeCannonsAndLostWithout) {
    const int level = LevelIndex("06-lake.json");
    ASSERT_GT(level, 0);
    for (const FromTheCampaign& run : PlayFromTheCampaign(level, {1, 2, 3, 4, 5}, {"careful", "careful-no-level3"})) {
        SCOPED_TRACE("seed " + std::to_string(run.seed));
        ASSERT_EQ(run.results.size(), 2u) << "the campaign lost a level before it:\n" << run.before;
        EXPECT_EQ(run.results[0], "won") << run.outputs[0];
        EXPECT_GT(CountEvents(run.traces[0], "CannonMerged", "\"level\":3"), 0);
        EXPECT_EQ(run.results[1], "lost") << run.outputs[1];
        EXPECT_GT(CountEvents(run.traces[1], "CannonMerged", "\"level\":2"), 0);
        EXPECT_EQ(CountEvents(run.traces[1], "CannonMerged", "\"level\":3"), 0);
    }
}

TEST(AutoplayTest, TheIdlePlayerLosesEveryLevelAfterTheTutorial) {
    const std::vector<std::string> levels = test::LevelFiles(STACKFORT_CONTENT_DIR);
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        test::TempDir dir;
        int status = 0;
        const std::string out = Autoplay(dir, "--autoplay idle --levels 1 --level " + std::to_string(i), status);
        ASSERT_EQ(ExitCode(status), 0) << out;
        const std::vector<LevelLine> lines = LevelLines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0].index, static_cast<int>(i));
        EXPECT_EQ(lines[0].result, "lost") << out;
    }
}

TEST(AutoplayTest, ASeededRunGivesTheSameTraceEveryTime) {
    std::string traces[2];
    for (std::string& trace : traces) {
        test::TempDir dir;
        int status = 0;
        const std::string out = Autoplay(dir, "--autoplay greedy --levels 2 --trace " + (dir / "trace.jsonl"), status);
        ASSERT_EQ(ExitCode(status), 0) << out;
        trace = Read(dir / "trace.jsonl");
    }
    // The player's own choices are in the trace too, so a drift in them shows.
    EXPECT_NE(traces[0].find("\"event\":\"BotIntent\""), std::string::npos);
    EXPECT_NE(traces[0].find("\"event\":\"LevelCompleted\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(AutoplayTest, BadAutoplayOptionsStopWithExitTwoAndLeaveNoSaves) {
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"--autoplay reckless",
         "--autoplay takes careful, greedy, idle, careful-no-hire or careful-no-level3, found \"reckless\""},
        {"--autoplay --levels 0", "--levels needs a count of levels (1 or more), found 0"},
        {"--autoplay careful --levels -2", "--levels needs a count of levels (1 or more), found -2"},
        {"--autoplay --levels many", "--levels needs a count of levels (1 or more), found many"},
        {"--autoplay --report /nonexistent-folder/report.html",
         "cannot write the report /nonexistent-folder/report.html: No such file or directory"},
        {"--autoplay --report /", "cannot write the report /: it is not a file"},
        {"--levels 3", "--levels goes with --autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        test::TempDir dir;
        int status = 0;
        const std::string out = Autoplay(dir, c.args, status);
        EXPECT_EQ(ExitCode(status), 2) << out;
        EXPECT_NE(out.find(std::string("stackfort: ") + c.message), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the saves were touched";
    }
}

TEST(AutoplayTest, TheReportIsOnePageWithEveryLevelsPlotsAndNothingFetched) {
    test::TempDir dir;
    int status = 0;
    const std::string out = Autoplay(dir, "--autoplay careful --levels 2 --report " + (dir / "report.html"), status);
    ASSERT_EQ(ExitCode(status), 0) << out;
    const std::string page = Read(dir / "report.html");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // Summary rows, then five plots a level.
    size_t rows = 0, plots = 0;
    for (size_t at = page.find("<tr><td>"); at != std::string::npos; at = page.find("<tr><td>", at + 1)) ++rows;
    for (size_t at = page.find("<svg class=\"plot\""); at != std::string::npos; at = page.find("<svg class", at + 1))
        ++plots;
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(plots, 10u);
    for (const char* mark : {"wave 1", "purchase", "merge to level", ": won</title>"})
        EXPECT_NE(page.find(mark), std::string::npos) << mark;
    for (const char* fetch : {"src=", "href=", "<link", "@import", "url("})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
}

}  // namespace
}  // namespace sf
