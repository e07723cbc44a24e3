// The content library: with watching on, an edited tuning file reaches the next level built;
// content that fails its checks is refused (listed once, file, place and reason) while the last
// good content stays in use; without watching, files are read once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentCopy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/Level.h"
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
constexpr const char* kBridgeFault = "levels/02-bridge.json: /routes/1/waypoints: a route needs at least two waypoints";

class ContentLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults()); }

    /// Every enemy of the first level, as the level built from the current templates counts them.
    int FirstLevelEnemies() {
        GameObject* root = world.scene().Instantiate(library.levels().levels.at(0));
        const int count = root->GetComponentInChildren<EnemySpawner>()->AllWavesEnemiesCount();
        world.scene().Destroy(root);
        world.Step();
        return count;
    }

    TestWorld world;
    test::ContentCopy copy;
    ContentLibrary library{copy.dir()};
};

TEST_F(ContentLibraryTest, WatchingPicksUpAnEditedTuningFileAtTheNextLevelLoad) {
    library.SetWatch(true);
    const int before = FirstLevelEnemies();
    const ResourceData* money = library.resources().at(0);
    EXPECT_TRUE(library.Refresh());
    EXPECT_EQ(library.generation(), 1) << "unchanged files are not read again";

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
    copy.Edit("levels/02-bridge.json", kBridgeRoute, "");
    copy.Edit("assets/waves.json", R"("enemySettings": "basic", "enemiesCount": 6)",
              R"("enemySettings": "basic", "enemiesCount": 9)");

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
        LogCapture log;
        EXPECT_FALSE(library.Refresh());
        EXPECT_FALSE(log.Contains(kBridgeFault, LogLevel::Error)) << "the same faults are not listed again";
    }
    EXPECT_EQ(loads, 1);

    copy.Write("levels/02-bridge.json", good);
    EXPECT_TRUE(library.Refresh());
    EXPECT_TRUE(library.faults().empty());
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(FirstLevelEnemies(), before + 3);
}

TEST_F(ContentLibraryTest, WithoutWatchingTheFilesAreReadOnce) {
    copy.Edit("levels/02-bridge.json", kBridgeRoute, "");
    EXPECT_TRUE(library.Refresh());
    EXPECT_EQ(library.generation(), 1);
    EXPECT_TRUE(library.faults().empty());
}

}  // namespace
}  // namespace sf
