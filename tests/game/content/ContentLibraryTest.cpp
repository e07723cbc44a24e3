// The content library: with watching on, an edited tuning file reaches the next level built;
// content that fails its checks is refused (listed once, file, place and reason) while the last
// good content stays in use; without watching, files are read once. At start-up only the level
// played first has its navigation checked before the first frame; the others' checks come later
// and a fault there is still reported, and keeps every other level from being built; the level
// load right after the start-up load takes that load's reading of the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentCopy.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "support/ShippedLevels.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Leaves the bridge's second route a single waypoint.
constexpr const char* kBridgeRoute =
    R"({ "type": "StartPoint", "position": [16, 19] },
      { "type": "MiddlePoint", "position": [6, 10] },
      { "type": "MiddlePoint", "position": [0, 5] },
      { "type": "MiddlePoint", "position": [0, -1] },
      )";
// The tests compare this line whole: file, then JSON pointer, then reason. Pointers count from
// zero, so /routes/1 is the second route, the one kBridgeRoute is cut from.
constexpr const char* kBridgeFault = "levels/02-bridge.json: /routes/1/waypoints: a route needs at least two waypoints";

// Each test gets its own folder copy and a library already loaded from it, so an edit made in a
// test body comes after generation 1 and cannot reach another test.
class ContentLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults()); }

    /// Every enemy of the first level, as the level built from the current templates counts them.
    int FirstLevelEnemies() {
        // Reads the templates at the moment of the call, so a count taken after a Refresh shows
        // what that Refresh took in.
        GameObject* root = world.scene().Instantiate(library.levels().levels.at(0));
        const int count = root->GetComponentInChildren<EnemySpawner>()->AllWavesEnemiesCount();
        world.scene().Destroy(root);
        world.Step();
        return count;
    }

    TestWorld world;
    // Must stay above library, whose initialiser calls copy.dir(). Members go in reverse order, so
    // the library is also gone before its folder is removed.
    test::ContentCopy copy;
    ContentLibrary library{copy.dir()};
};

TEST_F(ContentLibraryTest, WatchingPicksUpAnEditedTuningFileAtTheNextLevelLoad) {
    library.SetWatch(true);
    const int before = FirstLevelEnemies();
    // Kept as a pointer on purpose: the last check compares addresses, so a reload that put a new
    // object in its place would fail even with equal values.
    const ResourceData* money = library.resources().at(0);
    // True here means the content may be used, not that something was read: the generation stays
    // at 1.
    EXPECT_TRUE(library.Refresh());
    EXPECT_EQ(library.generation(), 1) << "unchanged files are not read again";

    // Edit looks for this exact text, spacing included, and changes the first match. One wave goes
    // from 6 to 9 enemies, hence the before + 3 below.
    copy.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
              R"("enemySettings": "basic", "enemiesCount": 9)");
    EXPECT_TRUE(library.Refresh());
    EXPECT_EQ(library.generation(), 2);
    EXPECT_EQ(FirstLevelEnemies(), before + 3);
    EXPECT_EQ(library.resources().at(0), money) << "the counter panel keeps its resource kinds";
}

TEST_F(ContentLibraryTest, ContentThatFailsItsChecksIsRefusedOnceListedAndTheLastGoodContentStays) {
    library.SetWatch(true);
    const int before = FirstLevelEnemies();
    const std::string good = copy.Read("levels/02-bridge.json");
    // Cutting these four waypoints leaves well-formed JSON, so the load fails on the content check
    // and not on reading the text.
    copy.Edit("levels/02-bridge.json", kBridgeRoute, "");
    copy.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
              R"("enemySettings": "basic", "enemiesCount": 9)");

    // Counts announcements. The refused load below counts as one, and the second Refresh of the
    // same faulty folder adds none.
    int loads = 0;
    library.OnLoaded.Add(this, [&loads] { ++loads; });
    {
        LogCapture log;
        EXPECT_FALSE(library.Refresh());
        EXPECT_TRUE(log.Contains(kBridgeFault, LogLevel::Error));
    }
    EXPECT_EQ(library.faults(), std::vector<std::string>{kBridgeFault});
    EXPECT_EQ(library.generation(), 1);
    EXPECT_EQ(FirstLevelEnemies(), before) << "the good edit of the same load is not half-taken either";
    {
        // A new capture, so that the line logged by the first Refresh cannot be mistaken for a
        // second listing.
        LogCapture log;
        EXPECT_FALSE(library.Refresh());
        EXPECT_FALSE(log.Contains(kBridgeFault, LogLevel::Error)) << "the same faults are not listed again";
    }
    EXPECT_EQ(loads, 1);

    // Only the bridge is put back. The waves edit is still in the folder, so this load brings in
    // both and the count rises by 3.
    copy.Write("levels/02-bridge.json", good);
    EXPECT_TRUE(library.Refresh());
    EXPECT_TRUE(library.faults().empty());
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(FirstLevelEnemies(), before + 3);
}

