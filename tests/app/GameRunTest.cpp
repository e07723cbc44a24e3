// The executable end to end: two runs on one data folder keep the wallet, the level and the
// analytics counters; --check-content lists every fault and fails; a scripted headless fight
// traces its waves, kills and coins, the same way every time; and a window-mode run refuses to
// load a level file that stopped validating, writing no save, and reports a level whose
// navigation check, left until after the first frame, fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/content/ContentLoader.h"
#include "game/flow/ContentErrorView.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/level/Level.h"
#include "support/ShippedLevels.h"
#include "tests/app/ProcessRun.h"
#include "tests/game/content/ContentCopy.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using test::MarkTutorialDone;
using test::RunStackfort;
using test::TempDir;

// Replaces any file already at the path. The stream closes on return, so the whole script is on
// disk before a test starts the process that reads it.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << "\n";
}

// A file that cannot be opened gives an empty list, so a missing trace shows up in the caller's
// size checks. A line that is not valid JSON throws from parse and fails the test.
std::vector<Json> ReadJsonLines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(Json::parse(line));
    return out;
}

// Keeps the trace's order, so at(0) on the result is the earliest event of that name. Each record
// must have an "event" key, because operator[] on a const Json may not be used with a missing one.
std::vector<Json> Events(const std::vector<Json>& trace, const std::string& name) {
    std::vector<Json> out;
    for (const Json& e : trace)
        if (e["event"] == name) out.push_back(e);
    return out;
}

/// Plays the first level to a win: tap to play, the finger's first lift starts the waves, and
/// every living enemy is killed twice a second until the last wave is gone; then continue.
std::vector<std::string> WinFirstLevelScript() {
    std::vector<std::string> lines = {R"({"t":0.5,"press":"TapToPlayButton"})",
                                      R"({"t":1.0,"touch":"began","x":540,"y":800})", R"({"t":1.2,"touch":"ended"})"};
    // The kill times run from 4.0 to 4 + 29 * 0.5 = 18.5 s. Repeating the command catches enemies
    // that come out after an earlier one.
    for (int i = 0; i < 30; ++i)
        lines.push_back(R"({"t":)" + std::to_string(4 + i * 0.5) + R"(,"cmd":"kill_enemies"})");
    // Pressed 3.5 s after the last kill command, which leaves time for the level to be won and the
    // button to be there.
    lines.push_back(R"({"t":22,"press":"ContinueButton"})");
    return lines;
}

