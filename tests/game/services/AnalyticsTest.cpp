// Analytics reporting: counters that outlive the process, the level loop arithmetic, restarts,
// the level length, and the JSON lines of the desktop back end (including a disk that fails).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/services/LevelLengthTimer.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/PublisherAnalytics.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named folder for the length of one test and deletes it with its contents in the
// destructor.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "stackfort-analytics-XXXXXX").string();
        // mkdtemp replaces the trailing X characters inside the string's own buffer, which is why
        // the pattern is a modifiable local. On failure the path stays empty, and SetUp stops the
        // test on that.
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // With an error code argument remove_all reports a failed deletion through it instead of
        // throwing a filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Parses the file as one JSON document per line. A broken or half-written line makes parse throw,
// which fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(l["name"].get<std::string>());
    return out;
}

// Sets up a temporary folder, a world with its preferences, and the path of the report file.
// Nothing is opened until a test calls Launch or Open, so the tests that do neither run without an
// open report file.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        file = dir.path + "/analytics.jsonl";
    }
    // Runs before the members are destroyed, so the file is closed before its folder is deleted.
    void TearDown() override { PublisherAnalytics::Close(); }

    // One launch of the game: fresh static state over the same preference store and data folder.
    GameObject* Launch() {
        // The old report file is closed before the static state is reset, and the same folder is
        // opened again, so the lines of several launches collect in one file. The previous manager
        // is then destroyed and a frame passes before its successor is created.
        PublisherAnalytics::Close();
        StaticState::ResetAll();
        PublisherAnalytics::Open(dir.path);
        if (manager) world.scene().Destroy(manager);
        world.Step();
        manager = world.Create("Analytics");
        // Each launch adds one session line to the report: session_first the first time,
        // session_start after that.
        manager->AddComponent<MyAnalyticsManager>();
        manager->AddComponent<LevelLengthTimer>();
        world.Step();
        return manager;
    }

    // Members are destroyed in reverse order, so the world goes first and the folder last.
    TempDir dir;
    std::string file;
    TestWorld world;
    GameObject* manager = nullptr;
};

// Two counters are followed across a relaunch. The total grows with every start, restarts
// included: two in the first run and two in the second make 4. The incremental number grows only
// when the level name differs from the previous one, so "0" started three times counts once and
// "1" brings it to 2.
TEST_F(AnalyticsTest, CountersSurviveTwoRunsOfTheGame) {
    Launch();
    MyAnalyticsManager::SetUniqueLevelsCount(5);
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelRestart(false);
    MyAnalyticsManager::LevelStart("0", "default", "easy");  // the restart: same name
    EXPECT_EQ(MyAnalyticsManager::totalLevelStartCounter(), 2);
    EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), 1);

    Launch();
    EXPECT_EQ(MyAnalyticsManager::sessionCounter(), 2);
    // The static state was reset by the launch, so these numbers were read back from the
    // preferences.
    EXPECT_EQ(MyAnalyticsManager::totalLevelStartCounter(), 2);
    EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), 1);
    // The number of unique levels is given again after the relaunch, as it was after the first
    // launch.
    MyAnalyticsManager::SetUniqueLevelsCount(5);
    MyAnalyticsManager::LevelStart("0", "default", "easy");  // the name stored last run: no advance
    EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), 1);
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    EXPECT_EQ(MyAnalyticsManager::totalLevelStartCounter(), 4);
    EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), 2);

    // Both runs wrote to the same file: four lines from the first, then three from the second. The
    // counters in a line show the state after its own event was counted.
    const auto lines = ReadLines(file);
    EXPECT_EQ(Names(lines), (std::vector<std::string>{"session_first", "level_start", "level_restart", "level_start",
                                                      "session_start", "level_start", "level_start"}));
    const auto& last = lines.back();
    EXPECT_EQ(last["fields"]["levelName"], "1");
    EXPECT_EQ(last["counters"]["totalLevelStartCounter"], 4);
    EXPECT_EQ(last["counters"]["levelIncrementalNumber"], 2);
    EXPECT_EQ(last["counters"]["sessionCounter"], 2);
    EXPECT_TRUE(last["t"].is_number());
}