// Start-up: a wall across the bridge reads well but leaves a waypoint out of the enemies' reach,
// which only the navigation check finds.
constexpr const char* kObstacles = R"("obstacles": [)";
// Takes the place of kObstacles and ends in a comma, so the shipped obstacles follow as further
// entries of the list. The wall is centred at z 15.5, between the start point at z 19 and the
// waypoint at z 10.
constexpr const char* kBridgeWall = R"("obstacles": [{ "position": [0, 15.5], "size": [40, 2, 1] },)";
constexpr const char* kBridgeWallFault =
    "levels/02-bridge.json: /routes/0/waypoints/1/position: the waypoint (-6, 10) cannot be walked to from the "
    "start point (-16, 19) of route 0";

/// The faults a full load of the folder lists (every level's navigation checked), in order.
std::vector<std::string> FullLoadFaults(const std::string& dir) {
    // The database and the returned flag are dropped, since the callers want just the fault list
    // as a yardstick for the deferred load.
    ContentDatabase db;
    std::vector<std::string> faults;
    ContentLoader::LoadAll(dir, db, faults);
    std::sort(faults.begin(), faults.end());
    return faults;
}

// Takes the list by value, so the library's own faults keep their order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(ContentLibraryTest, AtStartUpOnlyTheFirstLevelsNavigationIsCheckedAndALaterFaultIsStillReported) {
    copy.Edit("levels/02-bridge.json", kObstacles, kBridgeWall);
    const std::vector<std::string> expected = FullLoadFaults(copy.dir());
    // With a single fault, a check that gave up after the first one would pass unnoticed.
    ASSERT_GT(expected.size(), 1u) << "every waypoint and slot behind the wall";
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watching" : "not watching");
        ContentLibrary deferred{copy.dir()};
        deferred.SetWatch(watch);
        int loads = 0;
        deferred.OnLoaded.Add(this, [&loads] { ++loads; });
        // Succeeds although the bridge is faulty: it is level index 1, and its navigation has not
        // been looked at yet.
        ASSERT_TRUE(deferred.LoadCheckingFirst(0)) << ::testing::PrintToString(deferred.faults());
        EXPECT_TRUE(deferred.HasUncheckedLevels());
        EXPECT_TRUE(deferred.Refresh(0)) << "the first level was checked: it may be built at once";
        EXPECT_TRUE(deferred.HasUncheckedLevels()) << "building the first level runs no other check";
        {
            LogCapture log;
            // One call is enough here: afterwards nothing waits and the list equals that of a full
            // load.
            deferred.CheckNextLevel();
            EXPECT_TRUE(log.Contains(kBridgeWallFault, LogLevel::Error));
        }
        EXPECT_FALSE(deferred.HasUncheckedLevels());
        EXPECT_EQ(Sorted(deferred.faults()), expected) << "the faults a full load lists";
        EXPECT_EQ(loads, 2) << "the fault is announced as a load's are";
        // loaded() and Refresh() answer different questions: the content in memory stays usable
        // for the running level, while building another level is refused.
        EXPECT_TRUE(deferred.loaded()) << "the level in play keeps its content";
        EXPECT_FALSE(deferred.Refresh(0)) << "no level is built from the faulty folder, the first one neither";
        EXPECT_FALSE(deferred.Refresh(1));
    }
    // Watching, the repaired file is read at the next level load, every level checked.
    ContentLibrary deferred{copy.dir()};
    deferred.SetWatch(true);
    ASSERT_TRUE(deferred.LoadCheckingFirst(0));
    // Brings the fault out first, so that the Refresh after the repair has to clear it.
    deferred.CheckNextLevel();
    copy.Edit("levels/02-bridge.json", kBridgeWall, kObstacles);
    EXPECT_TRUE(deferred.Refresh(1));
    EXPECT_TRUE(deferred.faults().empty());
    EXPECT_FALSE(deferred.HasUncheckedLevels());
}

