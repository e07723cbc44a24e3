// The template-based level manager with real levels: which template is created where, the
// order of its events, only the first end of a level counting, and the saved level progress
// (number, index, looping back to index 1, randomizing after the last level).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelHolder.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/flow/PrefabsContainer.h"
#include "game/saves/Statistics.h"
#include "support/TestWorld.h"
#include "tests/game/flow/LevelFixture.h"

namespace sf::test {
namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    /// A manager over `count` levels named L0, L1, ... under a holder at (5, 0, 7).
    PrefabBasedLevelManager& Make(int count, bool randomize = false) {
        for (int i = 0; i < count; ++i)
            container.levels.push_back(templates.Make("L" + std::to_string(i), {.waves = {1}}));
        holder = world.Create("LevelHolder")->AddComponent<PrefabBasedLevelHolder>();
        holder->transform().SetPosition({5, 0, 7});
        manager = world.Create("LevelManager")->AddComponent<PrefabBasedLevelManager>();
        manager->SetLevelParent(holder);
        manager->SetPrefabsContainer(&container);
        manager->SetLevelRandomizerAfterAllLevelsCompleted(randomize);
        manager->OnLevelLoaded.Add(&events, [this] { events.push_back("loaded"); });
        manager->OnLevelCompleted.Add(
            &events, [this] { events.push_back("completed at level " + std::to_string(Statistics::PlayerLevel())); });
        manager->OnLevelNotPassed.Add(&events, [this] { events.push_back("not passed"); });
        world.Step();  // the manager's Start
        return *manager;
    }
    std::string CurrentName() const {
        return manager->CurrentLevel() ? manager->CurrentLevel()->gameObject().name() : "none";
    }
    void Lose() {
        LevelParts(*manager->CurrentLevel()).building->TryKillMe(100000);
        world.StepSeconds(3.5f);
    }
    void Win() {
        LevelParts parts(*manager->CurrentLevel());
        parts.SpawnWave(world, 1);
        parts.Kill(1);
        world.StepSeconds(4.5f);
    }

    TestWorld world;
    LevelTemplates templates;
    PrefabsContainer container;
    PrefabBasedLevelHolder* holder = nullptr;
    PrefabBasedLevelManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(LevelManagerTest, LoadsTheSavedIndexUnderTheHolderAndAnnouncesItAfterTheLevelStarts) {
    Make(3);
    Statistics::SetCurrentLevelIndex(2);
    manager->LoadLevel();
    EXPECT_EQ(CurrentName(), "L2");
    EXPECT_TRUE(events.empty()) << "the level has not started yet";
    GameObject& root = manager->CurrentLevel()->gameObject();
    EXPECT_EQ(root.transform().parent(), &holder->transform());
    EXPECT_EQ(root.transform().position(), (Vec3{5, 0, 7}));
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

// The next level is built in the same frame and the same place as the one it replaces: the
// old one must be out of play at once, or its character (still standing on, say, a pay zone)
// meets the new level's triggers in this frame's physics and leaves them waiting for an exit.
TEST_F(LevelManagerTest, ReloadingSwitchesTheOldLevelOffAtOnceAndDestroysItAtTheEndOfTheFrame) {
    Make(2);
    manager->LoadLevel();
    world.Step();
    Ref<GameObject> old(&manager->CurrentLevel()->gameObject());
    manager->LoadLevel();
    ASSERT_TRUE(old.IsValid()) << "destroyed at the frame's safe point, not at once";
    EXPECT_FALSE(old->activeInHierarchy());
    EXPECT_TRUE(manager->CurrentLevel()->gameObject().activeInHierarchy());
    world.Step();
    EXPECT_FALSE(old.IsValid());
}

TEST_F(LevelManagerTest, TheIndexIsClampedToTheListAndDebugModeIgnoresIt) {
    struct Case {
        const char* name;
        int savedIndex;
        bool debug;
        const char* expected;
    };
    const Case cases[] = {
        {"past the list (levels were removed)", 9, false, "L2"},
        {"a damaged store", -4, false, "L0"},
        {"debug level", 1, true, "Debug"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(3);
        container.isDebug = c.debug;
        container.debugLevel = templates.Make("Debug", {});
        Statistics::SetCurrentLevelIndex(c.savedIndex);
        manager->LoadLevel();
        EXPECT_EQ(CurrentName(), c.expected);
        EXPECT_EQ(Statistics::CurrentLevelIndex(), c.savedIndex) << "clamping does not rewrite the saved index";
        container = {};
        world.scene().Destroy(&manager->gameObject());
        world.Step();
    }
}

TEST_F(LevelManagerTest, AWinAdvancesTheSavedProgressBeforeItsListenersRun) {
    Make(3);
    manager->LoadLevel();
    world.Step();
    Win();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "completed at level 2"}));
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
    EXPECT_EQ(CurrentName(), "L0") << "the finished level stays until the next load";

    GameObject* finished = &manager->CurrentLevel()->gameObject();
    Ref<GameObject> old(finished);
    manager->LoadLevel();
    EXPECT_EQ(CurrentName(), "L1");
    world.Step();
    EXPECT_FALSE(old.IsValid()) << "the previous level is destroyed by the next load";
}