// There is no Launch here, so the report arrives with no manager in the scene. The stored 41 has
// to be loaded before it is increased; counting from zero would overwrite it with 1.
TEST_F(AnalyticsTest, AReportBeforeTheManagerWakesDoesNotZeroTheStoredCounters) {
    world.prefs().SetInt("Analytics_TotalLevelStartCounter", 41);  // the saved level-start count
    MyAnalyticsManager::LevelStart("3", "default", "easy");
    EXPECT_EQ(world.prefs().GetInt("Analytics_TotalLevelStartCounter", 0), 42);
}

// The loop is the incremental number divided by the unique count, rounded down, plus one. The
// random flag needs the randomizer switched on and a number greater than the unique count: 23 of
// 10 qualifies, 10 of 10 doesn't. With a unique count of 0 the loop is 1, and the fifth level
// already counts as past the list.
TEST_F(AnalyticsTest, LoopAndRandomFlagFollowTheIncrementalNumber) {
    struct Case {
        int unique;
        int incrementalBefore;
        bool randomizer;
        int loop;
        bool random;
    };
    const Case cases[] = {
        {10, 22, true, 3, true},    // 23 / 10 + 1
        {10, 22, false, 3, false},  // random only when randomizing
        {10, 9, true, 2, false},    // the 10th level: 10 / 10 + 1, not yet past the list
        {0, 4, true, 1, true},      // unique count not told yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unique) + "/" + std::to_string(c.incrementalBefore));
        // Drops the counters held in memory, so the next report loads the values stored just below
        // instead of continuing from the previous case.
        StaticState::ResetAll();
        // The saved count of distinct consecutive levels and the name of the previous one.
        world.prefs().SetInt("Analytics_LevelIncrementalNumber", c.incrementalBefore);
        // Differs from the "next" started below, so that start moves the number on by exactly one.
        world.prefs().SetString("Analytics_LevelPreviousNumber", "previous");
        MyAnalyticsManager::SetUniqueLevelsCount(c.unique);
        MyAnalyticsManager::SetLevelsRandomizer(c.randomizer);
        MyAnalyticsManager::LevelStart("next", "default", "easy");
        EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), c.incrementalBefore + 1);
        EXPECT_EQ(MyAnalyticsManager::levelLoop(), c.loop);
        EXPECT_EQ(MyAnalyticsManager::levelRandom(), c.random);
    }
}

TEST_F(AnalyticsTest, AFunnelStepIsLoggedButNeitherCountedNorSent) {
    Launch();
    const int starts = MyAnalyticsManager::totalLevelStartCounter();
    const int incremental = MyAnalyticsManager::levelIncrementalNumber();
    // The file is compared by its line count, because the launch has already written a session
    // line.
    const auto linesBefore = ReadLines(file).size();
    LogCapture log;
    MyAnalyticsManager::FunnelEvent("StartLevel3");
    EXPECT_TRUE(log.Contains("Analytics - Funnel: StartLevel3", LogLevel::Info));
    EXPECT_EQ(MyAnalyticsManager::totalLevelStartCounter(), starts);
    EXPECT_EQ(MyAnalyticsManager::levelIncrementalNumber(), incremental);
    EXPECT_EQ(ReadLines(file).size(), linesBefore);
}

// The wording of a fail depends on what came before it: a first attempt is reported as "lose", an
// attempt begun after a restart as "restart". Starting level 3 at the end brings back "lose".
TEST_F(AnalyticsTest, AFailAfterARestartIsReportedAsARestart) {
    Launch();
    MyAnalyticsManager::LevelStart("2", "default", "easy");
    {
        // A capture per attempt, so that Contains searches only the lines of the fail inside this
        // block.
        LogCapture log;
        MyAnalyticsManager::LevelFailed(0, 0);
        EXPECT_TRUE(log.Contains(" Result: lose", LogLevel::Info));
    }
    MyAnalyticsManager::LevelRestart(false);
    MyAnalyticsManager::LevelStart("2", "default", "easy");
    {
        LogCapture log;
        MyAnalyticsManager::LevelFailed(0, 0);
        EXPECT_TRUE(log.Contains(" Result: restart", LogLevel::Info));
    }
    // Passing true produces two records in a fixed order: the restart itself, then a level_finish
    // whose result is "restart".
    MyAnalyticsManager::LevelRestart(true);  // during play: a finished attempt as well
    const auto lines = ReadLines(file);
    // Guards the index two from the end, which would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["name"], "level_restart");
    EXPECT_EQ(lines.back()["name"], "level_finish");
    EXPECT_EQ(lines.back()["fields"]["result"], "restart");

    MyAnalyticsManager::LevelStart("3", "default", "easy");  // the next level is a fresh attempt
    LogCapture log;
    MyAnalyticsManager::LevelFailed(0, 0);
    EXPECT_TRUE(log.Contains(" Result: lose", LogLevel::Info));
}

