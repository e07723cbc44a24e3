// A small level built by EnemySideBuilder is fought through from the first lift of the finger
// to the collected coins.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentDatabase.h"
#include "game/economy/Money.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/BuildingTemplates.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAssets.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/HpBarView.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/input/JoystickTemplate.h"
#include "game/level/EnemySideBuilder.h"
#include "game/player/Player.h"
#include "game/player/PlayerTemplate.h"
#include "game/services/Trace.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// A level of two buildings and two routes, one wave of four Basic enemies.
struct MiniLevel {
    // The numbers here set the timing that the test below relies on: four enemies in one wave, 0.5
    // s between enemies, 1 s between groups and 1 s before the wave.
    MiniLevel() {
        EnemyKindData kind;
        kind.Type = 0;
        kind.HitPoints = 40;
        kind.Damage = 25;
        kind.Cooldown = 0.8f;
        kind.Speed = 4;
        kind.CountInPool = 4;
        content.enemies.Add("basic", kind);
        WaveData wave;
        wave.EnemySettings = "basic";
        wave.EnemiesCount = 4;
        wave.EnemiesCountForOneRoot = 2;
        wave.CooldownBetweenEnemies = 0.5f;
        wave.CooldownBetweenGroups = 1;
        wave.CooldownBeforeWave = 1;
        content.waves.Add("w1", wave);
        // Made last because it is built from the two tables, so the kind and the wave must already
        // be in them.
        assets = std::make_unique<EnemyAssets>(content.enemies, content.waves);

        data.map = {30, 30};
        LevelData::Building a;
        a.name = "West";
        a.position = {-4, 0, 8};
        a.slots = {{{-4, 0, 5}}, {{-6, 0, 5}}};
        // East starts as a copy of West, so whatever is not overridden below stays equal; position
        // and slots are mirrored across x = 0.
        LevelData::Building b = a;
        b.name = "East";
        b.position = {4, 0, 8};
        b.slots = {{{4, 0, 5}}, {{6, 0, 5}}};
        data.buildings = {a, b};
        // Each route ends at z = 0, still short of the slots at z = 5, so the enemies must cover
        // the last stretch from the route's end to a slot.
        data.routes = {{{{1, {-12, 0, -12}, 0}, {3, {-5, 0, 0}, 0}}}, {{{1, {12, 0, -12}, 0}, {3, {5, 0, 0}, 0}}}};
        data.spawner.waves = {"w1"};
        data.player.position = {0, 0, -8};
    }
    // Declared before `assets`, which is built from its tables, so it is destroyed after them.
    ContentDatabase content;
    std::unique_ptr<EnemyAssets> assets;
    LevelData data;
};

TEST(EnemySideBuilderTest, ABuiltLevelIsFoughtFromTheFirstLiftOfTheFingerToTheCollectedCoins) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // trace.
    const auto tracePath =
        std::filesystem::temp_directory_path() / ("enemies-" + std::to_string(::getpid()) + ".jsonl");
    TestWorld world;
    MiniLevel mini;
    Scene& scene = world.scene();
    // The ground has the same 30 x 30 size as the map in MiniLevel, so the mesh covers all route
    // points and slots.
    scene.GetOrAddSystem<NavMeshSystem>().Bake({{0, 0, 0}, {30, 30}}, {});
    GameObject* ui = world.Create("UI");
    scene.Build([&] { ui->AddComponent<Canvas>(); });
    scene.Instantiate(JoystickTemplate::Make(&RectTransform::Of(*ui)), ui);
    EnemySide side;
    GameObject* level = world.Create("Level");
    scene.Build([&] {
        side = EnemySideBuilder::Build(*level, mini.data, *mini.assets,
                                       PlayerTemplate::Make(CourierData{}, UpgradeSetData{}));
    });
    // Opened before the first step so that events from the first frame on are counted at the end.
    ASSERT_TRUE(Trace::Open(tracePath.string()));
    world.Step();
    EXPECT_EQ(side.spawner->AllWavesEnemiesCount(), 4);

    // Touching starts nothing; lifting the finger starts the wave.
    world.FingerDown({540, 600});
    world.StepSeconds(1);
    // A full second of touching, as long as the wave's own cooldown, must leave the countdown off.
    EXPECT_FALSE(side.countdown->activeSelf());
    world.FingerUp();
    world.Step(2);
    EXPECT_TRUE(side.countdown->activeSelf());

    // They walk their routes to the slots and hit the base.
    const float hitAfter = world.StepUntil([&] { return side.base->HitPoints() < 700; }, 30);  // 700 at the start
    // The wait is capped at 30 s, and a result that is not above 0 means that no hit came in that
    // time.
    ASSERT_GT(hitAfter, 0);
    // The first hit comes from the earliest arrival; the extra time lets the later ones reach
    // their slots. At 25 damage every 0.8 s, four enemies take roughly 400 of the 700 hit points
    // in 3 s, so the base still stands.
    world.StepSeconds(3);
    EXPECT_EQ(side.spawner->InWaveEnemies().size(), 4u);
    for (Enemy* e : side.spawner->InWaveEnemies()) {
        EXPECT_LT(Vec3::Distance(e->transform().position(), e->Slot()->FollowTarget()), 1.3f) << "within reach";
    }

    // The developer's kill: four coins, each worth 5, collected by walking over them.
    EXPECT_EQ(Enemy::KillAllLiving(scene), 4);
    world.StepSeconds(1.5f);
    auto coins = scene.FindObjectsOfType<Money>();
    ASSERT_EQ(coins.size(), 4u);
    for (Money* coin : coins) {
        side.player->GoTo(coin->transform().position());
        world.StepSeconds(0.3f);
    }
    // Gives the last coin time to be counted before the total is read.
    world.StepSeconds(1.5f);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 20);
    // Closed before the file is read back, so that all its lines are written out.
    Trace::Close();

    std::map<std::string, int> counts;
    std::ifstream in(tracePath);
    // Each line is one JSON object with a string under "event"; an event that never occurred reads
    // as 0 in the checks below.
    for (std::string line; std::getline(in, line);) counts[nlohmann::json::parse(line)["event"].get<std::string>()]++;
    std::filesystem::remove(tracePath);
    EXPECT_EQ(counts["WaveStarted"], 1);
    EXPECT_EQ(counts["EnemySpawned"], 4);
    // A lower bound, since enemies go on hitting until they are killed and the exact number
    // depends on timing.
    EXPECT_GE(counts["BaseHit"], 4);
    EXPECT_EQ(counts["EnemyKilled"], 4);
    EXPECT_EQ(counts["WaveEliminated"], 1);
    EXPECT_EQ(counts["AllWavesEnded"], 1);
    EXPECT_EQ(counts["Money"], 4);
}

}  // namespace
}  // namespace sf
