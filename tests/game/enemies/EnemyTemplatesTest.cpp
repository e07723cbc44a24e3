// The enemies' templates: four distinct enemy kinds that flash and fall as a whole, and
// buildings whose slots stand where the level file says.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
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

std::vector<MeshRenderer*> Renderers(GameObject& obj) { return obj.GetComponentsInChildren<MeshRenderer>(true); }

TEST(EnemyTemplatesTest, TheFourEnemyKindsLookDifferentAndFlashAndFallAsAWhole) {
    TestWorld world;
    std::map<EnemyType, std::set<uint64_t>> shapes;
    std::map<EnemyType, float> heights;
    for (EnemyType type : {EnemyType::Basic, EnemyType::Big, EnemyType::Fast, EnemyType::Boss}) {
        SCOPED_TRACE(EnemyTypeName(type).data());
        GameObject* obj = world.scene().Instantiate(EnemyTemplates::Make(type, 1, Color::Hex(0x9b5de5)));
        Enemy* enemy = obj->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(enemy->Agent(), nullptr);
        ASSERT_NE(enemy->AnimatorComponent(), nullptr);
        float top = 0;
        for (MeshRenderer* r : Renderers(*obj)) {
            shapes[type].insert(r->mesh()->id());
            Vec3 p = r->transform().position();
            top = std::max(top, p.y + r->mesh()->bounds().max.y);
        }
        heights[type] = top;

        enemy->Init(100, 10, 1, 3);
        enemy->Refresh({{0, 0, 0}}, nullptr, nullptr, nullptr);
        world.Step();
        enemy->TryKillMe(30);
        world.StepSeconds(0.072f);  // inside the first 0.08 s half of the hit flash
        // One material for the whole body: every part glows.
        for (MeshRenderer* r : Renderers(*obj)) EXPECT_NE(r->sharedMaterial()->emissionColor(), Color::Black());
        enemy->TryKillMe(100);
        world.StepSeconds(1);
        EXPECT_TRUE(enemy->AnimatorComponent()->IsInState("Dead"));
        Transform* body = obj->transform().Find("Visual")->Find("Body");
        EXPECT_LT(std::fabs(body->up().y), 0.1f) << "fallen over";
        world.StepSeconds(4);  // 2.8 s lying, then 1.8 s sinking
        EXPECT_NEAR(obj->transform().position().y, -1.5f, 1e-3) << "sunk to height -1.5 m";
    }
    // No two kinds are built from the same set of parts, and the boss towers over the rest.
    for (auto& [a, sa] : shapes) {
        for (auto& [b, sb] : shapes) {
            if (a != b) {
                EXPECT_NE(sa, sb);
            }
        }
    }
    EXPECT_GT(heights[EnemyType::Boss], heights[EnemyType::Big]);
    EXPECT_GT(heights[EnemyType::Big], heights[EnemyType::Basic] * 0.9f);
}

/// The highest point any part of the figure reaches, metres above its feet (part origins with
/// their meshes' tops turned as the part is).
float FigureTop(GameObject& obj) {
    float top = -1e9f;
    const float feet = obj.transform().position().y;
    for (MeshRenderer* r : Renderers(obj)) {
        if (!r->enabled() || !r->gameObject().activeInHierarchy()) continue;
        const Bounds b = r->mesh()->bounds();
        for (float x : {b.min.x, b.max.x})
            for (float y : {b.min.y, b.max.y})
                for (float z : {b.min.z, b.max.z})
                    top = std::max(top, r->transform().TransformPoint({x, y, z}).y - feet);
    }
    return top;
}