TEST_F(AnalyticsTest, TheWinReportCarriesTheLevelLength) {
    Launch();
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    // Game time passes only through world steps, so the 1.5 seconds in the report come from the
    // simulated clock and not from how long the test takes.
    world.StepSeconds(1.5f);
    LogCapture log;
    MyAnalyticsManager::LevelWin(0);
    EXPECT_TRUE(
        log.Contains("Analytics - LevelWin: currentLevel: 1 levelName: 0 totalLevelsPlayed: 1 score: 0 time: 1.5 "
                     "progress: 100 levelDiff: easy",
                     LogLevel::Info))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    world.StepSeconds(2);
    EXPECT_FLOAT_EQ(LevelLengthTimer::Value(), 1.5f) << "the length stays put after the finish";
    // The tolerance allows for the rounding of a time that passes through floating-point numbers
    // and JSON.
    EXPECT_NEAR(ReadLines(file).back()["fields"]["time"].get<double>(), 1.5, 1e-4);
}

TEST_F(AnalyticsTest, ASwitchedOffLevelTimerMeasuresNothingAndOnAgainMeasuresTheNextLevel) {
    Launch();
    auto* timer = manager->GetComponent<LevelLengthTimer>();
    // Disabling the component also takes it off both level events. As the only listener, it leaves
    // them without subscribers.
    timer->SetEnabled(false);
    EXPECT_FALSE(MyAnalyticsManager::OnLevelStart.HasSubscribers());
    EXPECT_FALSE(MyAnalyticsManager::OnLevelFinish.HasSubscribers());
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    world.StepSeconds(1);
    EXPECT_EQ(LevelLengthTimer::Value(), 0) << "the start was not heard";

    timer->SetEnabled(true);
    // A count of exactly one shows that enabling again subscribes once and leaves no second
    // handler behind.
    EXPECT_EQ(MyAnalyticsManager::OnLevelStart.Count(), 1);
    EXPECT_EQ(MyAnalyticsManager::OnLevelFinish.Count(), 1);
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    world.StepSeconds(0.5f);
    MyAnalyticsManager::LevelWin(0);
    world.StepSeconds(1);
    // Only the half second between start and win is measured. The second before the timer was
    // switched on and the one after the win both stay out.
    EXPECT_NEAR(LevelLengthTimer::Value(), 0.5f, 1e-4f);
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenIsLoggedOnceAndNeverCrashes) {
    // Capturing starts before Open, since the single error expected below may come from the failed
    // open; the two reports after it must not add another.
    LogCapture log;
    EXPECT_FALSE(PublisherAnalytics::Open(dir.path + "/missing/folder"));
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(AnalyticsTest, AFullDiskIsLoggedOnceAndLaterReportsAreDropped) {
    // This Linux device can be opened like a file but fails every write with "no space left",
    // which imitates a full disk without filling one.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The link takes the name of the report file, so Open ends up writing to the device. Cleaning
    // up the folder removes the link and not its target.
    fs::create_symlink("/dev/full", file);
    ASSERT_TRUE(PublisherAnalytics::Open(dir.path));
    LogCapture log;
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    MyAnalyticsManager::LevelWin(0);
    MyAnalyticsManager::LevelStart("1", "default", "easy");
    // Three reports were made but only one error is logged: the failure closes the report file,
    // and what follows is dropped silently.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(PublisherAnalytics::IsOpen());
}

}  // namespace
}  // namespace sf
