// The cannon side of a level built from the shipped content: the deploy zones stand where the
// level file puts them, the bullet and bubble pools are made and handed to every cannon the
// machine makes; and, played end to end, a bought cannon is carried to a pad, deployed with the
// deploy button and shoots the first wave's enemies dead, a bullet pack handed to it loads it,
// and two level-1 cannons merge into one of level 2 with the bullets of both.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletCountBubble.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/cannons/CannonUpgrader.h"
#include "game/cannons/CannonView.h"
#include "game/carrying/Bin.h"
#include "game/carrying/BinTemplate.h"
#include "game/carrying/FollowingStack.h"
#include "game/common/Helper.h"
#include "game/content/ContentDatabase.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "game/machines/Machine.h"
#include "game/machines/PayZoneTemplate.h"
#include "game/player/Player.h"
#include "game/player/PlayerTemplate.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/ui/MyButton.h"
#include "game/upgrades/UpgradableParameters.h"
#include "support/TestWorld.h"
#include "tests/game/content/ContentCopy.h"

namespace sf {
namespace {

class CannonLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first level as an ordinary one: its tutorial would keep the pads and pay zones shut
        // and start the waves itself (its first wave takes one route only).
        nlohmann::json first = nlohmann::json::parse(content.Read("levels/01-first.json"));
        first.erase("tutorial");
        first["spawner"] = {{"waves", {"first-basic", "first-fast", "first-big"}}};  // along both routes
        content.Write("levels/01-first.json", first.dump(2));
        ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults());
        GameObject* root = world.scene().Instantiate(library.levels().levels.front());
        world.Step();
        level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        player = level->player();
        machine = Named<Machine>("CannonMachine");
        ASSERT_NE(machine, nullptr);
    }

    const LevelData& Data() const { return library.content().levels.front(); }
    const CannonSettings& FirstLevel() const { return *library.content().cannons.Find("cannon1"); }

    template <typename T> T* Named(const char* name) {
        GameObject* obj = world.scene().Find(name);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    MyButton* Button(const char* name) { return Named<MyButton>(name); }

    /// Pays for `count` cannons at the pay zone and takes them all from the machine's belt.
    void BuyAndTake(int count) {
        ResourceHandler::AddResource(ResourceType::Money, FirstLevel().Cost * count, false);
        ASSERT_TRUE(player->GoTo("CannonPayZone"));
        // Every cannon paid for has arrived at its output point.
        ASSERT_GT(world.StepUntil(
                      [&] {
                          return ResourceHandler::GetResourceCount(ResourceType::Money) == 0 &&
                                 !machine->IsProducing() && !machine->IsEmpty();
                      },
                      15),
                  0);
        player->GoTo(machine->transform().Find("OutputPoint0")->position());
        ASSERT_GT(world.StepUntil([&] { return player->Stack().Count() == count; }, 4), 0);
        world.StepSeconds(0.6f);  // the last one's 0.5 s jump onto the stack
    }

    /// Presses a button the way a finger does, once it is shown.
    void Press(const char* name) {
        MyButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_GE(world.StepUntil([&] { return button->IsInteractable(); }, 3), 0) << name << " never shows";
        button->ClickButton();
    }

    /// Stands on the pad and deploys the top carried cannon; it unfolds there.
    Cannon* DeployOn(const char* pad) {
        const int carried = player->Stack().Count();
        Cannon* cannon = Cannon::FromResource(player->Stack().Peek(carried - 1));
        EXPECT_TRUE(player->GoTo(pad));
        Press("DropButton");

        EXPECT_EQ(player->Stack().Count(), carried - 1);
        EXPECT_GT(world.StepUntil([&] { return cannon->IsDeployed(); }, 2), 0) << "the move and the 1 s unfold";
        return cannon;
    }

    TestWorld world;
    test::ContentCopy content;
    ContentLibrary library{content.dir()};
    Level* level = nullptr;
    Player* player = nullptr;
    Machine* machine = nullptr;
};

