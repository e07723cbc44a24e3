// The level builder's producing side, on a small level file: machines, pay zones and the bin
// come out under their level-file names and wired to each other, the character carries its
// courier's tuning, and a character with money in the bullet pay zone buys a pack, takes it
// onto its stack at the machine and gets its price back at the bin.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/carrying/Bin.h"
#include "game/carrying/FollowingStack.h"
#include "game/content/ContentDatabase.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/EnemyAssets.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/machines/Machine.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradableParameters.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

Upgrade Line(float startValue, float step, int32_t maxLevel = 5) {
    Upgrade u;
    u.StartValue = startValue;
    u.UpgradeStep = step;
    u.MaxLevel = maxLevel;
    return u;
}

/// One building, one route, one wave; a bullet machine and a cannon machine each with its pay
/// zone, a bin, and a pay zone that names no machine of the level.
struct ProductionLevel {
    ProductionLevel() {
        EnemyKindData kind;
        kind.HitPoints = 40;
        kind.Damage = 10;
        kind.Speed = 3;
        kind.CountInPool = 2;
        content.enemies.Add("basic", kind);
        WaveData wave;
        wave.EnemySettings = "basic";
        wave.EnemiesCount = 2;
        wave.EnemiesCountForOneRoot = 2;
        content.waves.Add("w1", wave);
        BulletPackSettings pack;
        pack.id = "pack";
        pack.Cost = 10;
        content.bulletPacks.Add("pack", pack);
        CannonSettings cannon;
        cannon.id = "cannon1";
        cannon.Cost = 40;
        content.cannons.Add("cannon1", cannon);
        UpgradeSetData set;
        set.speed = Line(6, 0.6f);
        set.speedWithCargo = Line(5, 0.5f);
        set.capacity = Line(3, 1, 4);
        set.damage = Line(10, 5);
        set.fireSpeed = Line(1, 0.2f);
        content.upgrades.Add("player", set);
        CourierData courier;
        courier.upgrades = "player";
        courier.delayBeforeCollect = 0.3f;
        courier.delayBetweenInteractions = 0.15f;
        courier.delayBeforeReceive = 0.35f;
        courier.stack.itemSize = 0.55f;
        courier.stack.curve = {{0, 0.35f}, {1, 0.95f}};
        content.couriers.Add("player", courier);
        assets = std::make_unique<EnemyAssets>(content.enemies, content.waves);

        data.file = "levels/09-test.json";
        data.number = 9;
        data.name = "test";
        data.map = {40, 40};
        LevelData::Building keep;
        keep.name = "Keep";
        keep.position = {0, 0, -14};
        keep.slots = {{{0, 0, -11}}};
        data.buildings = {keep};
        data.routes = {{{{1, {0, 0, 18}, 0}, {3, {0, 0, -9}, 0}}}};
        data.spawner.waves = {"w1"};
        data.player.position = {0, 0, -5};

        LevelData::Machine bullets;
        bullets.name = "BulletMachine";
        bullets.kind = "bullets";
        bullets.item = "pack";
        bullets.position = {-8, 0, 4};
        bullets.outputPoints = {{-5, 0, 3}, {-5, 0, 4.2f}};
        LevelData::Machine cannons;
        cannons.name = "CannonMachine";
        cannons.kind = "cannons";
        cannons.item = "cannon1";
        cannons.position = {8, 0, 4};
        cannons.outputPoints = {{4, 0, 3.5f}};
        cannons.interactOnlyWithPlayer = true;
        data.machines = {bullets, cannons};
        LevelData::PayZone bulletZone;
        bulletZone.name = "BulletPayZone";
        bulletZone.machine = "BulletMachine";
        bulletZone.position = {-8, 0, 0};
        LevelData::PayZone cannonZone = bulletZone;
        cannonZone.name = "CannonPayZone";
        cannonZone.machine = "CannonMachine";
        cannonZone.position = {8, 0, 0};
        LevelData::PayZone stray = bulletZone;
        stray.name = "StrayPayZone";
        stray.machine = "NoSuchMachine";
        stray.position = {0, 0, 8};
        data.payZones = {bulletZone, cannonZone, stray};
        data.bin.exists = true;
        data.bin.position = {0, 0, 5};
    }

    Level* Build(TestWorld& world) {
        GameObject* root = world.scene().Instantiate(LevelBuilder::Make(data, *assets, content));
        world.Step();
        return root->GetComponent<Level>();
    }

    ContentDatabase content;
    std::unique_ptr<EnemyAssets> assets;
    LevelData data;
};

template <typename T> T* Named(Scene& scene, const char* name) {
    GameObject* obj = scene.Find(name);
    return obj ? obj->GetComponent<T>() : nullptr;
}