TEST(GameRunProcessTest, TheWalletLevelAndAnalyticsCountersSurviveARestartOnOneDataFolder) {
    TempDir dir;
    std::vector<std::string> first = WinFirstLevelScript();
    // Timed after the continue press at 22 s, so the money is added on top of the win and is in
    // the wallet when the run quits.
    first.push_back(R"({"t":23,"cmd":"money","amount":300})");
    first.push_back(R"({"t":23.5,"cmd":"quit"})");
    WriteLines(dir / "first.jsonl", first);
    // The second script does nothing but quit, so the level and wallet its trace shows can only
    // come from the data folder.
    WriteLines(dir / "second.jsonl", {R"({"t":0.5,"cmd":"quit"})"});
    // Begins with a space because it is appended straight after a trace path. Both runs get the
    // same data folder, which is what makes the second one a restart.
    const std::string common = " --headless --seed 5 --data-dir " + (dir / "data");
    // Has to come before the first run: it creates the data folder and writes the preference file
    // that the process then opens.
    MarkTutorialDone(dir / "data");

    int status = 0;
    std::string out =
        RunStackfort("--script " + (dir / "first.jsonl") + " --trace " + (dir / "first-trace.jsonl") + common, status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<Json> firstTrace = ReadJsonLines(dir / "first-trace.jsonl");
    // Exactly one win: a second would move the level and the counters compared below.
    ASSERT_EQ(Events(firstTrace, "LevelCompleted").size(), 1u) << out;
    const Json firstEnd = Events(firstTrace, "Snapshot").at(0);
    // The level index counts from 0 and the player level from 1, so after one win they read 1 and
    // 2.
    EXPECT_EQ(firstEnd["playerLevel"], 2);
    EXPECT_EQ(firstEnd["levelIndex"], 1);
    // A lower bound, since coins picked up during the fight may add to these 400.
    EXPECT_GE(firstEnd["wallet"].get<int>(), 300 + 100) << "the money command and the win's reward";
    // Counted before the second run adds its lines; it later marks where the first run's records
    // end.
    const size_t firstAnalytics = ReadJsonLines(dir / "data/analytics.jsonl").size();

    out = RunStackfort("--script " + (dir / "second.jsonl") + " --trace " + (dir / "second-trace.jsonl") + common,
                       status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<Json> secondTrace = ReadJsonLines(dir / "second-trace.jsonl");
    // No --level is passed, so index 1 here is the saved progress.
    const Json loaded = Events(secondTrace, "LevelLoaded").at(0);
    EXPECT_EQ(loaded["index"], 1);
    EXPECT_EQ(loaded["playerLevel"], 2);
    EXPECT_EQ(Events(secondTrace, "Snapshot").at(0)["wallet"], firstEnd["wallet"]);

    const std::vector<Json> analytics = ReadJsonLines(dir / "data/analytics.jsonl");
    ASSERT_GT(analytics.size(), firstAnalytics) << "the second run appends to the same file";
    // The last record of the first run is compared with the last of the second, so the differences
    // are what the second run alone added.
    const Json before = analytics[firstAnalytics - 1]["counters"];
    const Json after = analytics.back()["counters"];
    // One more session and one more level start, counted on from the saved values. The level
    // number stays, as the second run wins nothing.
    EXPECT_EQ(after["sessionCounter"], before["sessionCounter"].get<int>() + 1);
    EXPECT_EQ(after["totalLevelStartCounter"], before["totalLevelStartCounter"].get<int>() + 1);
    EXPECT_EQ(after["levelIncrementalNumber"], before["levelIncrementalNumber"]);
}

TEST(GameRunProcessTest, CheckContentListsEveryFaultWithFilePlaceAndReasonAndFails) {
    test::ContentCopy broken;
    // The removed text includes its trailing commas, so the file is still well-formed JSON and the
    // fault reported is the route's lack of waypoints, not a parse error.
    broken.Edit("levels/02-bridge.json", R"({ "type": "StartPoint", "position": [16, 19] },
      { "type": "MiddlePoint", "position": [6, 10] },
      { "type": "MiddlePoint", "position": [0, 5] },
      { "type": "MiddlePoint", "position": [0, -1] },
      )",
                "");
    broken.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
                R"("enemySettings": "basik", "enemiesCount": 6)");
    // The two faults sit in different files, so a check that stopped at the first one would fail
    // this test.
    const std::vector<std::string> faults = {
        R"(assets/waves.json: /waves/first-basic/enemySettings: unknown enemy kind "basik")",
        "levels/02-bridge.json: /routes/1/waypoints: a route needs at least two waypoints"};

    struct Case {
        std::string args;
        bool ok;
        std::vector<std::string> expected;
    };
    TempDir data;
    // The level count is taken from the shipped folder, so adding a level needs no change here.
    // The last case leaves out --check-content: an ordinary headless start on the broken content
    // must fail with the same list.
    const Case cases[] = {
        {"--check-content",
         true,
         {"content ok: " + std::to_string(test::LevelFiles(STACKFORT_CONTENT_DIR).size()) + " levels"}},
        {"--check-content --content " + broken.dir(), false, faults},
        {"--headless --frames 5 --data-dir " + data.path + " --content " + broken.dir(), false, faults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        int status = 0;
        const std::string out = RunStackfort(c.args, status);
        // The status is what pclose returned, not a plain exit code, so it is only compared with
        // zero.
        EXPECT_EQ(status == 0, c.ok) << out;
        for (const std::string& line : c.expected) EXPECT_NE(out.find(line), std::string::npos) << out;
    }
}

TEST(GameRunProcessTest, AScriptedHeadlessFightTracesWavesKillsAndCoinsTheSameWayEveryTime) {
    TempDir dir;
    WriteLines(dir / "fight.jsonl", {R"({"t":0.5,"press":"TapToPlayButton"})",
                                     R"({"t":1.0,"touch":"began","x":540,"y":800})", R"({"t":1.2,"touch":"ended"})",
                                     R"({"t":6.0,"cmd":"kill_enemies"})", R"({"t":7.5,"cmd":"goto","object":"Money"})",
                                     R"({"t":8.5,"cmd":"goto","object":"Money"})", R"({"t":10.0,"cmd":"quit"})"});
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        // A fresh folder for each run: with a shared one the second run would start from the first
        // one's saved wallet and its trace would differ.
        TempDir data;
        MarkTutorialDone(data.path);
        // Written to the outer folder because the data folder is deleted at the end of each pass,
        // and trace0 is read again after the loop.
        const std::string trace = dir / ("trace" + std::to_string(run) + ".jsonl");
        int status = 0;
        const std::string out = RunStackfort(
            "--headless --seed 11 --script " + (dir / "fight.jsonl") + " --trace " + trace + " --data-dir " + data.path,
            status);
        ASSERT_EQ(status, 0) << out;
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        traces[run] = text.str();
    }
    EXPECT_EQ(traces[0], traces[1]) << "a run is a function of its seed and its input";

    const std::vector<Json> trace = ReadJsonLines(dir / "trace0.jsonl");
    ASSERT_FALSE(Events(trace, "WaveStarted").empty());
    std::set<int> spawned;
    for (const Json& e : Events(trace, "EnemySpawned")) spawned.insert(e["id"].get<int>());
    const std::vector<Json> killed = Events(trace, "EnemyKilled");
    ASSERT_GE(killed.size(), 2u) << "the enemies of the first wave that were out at 6 s";
    // Killed ids must be among the spawned ones, so a kill can't be traced for an enemy that never
    // appeared.
    for (const Json& e : killed) EXPECT_TRUE(spawned.count(e["id"].get<int>())) << e.dump();

    // An empty wallet and no cannon: the start's pickup of the first cannon's price (40) comes
    // first, drawn in where the character stands; then the coins.
    const std::vector<Json> money = Events(trace, "Money");
    ASSERT_GE(money.size(), 3u) << "the start's pickup, a coin at each goto, and any other lying within reach";
    EXPECT_EQ(money[0]["delta"], 40);
    int total = 0;
    for (const Json& e : money) {
        const int delta = e["delta"].get<int>();
        // The loop goes by reference, so comparing addresses picks out the first element, whose
        // amount was checked above.
        if (&e != &money[0]) {
            EXPECT_EQ(delta, 5);
        }
        total += delta;
        // Each event's total must equal the sum of the deltas so far: 40, then 45, then 50 with
        // two coins.
        EXPECT_EQ(e["total"], total);
    }
    // The final wallet matches the same sum, so no money came or went without a Money event.
    EXPECT_EQ(Events(trace, "Snapshot").at(0)["wallet"], total);
    // Equal frames are allowed, as several events can happen in one frame; only going backwards
    // fails.
    for (size_t i = 1; i < trace.size(); ++i) EXPECT_LE(trace[i - 1]["frame"], trace[i]["frame"]);
}