TEST_F(CannonLevelTest, ALevelBuiltFromContentHasItsDeployZonesAndItsPoolsWiredIntoTheCannonMachine) {
    Scene& scene = world.scene();
    ASSERT_FALSE(Data().deployZones.empty());
    for (size_t i = 0; i < Data().deployZones.size(); ++i) {
        const std::string name = "DeployZone" + std::to_string(i);
        SCOPED_TRACE(name);
        auto* zone = Named<CannonDeployZone>(name.c_str());
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->transform().IsChildOf(&level->transform()));
        EXPECT_NEAR(Vec3::Distance(zone->transform().position(), Data().deployZones[i].position), 0, 1e-4f);
    }
    EXPECT_EQ(scene.Find("DeployZone" + std::to_string(Data().deployZones.size())), nullptr);

    // Every bullet look has its kind in the pool, the level file's count of each made up front.
    auto* pool = Named<BulletPool>("BulletPool");
    ASSERT_NE(pool, nullptr);
    for (const auto& look : library.content().bulletLooks.entries())
        EXPECT_TRUE(pool->HasKind(look.value.Type)) << look.id;
    EXPECT_EQ(pool->gameObject().GetComponentsInChildren<Bullet>(true).size(),
              static_cast<size_t>(Data().bulletPool * library.content().bulletLooks.size()));

    // A cannon made by the machine fires from the level's pool, climbs the content's ladder and
    // has a bubble of its own on the level's screen canvas, hidden while it is boxed.
    ASSERT_TRUE(machine->TryProduce());
    Cannon* cannon = machine->gameObject().GetComponentInChildren<Cannon>();
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->Pool(), pool);
    EXPECT_EQ(cannon->Settings(), &FirstLevel());
    EXPECT_EQ(cannon->CurrentBulletsCount(), FirstLevel().BulletsCount);
    EXPECT_TRUE(cannon->gameObject().GetComponentInChildren<CannonUpgrader>()->CanBeUpgraded());
    world.Step();
    BulletCountBubble* bubble = nullptr;
    for (BulletCountBubble* b : scene.FindObjectsOfType<BulletCountBubble>())
        if (b->AttachedCannon() == cannon) bubble = b;
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_TRUE(bubble->transform().IsChildOf(&scene.Find("LevelCanvas")->transform()));
    for (const char* name : {"DropButton", "MergeButton", "PickUpButton"}) {
        ASSERT_NE(Button(name), nullptr) << name;
        EXPECT_FALSE(Button(name)->IsInteractable()) << name << ": nothing to do yet";
    }
}

TEST_F(CannonLevelTest, TheDeployButtonShowsOnceTheCharactersBodyTouchesThePadsRim) {
    BuyAndTake(1);
    const Vec3 pad = world.scene().Find("DeployZone0")->transform().position();
    const float rim = Data().deployZones[0].radius;
    MyButton* drop = Button("DropButton");
    ASSERT_NE(drop, nullptr);
    // Seen from the high camera, a character standing at the rim looks on the pad.
    struct Case {
        float fromRim;  // metres from the rim to the character's centre, outwards
        bool shown;
    };
    for (const Case c : {Case{0.6f, false}, Case{0.3f, true}, Case{-0.5f, true}}) {
        SCOPED_TRACE(c.fromRim);
        player->GoTo(pad + Vec3{0, 0, -8});
        world.StepSeconds(0.5f);
        player->GoTo(pad + Vec3{0, 0, -(rim + c.fromRim)});
        world.StepSeconds(0.5f);
        EXPECT_EQ(drop->IsInteractable(), c.shown);
    }
}

/// Notes that the character's courier volume touched a bin: what starts a hand-over there.
class BinContactProbe : public Component {
public:
    void OnTriggerEnter(Collider& self, Collider& other) override {
        if (IsCourierVolume(self) && other.GetComponent<Bin>()) touched = true;
    }
    void OnTriggerExit(Collider& self, Collider& other) override {
        if (IsCourierVolume(self) && other.GetComponent<Bin>()) touched = false;
    }
    static bool IsCourierVolume(Collider& c) {
        auto* sphere = dynamic_cast<SphereCollider*>(&c);
        return sphere && sphere->IsTrigger() && sphere->radius() == PlayerTemplate::kCollectRadius;
    }
    bool touched = false;
};

