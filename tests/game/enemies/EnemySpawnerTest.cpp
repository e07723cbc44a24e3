// Waves: groups route by route with their pauses, the countdown, slots as the cap on living
// enemies, and waves that end early.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/input/TouchInput.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace sf::test {
namespace {

constexpr float kFrame = TestWorld::kDt;

// Records every spawn (time and route) by watching the wave's list grow.
struct SpawnLog {
    struct Spawn {
        float time;
        int route;
        Enemy* enemy;
    };
    std::vector<Spawn> spawns;
    size_t seen = 0;
    void Watch(EnemyField& f, float t) {
        const auto& list = f.spawner->InWaveEnemies();
        for (size_t i = seen; i < list.size(); ++i)
            spawns.push_back({t, list[i]->TargetPoints()[0].x < 0 ? 0 : 1, list[i]});
        seen = list.size();
    }
};

TEST(EnemySpawnerTest, SendsGroupsRouteByRouteWithTheirPausesAfterTheCountdown) {
    EnemyField f;
    f.AddBuilding({0, 0, 10}, 6);
    f.AddBuilding({8, 0, 10}, 6);
    f.AddRoute({{-20, 0, -10}, {-10, 0, 0}});
    f.AddRoute({{20, 0, -10}, {10, 0, 0}});
    const EnemySettings& basic = f.AddKind(EnemyType::Basic, 50);
    f.AddWave(basic, 6, 2, 1.0f, 2.5f, 3.0f);
    Text* counter = nullptr;
    GameObject* counterCanvas = f.world.Create("Counter");
    f.scene.Build([&] { counter = counterCanvas->AddComponent<Text>(); });
    f.Finish();
    f.spawner->SetCounter(counter);
    f.spawner->SetCounterCanvas(counterCanvas);

    f.spawner->SpawnOneWave();
    SpawnLog log;
    std::vector<std::string> labels;
    for (int frame = 1; frame <= 60 * 20; ++frame) {
        f.world.Step();
        log.Watch(f, static_cast<float>(frame) * kFrame);
        if (counterCanvas->activeSelf() && (labels.empty() || labels.back() != counter->text()))
            labels.push_back(counter->text());
    }

    EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_FALSE(counterCanvas->activeSelf());
    ASSERT_EQ(log.spawns.size(), 6u);
    const int expectedRoutes[] = {0, 0, 1, 1, 0, 0};
    // After the 3 s countdown: one cooldown after each spawn, plus the group pause before the
    // first enemy of every group after the first.
    const float expectedGaps[] = {1.0f, 3.5f, 1.0f, 3.5f, 1.0f};
    EXPECT_NEAR(log.spawns[0].time, 3.0f, 2.5f * kFrame);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log.spawns[i].route, expectedRoutes[i]) << "spawn " << i;
        if (i > 0) {
            EXPECT_NEAR(log.spawns[i].time - log.spawns[i - 1].time, expectedGaps[i - 1], 1.5f * kFrame) << i;
        }
    }
}

TEST(EnemySpawnerTest, OnlyTheFirstLiftOfTheFingerStartsAWaveAndAGoneSpawnerHearsNoLift) {
    for (bool lifted : {true, false}) {
        SCOPED_TRACE(lifted ? "the finger lifts" : "the spawner goes before any lift");
        EnemyField f;
        TouchInput* input = nullptr;
        f.scene.Build([&] { input = f.world.Create("Input")->AddComponent<TouchInput>(); });
        f.AddBuilding({0, 0, 10}, 6);
        f.AddRoute({{-20, 0, -10}, {-10, 0, 0}});
        const EnemySettings& basic = f.AddKind(EnemyType::Basic, 50);
        f.AddWave(basic, 2, 2, 0.1f, 0, 0);
        f.Finish(/*tutorialSpawner=*/false);
        const int listeners = input->OnTouchEnded.Count();
        if (lifted) {
            input->OnTouchEnded.Raise();
            EXPECT_EQ(input->OnTouchEnded.Count(), listeners - 1) << "the first wave has started";
            input->OnTouchEnded.Raise();
            f.world.StepSeconds(1);
            EXPECT_EQ(f.spawner->InWaveEnemies().size(), 2u) << "one wave, not two";
        } else {
            f.scene.Destroy(&f.spawner->gameObject());
            f.world.Step();
            EXPECT_EQ(input->OnTouchEnded.Count(), listeners - 1);
            input->OnTouchEnded.Raise();  // reaches nobody that is gone
        }
    }
}

TEST(EnemySpawnerTest, AWaveAskedForBeforeTheLevelStartsRunsNothingUntilTheStartThenCountsDown) {
    EnemyField f;
    f.AddBuilding({0, 0, 10}, 6);
    f.AddRoute({{-20, 0, -10}, {-10, 0, 0}});
    f.AddWave(f.AddKind(EnemyType::Basic, 50), 2, 2, 1.0f, 2.5f, 3.0f);
    GameObject* counterCanvas = f.world.Create("Counter");
    f.Finish();
    f.spawner->SetCounterCanvas(counterCanvas);
    counterCanvas->SetActive(false);

    f.spawner->SetWaitsForLevelStart(true);
    f.spawner->SpawnOneWave();  // as a returning player's first level does at once
    EXPECT_TRUE(f.spawner->HasHeldWave());
    f.world.StepSeconds(60);
    EXPECT_TRUE(f.spawner->InWaveEnemies().empty()) << "no enemy before tap to play";
    EXPECT_FALSE(counterCanvas->activeSelf()) << "no countdown either";

    f.spawner->SetWaitsForLevelStart(false);  // tap to play
    EXPECT_FALSE(f.spawner->HasHeldWave());
    EXPECT_TRUE(counterCanvas->activeSelf()) << "the countdown starts at tap to play";
    const float first = f.world.StepUntil([&] { return !f.spawner->InWaveEnemies().empty(); }, 5);
    EXPECT_NEAR(first, 3.0f, 2 * kFrame) << "the first enemy after the 3 s countdown";
    f.world.StepSeconds(2);
    EXPECT_EQ(f.spawner->InWaveEnemies().size(), 2u) << "the wave started once";
}

