// The level builder on the shipped levels: every level comes out whole and wired, its routes
// reach every attack slot on the baked navigation mesh, the station sells the level's first
// assistant, a lifted finger sends the first wave down the routes onto the base, and the base's
// fall hands the view to the base camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/enemies/WayPoint.h"
#include "game/flow/ContentLibrary.h"
#include "game/input/TouchInput.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/player/Player.h"
#include "game/station/UpgradesPanel.h"
#include "game/ui/MyButton.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class LevelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults()); }

    /// Builds the level of that index and runs its first frame.
    Level* BuildLevel(int index) {
        GameObject* root = world.scene().Instantiate(library.levels().levels[static_cast<size_t>(index)]);
        world.Step();
        return root->GetComponent<Level>();
    }
    const LevelData& Data(int index) const { return library.content().levels[static_cast<size_t>(index)]; }
    /// Builds `data` (kept by the caller) with the library's content and runs its first frame.
    GameObject* BuildFrom(const LevelData& data) {
        GameObject* root =
            world.scene().Instantiate(LevelBuilder::Make(data, library.enemyAssets(), library.content()));
        world.Step();
        return root;
    }
    template <typename T> static T* Part(GameObject& root, const std::string& name) {
        for (T* part : root.GetComponentsInChildren<T>(true))
            if (part->gameObject().name() == name) return part;
        return nullptr;
    }

    TestWorld world;
    ContentLibrary library{STACKFORT_CONTENT_DIR};
};

TEST_F(LevelBuilderTest, EveryShippedLevelIsWholeWiredAndWalkableFromEveryRouteToEverySlot) {
    ASSERT_GE(library.levels().levels.size(), 2u);
    for (int i = 0; i < static_cast<int>(library.levels().levels.size()); ++i) {
        SCOPED_TRACE(Data(i).file);
        const LevelData& data = Data(i);
        Level* level = BuildLevel(i);
        ASSERT_NE(level, nullptr);
        GameObject& root = level->gameObject();

        int enemies = 0;
        for (const std::string& id : data.spawner.waves) enemies += library.content().waves.Find(id)->EnemiesCount;
        EXPECT_EQ(level->levelProgress().maxValue(), static_cast<float>(enemies)) << "the bar counts every wave";
        EXPECT_EQ(level->baseHitPoints().maxValue(), 700.0f) << "the base's starting hit points";
        EXPECT_EQ(level->levelWinReward(), data.levelWinReward);

        // Obstacles and buildings are solid; so is every machine's body, counted apart.
        int solids = 0;
        std::vector<int> machineSolids(data.machines.size(), 0);
        // Upgrade station: its kiosk is solid too, counted apart.
        int stationSolids = 0;
        const Transform* station = root.transform().Find("UpgradeStation");
        for (BoxCollider* box : root.GetComponentsInChildren<BoxCollider>()) {
            if (box->IsTrigger()) continue;
            if (station && box->transform().IsChildOf(station)) {
                ++stationSolids;
                continue;
            }
            int owner = -1;
            for (size_t m = 0; m < data.machines.size(); ++m) {
                const Transform* machine = root.transform().Find(data.machines[m].name);
                if (machine && box->transform().IsChildOf(machine)) owner = static_cast<int>(m);
            }
            if (owner < 0)
                ++solids;
            else
                ++machineSolids[static_cast<size_t>(owner)];
        }
        EXPECT_EQ(solids, static_cast<int>(data.obstacles.size() + data.buildings.size()));
        EXPECT_EQ(stationSolids, data.station.exists ? 1 : 0) << "the station's kiosk";
        for (int count : machineSolids) EXPECT_GE(count, 1) << "a machine's body is solid";

        ASSERT_NE(level->player(), nullptr);
        const Vec3 start = level->player()->transform().position();
        EXPECT_NEAR(start.x, data.player.position.x, 1e-4f);
        EXPECT_NEAR(start.z, data.player.position.z, 1e-4f);
        VirtualCamera* shown = world.scene().GetOrAddSystem<CameraBrain>().activeVirtualCamera();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->gameObject().name(), "FollowCamera");
        // It follows the focus that leans off the character towards the next threat.
        ASSERT_NE(shown->follow.Get(), nullptr);
        EXPECT_EQ(shown->follow.Get()->gameObject().name(), "CameraFocus");
        EXPECT_TRUE(TouchInput::Instance() && TouchInput::Instance()->transform().IsChildOf(&root.transform()))
            << "the level's joystick is the one the spawner listens to";

        // The mesh the enemies walk: routes reach the slots; obstacles and buildings are holes.
        const NavMesh* mesh = world.scene().GetOrAddSystem<NavMeshSystem>().navMesh();
        ASSERT_NE(mesh, nullptr);
        std::vector<Route*> routes = root.GetComponentsInChildren<Route>();
        ASSERT_EQ(routes.size(), data.routes.size());
        std::vector<TargetForEnemy*> slots = root.GetComponentsInChildren<TargetForEnemy>();
        ASSERT_FALSE(slots.empty());
        for (Route* route : routes)
            for (TargetForEnemy* slot : slots)
                EXPECT_GT(mesh->PathLength(route->GetWayPoint(0)->transform().position(), slot->FollowTarget()), 0)
                    << route->gameObject().name() << " to a slot at (" << slot->FollowTarget().x << ", "
                    << slot->FollowTarget().z << ")";
        // Detour snaps to the nearest polygon near the query, which may lie further off: the
        // point it finds must be outside the box.
        std::vector<std::pair<Vec3, Vec3>> boxes;  // ground centre, size
        for (const auto& o : data.obstacles) boxes.emplace_back(o.position, o.size);
        for (const auto& b : data.buildings) boxes.emplace_back(b.position, b.size);
        for (const auto& [centre, size] : boxes) {
            Vec3 hit;
            if (mesh->SamplePosition(centre, 0.25f, hit)) {
                EXPECT_GT(Vec3::Distance(hit, centre), 0.5f * std::min(size.x, size.z))
                    << "walkable inside the box at (" << centre.x << ", " << centre.z << ")";
            }
        }

        world.scene().Destroy(&root);
        world.Step();
    }
}