TEST(GameRunWindowModeTest, ALevelFileThatStopsValidatingIsRefusedAndNoSaveIsWritten) {
    test::ContentCopy content;
    TempDir data;
    Screen::SetSize(1080, 1920);
    AppOptions options;
    options.contentDir = content.dir();
    options.dataDir = data.path;
    options.seed = 2;
    {
        // The inner block ends the run before the preference file is opened below, so the test
        // reads what the finished game left there.
        GameRun run(options);  // not headless: content is watched
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        for (int i = 0; i < 5; ++i) run.Frame(1.0f / 60);
        LevelManagerBase* manager = run.scene().FindObjectOfType<LevelManagerController>()->Current();
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        EXPECT_TRUE(DevCommands::Run("money", {{"amount", 70}}));
        // Taken before the edit, so the checks below can tell whether this same level is still
        // alive and still the current one.
        Ref<Level> playing(manager->CurrentLevel());

        // Breaks the file only after a good start, so the fault has to be found when the level is
        // asked for.
        content.Edit("levels/02-bridge.json", R"("type": "EndPoint", "position": [5, -7])",
                     R"("type": "EndPoint", "position": [5, -70])");
        // True says only that the command was accepted; the refusal of the level shows in the
        // manager still holding the old one after more frames.
        EXPECT_TRUE(DevCommands::Run("level", {{"index", 1}}));
        EXPECT_FALSE(DevCommands::Run("money", {{"amount", -5}})) << "a negative amount is refused before it runs";
        for (int i = 0; i < 5; ++i) run.Frame(1.0f / 60);
        EXPECT_TRUE(playing.IsValid());
        EXPECT_EQ(manager->CurrentLevel(), playing.Get());
        run.Finish();
    }
    SqlitePreferenceStore saved(data / "prefs.db");
    // 70 also shows that the refused -5 was not applied, which would have left 65. The default of
    // -1 sets a missing key apart from a stored amount.
    EXPECT_EQ(saved.GetInt("DataValue Money", -1), 70);
    EXPECT_EQ(saved.GetInt("CurrentLevelNumber", -1), -1) << "the refused level command wrote no index";
}