TEST(EnemySpawnerTest, StallsWhileEverySlotIsTakenAndRefillsTheFreedSlotFirst) {
    EnemyField f;
    BaseBuilding* first = f.AddBuilding({0, 0, 10}, 2);
    BaseBuilding* second = f.AddBuilding({8, 0, 10}, 2);
    f.AddRoute({{-20, 0, -10}, {-10, 0, 0}});
    f.AddWave(f.AddKind(EnemyType::Basic, 50), 6, 6, 0.5f, 0, 0);
    f.Finish();
    f.spawner->SpawnOneWave();

    size_t most = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        f.world.Step();
        most = std::max(most, f.LiveEnemies().size());
    }
    ASSERT_EQ(f.spawner->InWaveEnemies().size(), 4u);
    EXPECT_EQ(most, 4u);
    const std::vector<TargetForEnemy*> order = {first->EnemyTargets()[0], first->EnemyTargets()[1],
                                                second->EnemyTargets()[0], second->EnemyTargets()[1]};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.spawner->InWaveEnemies()[i]->Slot(), order[i]) << "slot " << i;

    // The slot is free at the killing hit, long before the body is gone.
    Enemy* atFirstSecondSlot = f.spawner->InWaveEnemies()[1];
    EXPECT_TRUE(atFirstSecondSlot->TryKillMe(1000));
    EXPECT_FALSE(order[1]->IsOccupied());
    EXPECT_TRUE(atFirstSecondSlot->gameObject().activeSelf());

    f.world.StepSeconds(0.6f);
    ASSERT_EQ(f.spawner->InWaveEnemies().size(), 4u);
    EXPECT_EQ(f.spawner->InWaveEnemies().back()->Slot(), order[1]);
    EXPECT_TRUE(order[1]->IsOccupied());

    // The failed attempts did not count: freeing two more slots lets the last two come.
    f.spawner->InWaveEnemies()[0]->TryKillMe(1000);
    f.spawner->InWaveEnemies()[0]->TryKillMe(1000);
    f.world.StepSeconds(5);
    EXPECT_EQ(f.LiveEnemies().size(), 3u) << "six in the wave: three were killed, three stand";
    EXPECT_EQ(f.spawner->InWaveEnemies().size(), 3u);
}

TEST(EnemySpawnerTest, AWaveKilledBeforeItFinishedSpawningEndsAtOnce) {
    struct Case {
        const char* name;
        int waves;
        bool tutorial;
        int fastLater;  ///< enemies of the second kind standing 10 s later
    };
    // The old routine goes on with the new wave's kind and its own count (1 sent, so 2 more of
    // the new wave's 3); outside the tutorial the new wave's own routine also sends its 3 after
    // its 2 s countdown.
    for (Case c : {Case{"a middle wave", 2, false, 2 + 3}, Case{"a middle wave of the tutorial", 2, true, 2},
                   Case{"the last wave", 1, false, 0}}) {
        SCOPED_TRACE(c.name);
        EnemyField f;
        f.AddBuilding({0, 0, 10}, 8);
        f.AddRoute({{-20, 0, -10}, {-10, 0, 0}});
        f.AddWave(f.AddKind(EnemyType::Basic, 50), 5, 5, 1.0f, 0, 0);
        if (c.waves == 2) f.AddWave(f.AddKind(EnemyType::Fast, 70), 3, 3, 1.0f, 0, 2.0f);
        f.Finish();
        f.spawner->IsTutorialSpawner = c.tutorial;
        int eliminated = 0, allEnded = 0, killed = 0;
        f.spawner->OnOneWaveEliminated.Add(&eliminated, [&] { ++eliminated; });
        f.spawner->OnAllSpawnerWavesEnd.Add(&allEnded, [&] { ++allEnded; });
        f.spawner->OnEnemyKilled.Add(&killed, [&] { ++killed; });

        f.spawner->SpawnOneWave();
        f.world.Step();
        ASSERT_EQ(f.spawner->InWaveEnemies().size(), 1u);
        f.spawner->InWaveEnemies()[0]->TryKillMe(1000);
        EXPECT_EQ(killed, 1);
        EXPECT_EQ(eliminated, 1);
        EXPECT_EQ(f.spawner->WaveIndex(), 1);
        EXPECT_EQ(allEnded, c.waves == 1 ? 1 : 0);

        f.world.StepSeconds(10);
        if (c.waves == 1) {
            // The first wave's routine ends at its next step instead of sending the rest.
            EXPECT_TRUE(f.LiveEnemies().empty());
        } else {
            int fast = 0, basic = 0;
            for (Enemy* e : f.LiveEnemies()) (e->CurrentHitPoints() == 70 ? fast : basic) += 1;
            EXPECT_EQ(basic, 0);
            EXPECT_EQ(fast, c.fastLater);
        }
    }
}

TEST(EnemySpawnerTest, CountsTheEnemiesOfAllWaves) {
    EnemyField f;
    const EnemySettings& kind = f.AddKind(EnemyType::Basic, 10);
    for (int n : {10, 20, 5}) f.AddWave(kind, n, 2, 1, 1, 1);
    f.Finish();
    EXPECT_EQ(f.spawner->AllWavesEnemiesCount(), 35);
}

}  // namespace
}  // namespace sf::test