TEST_F(CannonLevelTest, EveryZoneReactsOnceTheCharactersBodyMeetsTheRimDrawnOnTheGround) {
    BuyAndTake(1);
    Cannon* cannon = DeployOn("DeployZone0");
    ASSERT_NE(cannon, nullptr);
    auto* probe = player->gameObject().AddComponent<BinContactProbe>();
    const float body = PlayerTemplate::kBodyRadius;
    struct Case {
        const char* zone;
        float rim;  // metres from the zone's centre to the rim drawn on the ground, along the approach
        Vec3 from;  // the way the character comes in from
        std::function<bool()> reacts;
    };
    MyButton* pickUp = Button("PickUpButton");
    ASSERT_NE(pickUp, nullptr);
    const Case cases[] = {
        {"CannonPayZone",
         PayZoneTemplate::kSize * 0.5f,
         {1, 0, 0},
         [&] { return Named<PlayerTriggerZone>("CannonPayZone")->IsOccupied(); }},
        {"DeployZone1", Data().deployZones[1].radius, {0, 0, -1}, [&] { return player->InDeployZone(); }},
        // A deployed cannon stands on its pad: the pad's rim is the one its zone answers to.
        {"DeployZone0", Data().deployZones[0].radius, {0, 0, -1}, [&] { return pickUp->IsInteractable(); }},
        {"Bin", BinTemplate::kRimRadius, {0, 0, -1}, [&] { return probe->touched; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const Vec3 centre = world.scene().Find(c.zone)->transform().position();
        player->GoTo(centre + c.from * 9);
        world.StepSeconds(0.3f);
        ASSERT_FALSE(c.reacts());
        // Walk in 2 cm at a time from well outside; the first place it reacts is its reach.
        float reach = -1;
        for (float d = c.rim + body + 1.2f; d > 0.5f; d -= 0.02f) {
            player->GoTo(centre + c.from * d);
            world.Step(2);
            if (c.reacts()) {
                reach = d;
                break;
            }
        }
        EXPECT_NEAR(reach, c.rim + body, 0.06f) << "rim " << c.rim << " + body " << body;
        player->GoTo(centre + c.from * 9);
        world.StepSeconds(0.3f);
    }
}

TEST_F(CannonLevelTest, ABoughtCannonCarriedToAPadAndDeployedShootsTheFirstWaveDead) {
    BuyAndTake(1);
    ASSERT_TRUE(Cannon::FromResource(player->Stack().Peek(0)));
    Cannon* cannon = DeployOn("DeployZone0");
    const Vec3 pad = world.scene().Find("DeployZone0")->transform().position();
    EXPECT_NEAR(std::hypot(cannon->transform().position().x - pad.x, cannon->transform().position().z - pad.z), 0, 0.3f)
        << "set down on the pad's centre";
    BulletCountBubble* bubble = nullptr;
    for (BulletCountBubble* b : world.scene().FindObjectsOfType<BulletCountBubble>())
        if (b->AttachedCannon() == cannon) bubble = b;
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsShown()) << "the count shows once the cannon stands";
    player->GoTo(Data().player.position);

    // Tap to play, lift the finger: the first wave walks down the routes past the pad.
    auto* spawner = level->GetComponentInChildren<EnemySpawner>();
    int kills = 0;
    spawner->OnEnemyKilled.Add(&kills, [&] { ++kills; });
    level->SetLevelStarted(true);
    world.FingerDown({540, 800});
    world.Step(3);
    world.FingerUp();
    ASSERT_GT(world.StepUntil([&] { return kills >= 2; }, 40), 0) << "no enemy died";

    // Nothing else hurts enemies: each kill took the hits a first-level cannon needs.
    const EnemyKindData& kind =
        *library.content().enemies.Find(library.content().waves.Find(Data().spawner.waves[0])->EnemySettings);
    const int hitsPerKill = (kind.HitPoints + FirstLevel().Damage - 1) / FirstLevel().Damage;
    const int fired = FirstLevel().BulletsCount - cannon->CurrentBulletsCount();
    EXPECT_GE(fired, kills * hitsPerKill);
    spawner->OnEnemyKilled.Remove(&kills);
}

TEST_F(CannonLevelTest, TwoFirstLevelCannonsMergeIntoOneOfTheSecondLevelWithTheBulletsOfBoth) {
    BuyAndTake(2);
    Cannon* deployed = DeployOn("DeployZone0");
    Cannon* carried = Cannon::FromResource(player->Stack().Peek(0));
    ASSERT_NE(carried, nullptr);
    // Standing at the deployed cannon with a cannon of its level: merge is offered.
    Press("MergeButton");
    const CannonSettings& second = *library.content().cannons.Find("cannon2");
    EXPECT_EQ(deployed->Settings(), &second);
    EXPECT_EQ(deployed->CurrentBulletsCount(), 2 * FirstLevel().BulletsCount);
    EXPECT_EQ(player->Stack().Count(), 0);

    world.StepSeconds(0.3f);  // the carried box flies in over 0.2 s
    CannonView* view = deployed->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name(), "Level2View");
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    EXPECT_FALSE(deployed->transform().Find("Level1View")->gameObject().activeSelf());
    EXPECT_TRUE(deployed->IsDeployed());
    EXPECT_NEAR(deployed->gameObject().GetComponentsInChildren<SphereCollider>(true).at(1)->radius(), second.Radius,
                1e-5f);

    const Ref<Cannon> gone(carried);
    world.StepSeconds(1.6f);
    EXPECT_FALSE(gone.IsValid()) << "the merged box is destroyed 1.5 s after it arrived";
    int shown = 0;
    for (BulletCountBubble* b : world.scene().FindObjectsOfType<BulletCountBubble>())
        if (b->AttachedCannon() == deployed) ++shown;
    EXPECT_EQ(shown, 1) << "the merged cannon's bubble went back to the pool";
}