TEST(GameRunWindowModeTest, ALevelWhoseNavigationFailsAfterTheFirstFrameIsReportedAndNoOtherLevelIsBuilt) {
    // A wall across the bridge: the file reads well, but enemies could not walk its first route.
    const std::string fault =
        "levels/02-bridge.json: /routes/0/waypoints/1/position: the waypoint (-6, 10) cannot be walked to from the "
        "start point (-16, 19) of route 0";
    test::ContentCopy content;
    // The wall is put first in the list and the other obstacles stay. Its y of 15.5 lies between
    // the route's start at 19 and its next waypoint at 10.
    content.Edit("levels/02-bridge.json", R"("obstacles": [)",
                 R"("obstacles": [{ "position": [0, 15.5], "size": [40, 2, 1] },)");
    ContentDatabase db;
    std::vector<std::string> expected;
    // Loading everything directly gives the full list of faults to compare with. Both lists are
    // sorted, so the order in which faults are found doesn't matter.
    ASSERT_FALSE(ContentLoader::LoadAll(content.dir(), db, expected));
    std::sort(expected.begin(), expected.end());
    Screen::SetSize(1080, 1920);
    for (int first : {0, 1}) {
        SCOPED_TRACE(first == 0 ? "the first level is played first" : "the faulty level is played first");
        TempDir data;
        AppOptions options;
        options.contentDir = content.dir();
        options.dataDir = data.path;
        options.seed = 2;
        options.level = first;
        GameRun run(options);  // not headless: content is watched, the start-up checks the first level only
        std::string error;
        // Capturing begins before Start, so errors logged during start-up and in the frames after
        // it are both seen.
        LogCapture log;
        // Start succeeds in both passes, even when the faulty level is the one to play; the fault
        // comes out in the frames that follow.
        ASSERT_TRUE(run.Start(error)) << error;
        for (int i = 0; i < 5; ++i) run.Frame(1.0f / 60);
        EXPECT_TRUE(log.Contains(fault, LogLevel::Error));
        std::vector<std::string> faults = run.content().faults();
        std::sort(faults.begin(), faults.end());
        EXPECT_EQ(faults, expected) << "the faults --check-content lists";
        const auto* errors = run.scene().FindObjectOfType<ContentErrorView>();
        ASSERT_NE(errors, nullptr);
        EXPECT_TRUE(errors->IsShown());
        EXPECT_NE(errors->message().find(fault), std::string::npos) << errors->message();
        LevelManagerBase* manager = run.scene().FindObjectOfType<LevelManagerController>()->Current();
        if (first == 1) {
            EXPECT_EQ(manager->CurrentLevel(), nullptr) << "a level that fails its check is never built";
            // The remaining checks need a level in play, and this pass has none.
            continue;
        }
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        Ref<Level> playing(manager->CurrentLevel());
        // The result is not checked here; the log message and the unchanged level below show the
        // refusal.
        DevCommands::Run("level", {{"index", 1}});
        for (int i = 0; i < 3; ++i) run.Frame(1.0f / 60);
        EXPECT_TRUE(log.Contains("the game stays on its current level", LogLevel::Error));
        EXPECT_TRUE(playing.IsValid()) << "the level in play stays";
        EXPECT_EQ(manager->CurrentLevel(), playing.Get());
    }
}

}  // namespace
}  // namespace sf