TEST_F(ContentLibraryTest, TheLevelLoadRightAfterTheStartUpLoadTakesItsReadingAndTheNextLoadTakesAnEdit) {
    ContentLibrary started{copy.dir()};
    started.SetWatch(true);
    ASSERT_TRUE(started.LoadCheckingFirst(0));
    // The edit falls between the start-up load and the first Refresh, which is the case under
    // test: 9 must not show until the second Refresh.
    copy.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
              R"("enemySettings": "basic", "enemiesCount": 9)");
    EXPECT_TRUE(started.Refresh(0));
    EXPECT_EQ(started.generation(), 1) << "the loading frame reads no file again";
    EXPECT_TRUE(started.Refresh(0));
    EXPECT_EQ(started.generation(), 2) << "the edit made during the start reaches the next level load";
    EXPECT_EQ(started.content().waves.Find("first-basic")->EnemiesCount, 9);
}

TEST_F(ContentLibraryTest, ALevelLoadBeforeTheWaitingChecksRanRunsThemFirst) {
    copy.Edit("levels/02-bridge.json", kObstacles, kBridgeWall);
    ContentLibrary deferred{copy.dir()};
    deferred.SetWatch(true);
    ASSERT_TRUE(deferred.LoadCheckingFirst(0));
    LogCapture log;
    // CheckNextLevel has not been called, so the fault can come to light only through this
    // Refresh.
    EXPECT_FALSE(deferred.Refresh(1)) << "the second level's check runs before it could be built";
    EXPECT_TRUE(log.Contains(kBridgeWallFault, LogLevel::Error));
    EXPECT_FALSE(deferred.HasUncheckedLevels());
}

TEST_F(ContentLibraryTest, AFaultInTheLevelPlayedFirstOrElsewhereStopsTheLoadWithEveryFaultListed) {
    const std::vector<std::string> levels = test::LevelFiles(copy.dir());
    const std::string bridge = "levels/02-bridge.json", last = "levels/" + levels.back();
    struct Case {
        const char* what;
        std::string walled;  ///< the level the wall is put in
        int firstLevel;
        bool otherFault;
    };
    // The middle case passes levels.size(), one past the last valid index, and walls the last
    // level to show which one was checked.
    const Case cases[] = {
        {"the faulty level is played first", bridge, 1, false},
        {"an index past the list is its last level", last, static_cast<int>(levels.size()), false},
        {"another file has a fault too", bridge, 0, true},
    };
    const std::string waves = copy.Read("assets/waves.json");
    const std::string goodBridge = copy.Read(bridge), goodLast = copy.Read(last);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder copy, so all three files are restored before the next fault
        // goes in.
        copy.Write("assets/waves.json", waves);
        copy.Write(bridge, goodBridge);
        copy.Write(last, goodLast);
        copy.Edit(c.walled, kObstacles, kBridgeWall);
        if (c.otherFault)
            copy.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
                      R"("enemySettings": "basik", "enemiesCount": 6)");
        ContentLibrary deferred{copy.dir()};
        deferred.SetWatch(true);
        const std::vector<std::string> expected = FullLoadFaults(copy.dir());
        // "assets/" sorts before "levels/", so in the sorted list a waves fault must be in front.
        EXPECT_EQ(expected.front().starts_with("assets/waves.json: "), c.otherFault);
        LogCapture log;
        EXPECT_FALSE(deferred.LoadCheckingFirst(c.firstLevel));
        // The constant holds the bridge's coordinates. For another walled level the loop below
        // takes the lines from the full load.
        if (c.walled == bridge) {
            EXPECT_TRUE(log.Contains(kBridgeWallFault, LogLevel::Error));
        }
        for (const std::string& fault : expected) {
            if (fault.starts_with(c.walled + ": ")) {
                EXPECT_TRUE(log.Contains(fault, LogLevel::Error)) << fault;
            }
        }
        EXPECT_EQ(Sorted(deferred.faults()), expected) << "the faults a full load lists";
        EXPECT_FALSE(deferred.HasUncheckedLevels());
        // No load of this library has succeeded, so there is no earlier content to fall back on.
        EXPECT_FALSE(deferred.loaded());
    }
}

TEST_F(ContentLibraryTest, WithoutWatchingTheFilesAreReadOnce) {
    // The fixture has already loaded and watching was not turned on, so this fault must stay
    // unseen.
    copy.Edit("levels/02-bridge.json", kBridgeRoute, "");
    EXPECT_TRUE(library.Refresh());
    EXPECT_EQ(library.generation(), 1);
    EXPECT_TRUE(library.faults().empty());
}

}  // namespace
}  // namespace sf
