// The character's template: it takes its tuning from its courier data and upgrade set and hands
// a pack to the bin under its timer ring (the lid flips open and shut, the price comes back as a
// pickup); its rig runs the legs on "Speed" and raises the arms on layer 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPackSettings.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonTemplates.h"
#include "game/cannons/ItemTemplates.h"
#include "game/carrying/Bin.h"
#include "game/carrying/BinLidRig.h"
#include "game/carrying/BinTemplate.h"
#include "game/carrying/FollowingStack.h"
#include "game/data/CourierData.h"
#include "game/data/UpgradeSetData.h"
#include "game/economy/CoinTemplate.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/machines/MachineTemplates.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/machines/PayZoneTemplate.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerRig.h"
#include "game/player/PlayerTemplate.h"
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

CourierData Courier() {
    CourierData c;
    c.upgrades = "player";
    c.delayBeforeCollect = 0.3f;
    c.delayBetweenInteractions = 0.15f;
    c.delayBeforeReceive = 0.4f;
    c.stack.itemSize = 0.55f;
    c.stack.rotationCoefficient = 0.8f;
    c.stack.jumpTime = 0.5f;
    c.stack.curve = {{0, 0.35f}, {1, 0.95f}};
    c.movement.rotationSpeed = 14;
    return c;
}

UpgradeSetData Upgrades() {
    UpgradeSetData u;
    u.speed = Line(6, 0.6f);
    u.speedWithCargo = Line(5, 0.5f);
    u.capacity = Line(3, 1, 5);
    u.damage = Line(10, 5);
    u.fireSpeed = Line(1, 0.2f);
    return u;
}

/// Degrees between a part's hanging direction (its local -y) and `direction`.
float AngleOfHang(const Transform& part, Vec3 direction) {
    const Vec3 hang = part.rotation() * Vec3{0, -1, 0};
    return std::acos(std::clamp(Vec3::Dot(hang.Normalized(), direction.Normalized()), -1.0f, 1.0f)) * kRad2Deg;
}

TEST(PlayerTemplateTest, TheCharacterIsTunedByItsCourierAndHandsAPackToTheBinUnderItsRing) {
    TestWorld world;
    BulletPackSettings pack;
    pack.Cost = 10;
    GameObject* level = world.Create("Level");
    Player* player = nullptr;
    Bin* bin = nullptr;
    world.scene().Build([&] {
        auto* pool = world.Create("MoneyPool", level)->AddComponent<MoneyPool>();
        pool->SetTemplate(CoinTemplate::Make());
        pool->SetAmountInPool(4);
        player = world.scene().Instantiate(PlayerTemplate::Make(Courier(), Upgrades()), level)->GetComponent<Player>();
        player->SetMoneyPool(pool);
        LevelData::Bin data;
        data.exists = true;
        data.position = {0, 0, 6};
        bin = world.scene().Instantiate(BinTemplate::Make(data), level)->GetComponent<Bin>();
        bin->SetMoneyPool(pool);
    });
    world.Step();

    GameObject& character = player->gameObject();
    EXPECT_EQ(character.GetComponent<Rigidbody>()->mass(), 1);
    EXPECT_LE(character.GetComponent<Rigidbody>()->drag(), 2) << "a little drag only";
    ASSERT_NE(character.GetComponent<PlayerMovement>(), nullptr);
    ASSERT_NE(character.GetComponent<AnimatorSwitch>(), nullptr);
    ASSERT_NE(character.GetComponent<PlayerRig>(), nullptr);
    const UpgradableParameters& parameters = player->Parameters();
    EXPECT_EQ(parameters.Speed(), 6);
    EXPECT_EQ(parameters.Capacity(), 3);
    EXPECT_EQ(parameters.MaxCapacity(), 8) << "3 + 1 per level, 5 levels";
    FollowingStack& stack = player->Stack();
    EXPECT_EQ(stack.MaxCapacity(), 8);
    EXPECT_NEAR(stack.StackPoint(2).localPosition().y, 1.1f, 1e-5f) << "two item sizes of 0.55";
    EXPECT_TRUE(stack.StackStartPoint().IsChildOf(&character.transform()));
    EXPECT_GT(stack.StackStartPoint().localPosition().y, 0.8f) << "on the raised hands, not at the feet";
    Transform* ringHolder = character.transform().Find("WaitCircle");
    ASSERT_NE(ringHolder, nullptr);
    EXPECT_FALSE(ringHolder->gameObject().activeSelf()) << "hidden until a hand-over";

    // One pack on the stack; standing at the bin the ring fills, then the pack flies in.
    GameObject* packObj = world.scene().Instantiate(ItemTemplates::BulletPack(), level);
    auto* item = packObj->GetComponent<BulletPack>();
    item->SetResourceSettings(&pack);
    item->SetPaidPrice(pack.Cost);  // bought at its price
    item->Init(&pack);
    stack.Add(item);
    world.StepSeconds(0.6f);
    ASSERT_EQ(stack.Count(), 1);
    player->GoTo(bin->transform().position() + Vec3{0, 0, -1.8f});  // the body over the 1.5 m ring
    Image* ring = ringHolder->Find("Canvas")->Find("Ring")->gameObject().GetComponent<Image>();
    ASSERT_GT(world.StepUntil([&] { return ringHolder->gameObject().activeSelf(); }, 0.2f), -0.5f);
    // The ring fills only once the character stands: the last steps of the walk keep it empty,
    // then it fills for the bin's stand-still time.
    EXPECT_LT(ring->fillAmount(), 0.05f);
    ASSERT_GT(world.StepUntil([&] { return ring->fillAmount() > 0.01f; }, 3), -0.5f);
    world.StepSeconds(Bin::kStandStillTime / 2);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.1f);
    const float handOver = world.StepUntil([&] { return stack.Count() == 0; }, 1);
    EXPECT_NEAR(handOver, Bin::kStandStillTime / 2, 0.05f);
    EXPECT_FALSE(ringHolder->gameObject().activeSelf());

    // The lid flips open for the throw and shuts when the pack has landed in the can.
    auto* lid = bin->GetComponent<BinLidRig>();
    world.StepSeconds(0.25f);
    EXPECT_EQ(lid->Openness(), 1);
    world.StepSeconds(0.8f);
    EXPECT_EQ(lid->Openness(), 0);
    EXPECT_FALSE(packObj->activeInHierarchy() && packObj->transform().localScale().x > 0.01f) << "thrown in";

    // The refund flies out to the front of the bin, where the character stands, and is picked up.
    EXPECT_GT(world.StepUntil([&] { return ResourceHandler::GetResourceCount(ResourceType::Money) == 10; }, 4), -0.5f);
}