// The camera looks down on the enemies from high up: one lying on its back would show it the same
// face as one standing. Each falls on its face, so the camera sees its back, and lies flattened.
TEST(EnemyTemplatesTest, AKilledEnemyOfEachKindToppleFlatWithItsHeadAndStaysDownUntilItHasSunk) {
    TestWorld world;
    for (EnemyType type : {EnemyType::Basic, EnemyType::Big, EnemyType::Fast, EnemyType::Boss}) {
        SCOPED_TRACE(EnemyTypeName(type).data());
        GameObject* obj = world.scene().Instantiate(EnemyTemplates::Make(type, 1, Color::Hex(0x9b5de5)));
        Enemy* enemy = obj->GetComponent<Enemy>();
        enemy->Init(100, 10, 1, 3);
        enemy->Refresh({{0, 0, 0}}, nullptr, nullptr, nullptr);
        world.Step();
        const float standing = FigureTop(*obj);
        Transform* visual = obj->transform().Find("Visual");
        ASSERT_NE(visual, nullptr);
        enemy->TryKillMe(1000);
        // Sampled every frame until it starts to sink: the tilt of the whole figure from upright.
        float tilt = 0, fallenAt = -1, lowestTop = standing, lyingTop = 0, face = 1, head = 0;
        const int frames = static_cast<int>(Enemy::kRemoveBodyDelay / TestWorld::kDt);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            tilt = std::acos(std::clamp(visual->up().y, -1.0f, 1.0f)) * kRad2Deg;
            if (fallenAt < 0 && tilt > 80) fallenAt = static_cast<float>(i) * TestWorld::kDt;
            if (fallenAt >= 0) {
                EXPECT_GT(tilt, 80) << "got up again at frame " << i;
                lowestTop = std::min(lowestTop, FigureTop(*obj));
            }
            // The last frame before it sinks: how it lies.
            lyingTop = FigureTop(*obj);
            face = visual->forward().y;
            head =
                Vec3::Dot(visual->Find("Body")->position() - obj->transform().position(), obj->transform().forward());
        }
        EXPECT_LT(face, -0.7f) << "lies on its back, its face to the camera";
        EXPECT_LT(head, 0) << "fell forwards, into what it faced (a building it was hitting)";
        // Flattened as it lands: unsquashed, the fast one and the boss lie near 0.4 of their height.
        EXPECT_LT(lyingTop, standing * 0.3f) << "standing " << standing;
        EXPECT_GE(fallenAt, 0) << "never toppled; last tilt " << tilt;
        EXPECT_LT(fallenAt, 1.0f) << "down well before it sinks";
        // Lying, no part (head, horns, crown) stands up: it is lower than half its height.
        EXPECT_LT(lowestTop, standing * 0.5f) << "standing " << standing;
        world.StepSeconds(Enemy::kSinkTime + 0.2f);
        EXPECT_GT(std::acos(std::clamp(visual->up().y, -1.0f, 1.0f)) * kRad2Deg, 80) << "sinks lying down";
    }
}

// Walking on from one waypoint to the next asks for the run while the enemy already runs; that
// request must not outlive the walk and pull an enemy at its slot, or a dead one, back to the run.
TEST(EnemyTemplatesTest, AnEnemyThatWalkedAttacksAtItsSlotAndWhenKilledThereLiesDown) {
    const int attack = Animator::StringToHash("Attack");
    const int dead = Animator::StringToHash("Dead");
    TestWorld world;
    GameObject* obj = world.scene().Instantiate(EnemyTemplates::Make(EnemyType::Boss, 1, Color::Hex(0x2c3e50)));
    Enemy* enemy = obj->GetComponent<Enemy>();
    auto* animator = obj->GetComponent<Animator>();
    enemy->Init(100, 10, 1, 3);
    // Points closer than the reach: it walks from one to the next and stands at the last.
    enemy->Refresh({{0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}, {0.9f, 0, 0}}, nullptr, nullptr, nullptr);
    world.StepSeconds(0.5f);
    for (int i = 0; i < 60; ++i) {
        world.Step();
        ASSERT_EQ(animator->currentStateId(0), attack) << "at its slot, frame " << i;
    }
    enemy->TryKillMe(1000);
    Transform* visual = obj->transform().Find("Visual");
    for (int i = 0; i < 90; ++i) {
        world.Step();
        ASSERT_EQ(animator->currentStateId(0), dead) << "after the kill, frame " << i;
    }
    EXPECT_GT(std::acos(std::clamp(visual->up().y, -1.0f, 1.0f)) * kRad2Deg, 80);
}

TEST(EnemyTemplatesTest, ABuildingsSlotsStandWhereTheLevelFileSaysAndItsThreeLooksDiffer) {
    TestWorld world;
    LevelData::Building data;
    data.name = "Keep";
    data.position = {6, 0, 4};
    data.rotation = 90;
    data.slots = {{{6, 0, 0}}, {{9, 0, 4}}};
    GameObject* parent = world.Create("Level");
    parent->transform().SetPosition({100, 0, 0});  // the level itself may sit anywhere
    BaseBuilding* building =
        world.scene().Instantiate(BuildingTemplates::Make(data), parent)->GetComponent<BaseBuilding>();
    ASSERT_EQ(building->EnemyTargets().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Vec3 p = building->EnemyTargets()[i]->FollowTarget() - Vec3{100, 0, 0};
        EXPECT_NEAR(Vec3::Distance(p, data.slots[i].position), 0, 1e-4) << i;
    }
    EXPECT_EQ(building->hitPoints(), 300);
    std::set<uint64_t> looks;
    for (auto look :
         {BuildingTemplates::Look::Intact, BuildingTemplates::Look::Damaged, BuildingTemplates::Look::Destroyed})
        looks.insert(BuildingTemplates::MakeLook(look, data.size, data.color)->id());
    EXPECT_EQ(looks.size(), 3u);
}

}  // namespace
}  // namespace sf