TEST(ProductionLevelTest, MachinesPayZonesAndTheBinComeOutNamedAndWiredToEachOther) {
    TestWorld world;
    ProductionLevel fixture;
    Level* level = fixture.Build(world);
    ASSERT_NE(level, nullptr);
    Scene& scene = world.scene();

    auto* bullets = Named<Machine>(scene, "BulletMachine");
    auto* cannons = Named<Machine>(scene, "CannonMachine");
    ASSERT_NE(bullets, nullptr);
    ASSERT_NE(cannons, nullptr);
    EXPECT_EQ(bullets->Settings(), fixture.content.bulletPacks.Find("pack"));
    EXPECT_EQ(cannons->Settings(), fixture.content.cannons.Find("cannon1"));
    // Each zone shows the price of the machine it names (10 and 40), so it pays for that one.
    ASSERT_NE(Named<MoneyReceiver>(scene, "BulletPayZone"), nullptr);
    ASSERT_NE(Named<MoneyReceiver>(scene, "CannonPayZone"), nullptr);
    EXPECT_EQ(Named<MoneyReceiverView>(scene, "BulletPayZone")->MaxCost(), 10);
    EXPECT_EQ(Named<MoneyReceiverView>(scene, "CannonPayZone")->MaxCost(), 40);
    EXPECT_EQ(scene.Find("StrayPayZone"), nullptr) << "a zone without its machine is left out";
    ASSERT_NE(Named<Bin>(scene, "Bin"), nullptr);
    for (const char* name : {"BulletMachine", "CannonMachine", "BulletPayZone", "CannonPayZone", "Bin"})
        EXPECT_TRUE(scene.Find(name)->transform().IsChildOf(&level->transform())) << name;

    // The character is the level's, tuned by its courier and upgrade set.
    Player* player = level->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Parameters().MaxCapacity(), 7) << "3 + 1 per level, 4 levels";
    EXPECT_EQ(player->Stack().MaxCapacity(), 7);
    EXPECT_NEAR(player->Stack().StackPoint(1).localPosition().y, 0.55f, 1e-5f);
}

TEST(ProductionLevelTest, ACharacterWithMoneyInTheBulletPayZoneBuysAPackTakesItAndSellsItToTheBin) {
    TestWorld world;
    ProductionLevel fixture;
    Level* level = fixture.Build(world);
    Scene& scene = world.scene();
    Player* player = level->player();
    auto* machine = Named<Machine>(scene, "BulletMachine");
    ResourceHandler::AddResource(ResourceType::Money, 15, false);

    // 0.5 s before the fill, 1 s of fill, 0.8 s of coins; then 1.65 s of the pack's route.
    ASSERT_TRUE(player->GoTo("BulletPayZone"));
    const float made = world.StepUntil([&] { return !machine->IsEmpty(); }, 6);
    EXPECT_NEAR(made, 0.5f + 1.0f + 0.8f + 1.65f, 0.1f);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 5) << "one pack paid; 5 buys no second";

    // A path names the child: the "PickupMarker" of this machine, not of the first machine built.
    ASSERT_FALSE(player->GoTo("BulletMachine/NoSuchChild"));
    ASSERT_FALSE(player->GoTo("NoSuchMachine/OutputPoint0"));
    ASSERT_TRUE(player->GoTo("BulletMachine/OutputPoint0"));
    const Vec3 output = scene.Find("BulletMachine")->transform().Find("OutputPoint0")->position();
    EXPECT_NEAR(player->transform().position().x, output.x, 1e-4f);
    EXPECT_NEAR(player->transform().position().z, output.z, 1e-4f);
    FollowingStack& stack = player->Stack();
    const float taken = world.StepUntil([&] { return stack.Count() == 1; }, 2);
    EXPECT_NEAR(taken, 0.3f, 0.05f) << "the courier's delay before collecting";
    EXPECT_TRUE(stack.Peek(0)->IsBulletPack());
    EXPECT_EQ(stack.Peek(0)->ResourceSettings(), fixture.content.bulletPacks.Find("pack"));
    EXPECT_EQ(player->GetComponent<Animator>()->GetLayerWeight(AnimatorSwitch::kCarryLayer), 1) << "carrying pose";
    EXPECT_TRUE(machine->IsEmpty());

    // At the bin the pack goes in and its price comes back through the level's money pool.
    world.StepSeconds(0.6f);
    player->GoTo(Named<Bin>(scene, "Bin")->transform().position() + Vec3{0, 0, -1.8f});  // the body over its 1.5 m ring
    EXPECT_GT(world.StepUntil([&] { return stack.Count() == 0; }, 2), 0);
    EXPECT_GT(world.StepUntil([&] { return ResourceHandler::GetResourceCount(ResourceType::Money) == 15; }, 4), 0);
    EXPECT_EQ(player->GetComponent<Animator>()->GetLayerWeight(AnimatorSwitch::kCarryLayer), 0);
}

}  // namespace
}  // namespace sf
