// The level's referee: its bar values, the order of its first events, and the timing of its
// win (4.0 s) and loss (3.0 s) sequences, driven through the real spawner and base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/economy/ResourceHandler.h"
#include "support/TestWorld.h"
#include "tests/game/flow/LevelFixture.h"

namespace sf::test {
namespace {

// One simulation step; timings below may be off by one step, plus 1% for rounding.
constexpr float kFrame = TestWorld::kDt;

class LevelTest : public ::testing::Test {
protected:
    // Instantiates the level but runs no frame, so a test can still subscribe to its events before
    // the first Step() raises them.
    Level& Build(LevelShape shape = {}) {
        GameObject* root = world.scene().Instantiate(templates.Make("Level", shape));
        level = root->GetComponent<Level>();
        parts = std::make_unique<LevelParts>(*level);
        return *level;
    }

    // Declared first and so destroyed last: `level` and `parts` refer to objects that live in its
    // scene.
    TestWorld world;
    LevelTemplates templates;
    Level* level = nullptr;
    std::unique_ptr<LevelParts> parts;
};

TEST_F(LevelTest, TheEnemiesBarStartsFullAndDropsOnePerKill) {
    Build({.waves = {5, 4, 3}});
    world.Step();
    EXPECT_EQ(level->levelProgress().CurrentValue, 12);
    EXPECT_EQ(level->levelProgress().maxValue(), 12);
    EXPECT_FLOAT_EQ(level->levelProgress().Progress(), 1.0f);

    // The bar counts down from the total of all waves, 5 + 4 + 3 = 12, and spawning does not move
    // it: three kills leave 9, and 9 / 12 = 0.75.
    parts->SpawnWave(world, 5);
    parts->Kill(3);
    EXPECT_EQ(level->levelProgress().CurrentValue, 9);
    EXPECT_FLOAT_EQ(level->levelProgress().Progress(), 0.75f);
}

TEST_F(LevelTest, AListenerThatSubscribesDuringOnLevelLoadedGetsTheFirstValues) {
    Build({.waves = {5, 4, 3}});
    std::vector<std::string> seen;
    // The two inner listeners are added while the event is being raised, so they hear the first
    // values only if the level sends those after OnLevelLoaded.
    level->OnLevelLoaded.Add(&seen, [this, &seen] {
        seen.push_back("loaded");
        level->OnProgressUpdated.Add(&seen, [&seen](LevelProgress p) {
            seen.push_back("progress " + std::to_string(static_cast<int>(p.CurrentValue)) + "/" +
                           std::to_string(static_cast<int>(p.maxValue())));
        });
        level->OnHitPointsUpdated.Add(&seen, [&seen](LevelProgress p) {
            seen.push_back("hp " + std::to_string(static_cast<int>(p.CurrentValue)) + "/" +
                           std::to_string(static_cast<int>(p.maxValue())));
        });
    });
    // Starts capturing before the step, as the funnel line is logged during the first frame.
    LogCapture log;
    world.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "progress 12/12", "hp 700/700"}));
    EXPECT_TRUE(log.Contains("Analytics - Funnel: StartLevel1", LogLevel::Info));
}

TEST_F(LevelTest, AHitPastZeroShowsANegativeBarAndLosesOnceAfterThreeSeconds) {
    // Set before Build so that the base starts with 30 hit points instead of 700; the hit of 50
    // then leaves -20.
    world.prefs().SetInt("DataValue BaseHP", 30);
    Build();
    LevelProgress last;
    level->OnHitPointsUpdated.Add(&last, [&last](LevelProgress p) { last = p; });
    int lost = 0;
    level->OnLevelLosing.Add(&lost, [&lost] { ++lost; });
    world.Step();

    parts->building->TryKillMe(50);
    EXPECT_EQ(last.CurrentValue, -20);
    EXPECT_LT(last.Progress(), 0);
    EXPECT_FALSE(parts->controls->activeSelf()) << "switched off at the moment of the loss";
    parts->building->TryKillMe(50);  // hits go on; the base falls only once

    world.StepSeconds(0.5f);
    EXPECT_EQ(parts->baseCamera->priority(), 200);  // above the follow camera
    // Half a second has already passed since the fall, so the wait itself should be about 2.5 s.
    const float t = world.StepUntil([&] { return lost > 0; }, 5);
    EXPECT_NEAR(0.5f + t, 3.0f, kFrame * 1.01f);
    // Longer than a whole loss sequence, so a second one started by the second hit would show up
    // in the count.
    world.StepSeconds(5);
    EXPECT_EQ(lost, 1);
}