TEST(PlayerTemplateTest, TheRigRunsTheLegsOnSpeedAndRaisesTheArmsOnTheCarryLayer) {
    TestWorld world;
    GameObject* obj = world.scene().Instantiate(PlayerTemplate::Make(Courier(), Upgrades()));
    world.Step();
    auto* movement = obj->GetComponent<PlayerMovement>();
    auto* animator = obj->GetComponent<Animator>();
    Transform* visual = obj->transform().Find("Visual");
    Transform* leftLeg = visual->Find("LeftLeg");
    Transform* rightLeg = visual->Find("RightLeg");
    Transform* leftArm = visual->Find("Body")->Find("LeftArm");
    const Vec3 forward = obj->transform().forward();

    world.StepSeconds(0.3f);
    EXPECT_LT(AngleOfHang(*leftLeg, {0, -1, 0}), 1) << "standing: legs straight";
    EXPECT_LT(AngleOfHang(*leftArm, {0, -1, 0}), 20) << "arms hang";

    // Running: "Speed" near 1 and the legs swing against each other.
    movement->TakeInputVector({0, 1});
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        world.Step();
        const float left = Vec3::Dot(leftLeg->rotation() * Vec3{0, -1, 0}, forward);
        const float right = Vec3::Dot(rightLeg->rotation() * Vec3{0, -1, 0}, forward);
        if (std::fabs(left) > 0.1f) {
            EXPECT_LT(left * right, 0) << "one forward, one back";
        }
        widest = std::max(widest, std::fabs(left));
    }
    EXPECT_GT(animator->GetFloat("Speed"), 0.9f);
    EXPECT_GT(widest, 0.45f) << "a stride of more than 25 degrees";

    // Carrying: the arms go forward under the stack within 0.2 s, and drop again.
    movement->SetZeroDirection();
    world.StepSeconds(0.5f);
    animator->SetLayerWeight(AnimatorSwitch::kCarryLayer, 1);
    world.StepSeconds(0.2f);
    EXPECT_LT(AngleOfHang(*leftArm, forward), 15) << "held out forward";
    animator->SetLayerWeight(AnimatorSwitch::kCarryLayer, 0);
    world.StepSeconds(0.2f);
    EXPECT_LT(AngleOfHang(*leftArm, {0, -1, 0}), 20);
    EXPECT_LT(AngleOfHang(*leftLeg, {0, -1, 0}), 1) << "stopped: legs straight again";
}

}  // namespace
}  // namespace sf