TEST_F(CannonLevelTest, APackCarriedToADeployedCannonLoadsItsBulletsThroughTheCannonsZone) {
    BuyAndTake(1);
    Cannon* cannon = DeployOn("DeployZone0");
    auto* packs = Named<Machine>("BulletMachine");
    const BulletPackSettings& pack = *library.content().bulletPacks.Find("pack");
    ResourceHandler::AddResource(ResourceType::Money, pack.Cost, false);
    ASSERT_TRUE(player->GoTo("BulletPayZone"));
    ASSERT_GT(world.StepUntil([&] { return !packs->IsEmpty(); }, 8), 0);
    player->GoTo(packs->transform().Find("OutputPoint0")->position());
    ASSERT_GT(world.StepUntil([&] { return player->Stack().Count() == 1; }, 3), 0);
    world.StepSeconds(0.6f);

    // Beside the deployed cannon the pack is handed over and lands in it 0.7 s later.
    const Vec3 beside = cannon->transform().position() + Vec3{-1.6f, 0, 0};
    player->GoTo(beside);
    ASSERT_GT(world.StepUntil([&] { return player->Stack().Count() == 0; }, 3), 0) << "the cannon took no pack";
    ASSERT_GT(
        world.StepUntil([&] { return cannon->CurrentBulletsCount() == FirstLevel().BulletsCount + pack.Amount; }, 2),
        0);
}

// Seen from the follow camera's slant, the "MAX" tag and the "x3" count a metre apart in the world
// overlapped on the screen: the count moves up off the tag, and neither creeps frame to frame.
TEST_F(CannonLevelTest, AtAFullStackTheCountStandsClearOfTheMaxTagOnTheScreen) {
    world.scene().Build([&] { world.Create("MainCamera")->AddComponent<Camera>(); });  // the brain places it
    // Packs, as the bullet machine has a place on its belt for each one the stack holds.
    const int capacity = player->Parameters().Capacity();
    auto* packs = Named<Machine>("BulletMachine");
    ResourceHandler::AddResource(ResourceType::Money, library.content().bulletPacks.Find("pack")->Cost * capacity,
                                 false);
    ASSERT_TRUE(player->GoTo("BulletPayZone"));
    ASSERT_GT(world.StepUntil([&] { return ResourceHandler::GetResourceCount(ResourceType::Money) == 0; }, 15), 0);
    player->GoTo(packs->transform().Find("OutputPoint1")->position());
    ASSERT_GT(world.StepUntil([&] { return player->StackIsFull(); }, 20), 0);
    world.StepSeconds(0.6f);
    world.Step(3);
    Camera* camera = Helper::Camera();
    ASSERT_NE(camera, nullptr);
    // A world canvas's rectangle on the screen, as the bubble layout measures it.
    auto onScreen = [&](const char* holderName) {
        GameObject* found = world.scene().Find(holderName);
        Transform* holder = found ? &found->transform() : nullptr;
        EXPECT_NE(holder, nullptr) << holderName;
        if (!holder) return Rect{};
        EXPECT_TRUE(holder->gameObject().activeInHierarchy()) << holderName;
        const RectTransform& canvas = RectTransform::Of(holder->Find("Canvas")->gameObject());
        const Vec2 size = canvas.sizeDelta() * canvas.transform().localScale().x;
        const Vec3 half = camera->transform().right() * (0.5f * size.x) + camera->transform().up() * (0.5f * size.y);
        const Vec3 a = camera->WorldToScreenPoint(holder->position() - half);
        const Vec3 b = camera->WorldToScreenPoint(holder->position() + half);
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    };
    const Rect tag = onScreen("MaxBubble"), count = onScreen("StackCount");
    EXPECT_GE(count.y, tag.y + tag.height) << "the count stands above the tag, clear of it";
    const float countAt = count.y;
    world.Step(10);
    EXPECT_NEAR(onScreen("StackCount").y, countAt, 0.5f) << "no creep while standing";
    EXPECT_NEAR(onScreen("MaxBubble").y, tag.y, 0.5f);
}

}  // namespace
}  // namespace sf
