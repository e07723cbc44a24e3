// A small level for assistant tests, built by the level builder as in the game: one building,
// one route, a bullet machine with two output points and its pay zone, and one assistant
// (hidden until hired) whose standing point is in front of the machine. Cannons are put down
// and unfolded by the test itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/assistants/Assistant.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonTemplates.h"
#include "game/carrying/FollowingStack.h"
#include "game/content/ContentDatabase.h"
#include "game/enemies/EnemyAssets.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/machines/Machine.h"
#include "support/TestWorld.h"

namespace sf::assistants_test {

inline Upgrade Line(float startValue) {
    Upgrade u;
    u.StartValue = startValue;
    u.UpgradeStep = 0;
    u.MaxLevel = 0;
    return u;
}

/// The state the assistant is in is of class S.
template <typename S> bool In(const Assistant& assistant) {
    return dynamic_cast<const S*>(assistant.CurrentState()) != nullptr;
}

struct AssistantLevel {
    static constexpr Vec3 kStart{-2, 0, -2};            ///< where the assistant waits to be hired
    static constexpr Vec3 kStandPoint{-4.4f, 0, 3.2f};  ///< 0.63 from the first output point
    static constexpr Vec3 kCannonPlace{8, 0, 4};

    /// `delayBeforeReceive`: seconds of the assistant's hand-over ring.
    explicit AssistantLevel(float delayBeforeReceive = 2.5f) {
        EnemyKindData kind;
        kind.CountInPool = 1;
        content.enemies.Add("basic", kind);
        WaveData wave;
        wave.EnemySettings = "basic";
        wave.EnemiesCount = 1;
        wave.EnemiesCountForOneRoot = 1;
        content.waves.Add("w1", wave);
        BulletPackSettings pack;
        pack.id = "pack";
        pack.Cost = 10;
        pack.Amount = 8;
        content.bulletPacks.Add("pack", pack);
        cannon.id = "cannon1";
        cannon.Cost = 40;
        cannon.Level = 1;

        UpgradeSetData player;
        player.speed = Line(6);
        player.speedWithCargo = Line(5);
        player.capacity = Line(3);
        player.damage = Line(10);
        player.fireSpeed = Line(1);
        content.upgrades.Add("player", player);
        UpgradeSetData helper = player;
        helper.speed = Line(4.5f);
        helper.capacity = Line(3);
        content.upgrades.Add("assistant", helper);
        CourierData courier;
        courier.upgrades = "player";
        content.couriers.Add("player", courier);
        CourierData assistantCourier;
        assistantCourier.upgrades = "assistant";
        assistantCourier.delayBeforeCollect = 0.3f;
        assistantCourier.delayBetweenInteractions = 0.2f;
        // 2.5 s by default: 3 s at a cannon hand over one pack and the rest rides back.
        assistantCourier.delayBeforeReceive = delayBeforeReceive;
        content.couriers.Add("assistant", assistantCourier);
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
        data.routes = {{{{1, {16, 0, 18}, 0}, {3, {0, 0, -11}, 0}}}};
        data.spawner.waves = {"w1"};
        data.spawner.isTutorialSpawner = true;  // no wave starts by itself
        data.player.position = {6, 0, -8};

        LevelData::Machine bullets;
        bullets.name = "BulletMachine";
        bullets.kind = "bullets";
        bullets.item = "pack";
        bullets.position = {-8, 0, 4};
        bullets.outputPoints = {{-5, 0, 3}, {-5, 0, 4.2f}};
        data.machines = {bullets};

        LevelData::Assistant assistant;
        assistant.name = "Assistant";
        assistant.position = kStart;
        assistant.cost = 200;
        assistant.machine = "BulletMachine";
        assistant.standPoint = kStandPoint;
        data.assistants = {assistant};
    }

    /// Builds the level and runs its first frame (where hiring switches the assistant).
    Level* Build(TestWorld& world) {
        root = world.scene().Instantiate(LevelBuilder::Make(data, *assets, content));
        world.Step();
        return root->GetComponent<Level>();
    }

    GameObject& AssistantObject(TestWorld& world) const {
        GameObject* obj = world.scene().Find(data.assistants.at(0).name);
        EXPECT_NE(obj, nullptr);
        return *obj;
    }
    Assistant& Helper(TestWorld& world) const { return *AssistantObject(world).GetComponent<Assistant>(); }
    AssistantUpgrade& Hiring(TestWorld& world) const {
        return *AssistantObject(world).GetComponent<AssistantUpgrade>();
    }
    Machine& BulletMachine(TestWorld& world) const {
        return *world.scene().Find("BulletMachine")->GetComponent<Machine>();
    }

    /// A cannon put down at `at` and unfolded there.
    Cannon* DeployCannon(TestWorld& world, Vec3 at) {
        GameObject* obj =
            world.scene().Instantiate(CannonTemplates::Make(&cannon, {&cannon}), at, Quat::Identity(), root);
        world.Step();
        auto* made = obj->GetComponent<Cannon>();
        made->UnpackCannon();
        EXPECT_GE(world.StepUntil([made] { return made->IsDeployed(); }, 3), 0);
        return made;
    }

    /// Packs in the scene, wherever they are.
    static int PackCount(TestWorld& world) {
        return static_cast<int>(world.scene().FindObjectsOfType<BulletPack>().size());
    }

    ContentDatabase content;
    CannonSettings cannon;
    std::unique_ptr<EnemyAssets> assets;
    LevelData data;
    GameObject* root = nullptr;
};

}  // namespace sf::assistants_test