TEST_F(LevelManagerTest, ALossKeepsTheProgressAndOnlyTheFirstEndCounts) {
    Make(3);
    manager->LoadLevel();
    world.Step();
    LevelParts parts(*manager->CurrentLevel());
    parts.SpawnWave(world, 1);
    parts.building->TryKillMe(100000);  // the base falls ...
    world.StepSeconds(1);
    parts.Kill(1);  // ... and the last enemy dies during the loss: the level's win runs too
    world.StepSeconds(6);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "not passed"}));
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
}

TEST_F(LevelManagerTest, ALevelReplacedBeforeItEndsNeverReachesTheManager) {
    Make(2);
    manager->LoadLevel();
    world.Step();
    LevelParts parts(*manager->CurrentLevel());
    parts.building->TryKillMe(100000);
    manager->LoadLevel();  // a restart during the loss sequence
    world.StepSeconds(5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded"}));
}

TEST_F(LevelManagerTest, AManagerDestroyedBeforeItsLevelLeavesNothingOnTheLevelThatReachesIt) {
    // The level sits under the holder, not under the manager, so it may outlive the manager:
    // whatever it raises afterwards must not call into the freed manager.
    for (bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "after the level announced itself" : "before the level's Start");
        container = {};
        events.clear();
        Make(1);
        manager->LoadLevel();
        Level* level = manager->CurrentLevel();
        GameObject& root = level->gameObject();
        const Ref<Level> alive(level);
        if (announced)
            world.Step();  // the level's Start: the manager now listens for its end
        else
            root.SetActive(false);  // its Start waits until it is switched on again
        world.scene().Destroy(&manager->gameObject());
        world.Step();
        ASSERT_TRUE(alive.IsValid());
        ASSERT_FALSE(level->OnLevelLoaded.HasSubscribers());
        ASSERT_FALSE(level->OnLevelCompleted.HasSubscribers());
        ASSERT_FALSE(level->OnLevelLosing.HasSubscribers());

        root.SetActive(true);
        world.Step();  // a level that had not started announces itself now
        LevelParts(*level).building->TryKillMe(100000);
        world.StepSeconds(3.5f);  // the loss sequence runs to its end
        EXPECT_EQ(events, announced ? std::vector<std::string>{"loaded"} : std::vector<std::string>{});
        world.scene().Destroy(&root);
        world.Step();
    }
}

TEST_F(LevelManagerTest, WinningTheLastLevelLoopsBackToIndexOne) {
    struct Case {
        int count;
        int index;
        bool allCompletedBefore;
        int next;
        bool allCompletedAfter;
    };
    const Case cases[] = {
        {5, 4, false, 1, true},   // the last of five: back to 1, never to the tutorial at 0
        {5, 2, false, 3, false},  // an ordinary step
        {5, 0, true, 1, true},    // after the first loop, without randomizing, it just goes on
        {1, 0, false, 1, true},   // one level: index 1, which the next load clamps to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " levels, index " + std::to_string(c.index));
        container = {};
        Make(c.count);
        Statistics::SetPlayerLevel(7);
        Statistics::SetCurrentLevelIndex(c.index);
        Statistics::SetAllLevelsCompleted(c.allCompletedBefore);
        manager->LoadLevel();
        manager->IncreaseLevelNumber();
        EXPECT_EQ(Statistics::PlayerLevel(), 8);
        EXPECT_EQ(Statistics::CurrentLevelIndex(), c.next);
        EXPECT_EQ(Statistics::AllLevelsCompleted(), c.allCompletedAfter);
        world.scene().Destroy(&manager->gameObject());
        world.Step();
    }
}

TEST_F(LevelManagerTest, WithRandomizingTheLevelsAfterTheLastNeverRepeatInARow) {
    Make(4, /*randomize=*/true);
    Statistics::SetCurrentLevelIndex(3);
    std::vector<int> order;
    for (int i = 0; i < 40; ++i) {
        manager->LoadLevel();
        manager->IncreaseLevelNumber();
        order.push_back(Statistics::CurrentLevelIndex());
    }
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    std::set<int> seen(order.begin(), order.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << "at " << i;
}

TEST_F(LevelManagerTest, ATemplateWithoutALevelIsReportedAndLeavesNoCurrentLevel) {
    Make(0);
    container.levels.push_back(LevelTemplates::Empty("Broken"));
    LogCapture log;
    manager->LoadLevel();
    EXPECT_TRUE(log.Contains("Не найден компонент Level на подгружаемой сцене.", LogLevel::Error));  // no Level
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    world.Step();
    EXPECT_EQ(world.scene().Find("Broken"), nullptr);
}

TEST(LevelManagerControllerTest, ProvidesTheTemplateBasedManagerWhateverTheType) {
    for (LevelManagerBaseType type : {LevelManagerBaseType::Prefabs, LevelManagerBaseType::Scenes}) {
        TestWorld world;
        LogCapture log;
        LevelManagerController* controller = nullptr;
        world.scene().Build([&] {
            controller = world.Create("LevelManagerController")->AddComponent<LevelManagerController>();
            controller->SetBaseType(type);
        });
        EXPECT_EQ(LevelManagerController::BaseType, type);
        auto* manager = controller->GetComponent<PrefabBasedLevelManager>();
        ASSERT_NE(manager, nullptr) << "added when missing";
        controller->Initialize();
        EXPECT_EQ(controller->Current(), manager);
        EXPECT_EQ(log.ErrorCount(), type == LevelManagerBaseType::Scenes ? 1 : 0);
    }
}

}  // namespace
}  // namespace sf::test