TEST_F(LevelTest, AWinWithoutMoneyStillTakesFourSecondsThenPaysAndSavesTheReward) {
    Build({.waves = {1}, .reward = 100});
    int completed = 0;
    level->OnLevelCompleted.Add(&completed, [&completed] { ++completed; });
    world.Step();
    parts->SpawnWave(world, 1);

    parts->Kill(1);  // the last enemy of the last wave
    EXPECT_FALSE(parts->controls->activeSelf());
    // Time for the killed enemy's coin to appear; returning it to the pool instead of collecting
    // it keeps the money at 0.
    world.StepSeconds(1);
    // The player picks up the coin the enemy dropped: nothing lies in the level at the 2.5 s mark.
    for (Money* coin : world.scene().FindObjectsOfType<Money>()) coin->ReturnToPool();
    ASSERT_TRUE(world.scene().FindObjectsOfType<Money>().empty());
    // 1 + 2.9 = 3.9 s after the kill, just short of the end, so the reward must still be unpaid.
    world.StepSeconds(2.9f);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0) << "no reward before the end";
    const float t = world.StepUntil([&] { return completed > 0; }, 5);
    EXPECT_NEAR(3.9f + t, 4.0f, kFrame * 1.01f);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 100);
    // The default of -1 tells a value that was never saved from a saved 0.
    EXPECT_EQ(world.prefs().GetInt("DataValue Money", -1), 100);
}

TEST_F(LevelTest, OnlyPickupsLyingInTheLevelFlyToThePlayerAtAWin) {
    Build({.waves = {1}, .reward = 100, .moneyInPool = 4});
    world.Step();
    // Two pickups dropped in the level; the pool keeps the rest switched off.
    for (int i = 0; i < 2; ++i)
        parts->moneyPool->Take()->InitJump(5, {static_cast<float>(i) * 2, 0, 0}, &parts->moneyPool->transform());
    // Lets both jumps finish before the wave is spawned.
    world.StepSeconds(2);
    parts->SpawnWave(world, 1);
    int completed = 0;
    level->OnLevelCompleted.Add(&completed, [&completed] { ++completed; });
    parts->Kill(1);
    // Of the four pooled pickups three are in play by now, so the total is 100 + 10 + 5 = 115;
    // counting the idle one would give 120.
    world.StepUntil([&] { return completed > 0; }, 6);
    // The two dropped here and the killed enemy's own coin; the idle one in the pool stays.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 100 + 2 * 5 + 5);
}

TEST_F(LevelTest, AKillDuringTheLossStillRunsTheWinToItsEnd) {
    world.prefs().SetInt("DataValue BaseHP", 30);
    Build({.waves = {1}, .reward = 40});
    std::vector<std::string> ends;
    level->OnLevelLosing.Add(&ends, [&ends] { ends.push_back("lost"); });
    level->OnLevelCompleted.Add(&ends, [&ends] { ends.push_back("completed"); });
    world.Step();
    parts->SpawnWave(world, 1);
    // Exactly the 30 hit points the base has: reaching 0 is enough for the fall.
    parts->building->TryKillMe(30);
    world.StepSeconds(1);
    parts->Kill(1);
    // The loss ends 3 s after the fall and the win 4 s after the kill, at 5 s; this runs on to 7
    // s, past both.
    world.StepSeconds(6);
    EXPECT_EQ(ends, (std::vector<std::string>{"lost", "completed"}));
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 40 + 5) << "the reward and the enemy's coin";
}

TEST_F(LevelTest, ASwitchedOffLevelNoLongerHearsItsSpawnerAndBase) {
    Build({.waves = {3}});
    world.Step();
    parts->SpawnWave(world, 3);
    // Switched off only after the wave is out, so there are enemies to kill; a level that still
    // listened would show 2 and 600 below.
    level->SetEnabled(false);
    parts->Kill(1);
    parts->building->TryKillMe(100);
    EXPECT_EQ(level->levelProgress().CurrentValue, 3);
    EXPECT_EQ(level->baseHitPoints().CurrentValue, 700);
}

}  // namespace
}  // namespace sf::test