TEST_F(LevelBuilderTest, TheStationSellsTheLevelsFirstAssistantAndReadsMaxWithoutOne) {
    const LevelData& shipped = Data(1);
    ASSERT_TRUE(shipped.station.exists);
    ASSERT_EQ(shipped.assistants.size(), 1u);
    LevelData two = shipped;
    two.assistants.push_back(shipped.assistants.front());
    two.assistants[0].cost = 230;
    two.assistants[1].name = "SecondAssistant";
    two.assistants[1].cost = 370;
    two.assistants[1].position.x += 2;
    LevelData none = shipped;
    none.assistants.clear();

    struct Case {
        const LevelData* data;
        const char* label;  ///< the assistant row's price
        const char* hired;  ///< the assistant its button hires; null: none
    };
    for (const Case& c : {Case{&two, "230", "Assistant"}, Case{&none, "MAX", nullptr}}) {
        SCOPED_TRACE(c.label);
        GameObject* root = BuildFrom(*c.data);
        auto* panel = root->GetComponentInChildren<UpgradesPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(Part<Text>(*root, "AssistantCost"), nullptr);
        EXPECT_EQ(Part<Text>(*root, "AssistantCost")->text(), c.label);
        ResourceHandler::AddResource(ResourceType::Money, 1000, false);
        Part<MyButton>(*root, "AssistantButton")->ClickButton();
        for (AssistantUpgrade* assistant : root->GetComponentsInChildren<AssistantUpgrade>(true))
            EXPECT_EQ(assistant->IsUnlocked(), c.hired && assistant->gameObject().name() == c.hired)
                << assistant->gameObject().name();
        world.scene().Destroy(root);
        world.Step();
    }
}

TEST_F(LevelBuilderTest, ALiftedFingerSendsTheFirstWaveAlongTheRoutesOntoTheBase) {
    Level* level = BuildLevel(1);  // the first level's tutorial starts its waves itself
    ASSERT_NE(level, nullptr);
    PlayerBase* base = level->GetComponentInChildren<PlayerBase>();
    EnemySpawner* spawner = level->GetComponentInChildren<EnemySpawner>();
    level->SetLevelStarted(true);  // tap to play: before it no lift of the finger counts
    world.FingerDown({540, 800});
    world.Step(3);
    world.FingerUp();
    world.Step();

    // The countdown, then the walk of about 35 m at the basic kind's 3 m/s.
    const float took = world.StepUntil([&] { return base->HitPoints() < 700; }, 60);  // 700 at the start
    ASSERT_GT(took, 0) << "no enemy reached an attack slot";
    const float countdown = library.content().waves.Find(Data(1).spawner.waves[0])->CooldownBeforeWave;
    EXPECT_GT(took, countdown) << "nothing walks before the countdown ends";
    int atSlot = 0;
    for (Enemy* enemy : spawner->InWaveEnemies())
        if (enemy->Slot() && Vec3::Distance(enemy->transform().position(), enemy->Slot()->FollowTarget()) < 1.5f)
            ++atSlot;
    EXPECT_GE(atSlot, 1) << "the hit comes from an enemy standing at its slot";
}

TEST_F(LevelBuilderTest, TheBasesFallHandsTheViewToTheBaseCameraAndSwitchesTheJoystickOff) {
    Level* level = BuildLevel(0);
    ASSERT_NE(level, nullptr);
    TouchInput* joystick = TouchInput::Instance();
    ASSERT_NE(joystick, nullptr);
    level->GetComponentInChildren<BaseBuilding>()->TryKillMe(PlayerBase::kStartHitPoints);
    world.Step();
    EXPECT_FALSE(joystick->gameObject().activeInHierarchy());

    world.StepSeconds(0.55f);  // the fall waits 0.5 s before the base camera
    VirtualCamera* shown = world.scene().GetOrAddSystem<CameraBrain>().activeVirtualCamera();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().name(), "BaseCamera");
}

}  // namespace
}  // namespace sf
