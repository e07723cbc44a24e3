// The carrying side's templates: the character takes its tuning from its courier data and upgrade
// set and hands a pack to the bin under its timer ring (the lid flips open and shut, the price
// comes back as a pickup); its rig runs the legs on "Speed" and raises the arms on layer 1; the
// two items (the pack and the boxed cannon) stack without overlapping and differ in colour from
// above; each machine lays its item on its output point the way its view says, its marker
// showing while the item waits.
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
#include "game/carrying/Bin.h"
#include "game/carrying/BinLidRig.h"
#include "game/carrying/FollowingStack.h"
#include "game/content/CourierData.h"
#include "game/content/UpgradeSetData.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerRig.h"
#include "game/templates/BinTemplate.h"
#include "game/templates/CannonTemplates.h"
#include "game/templates/CoinTemplate.h"
#include "game/templates/ItemTemplates.h"
#include "game/templates/MachineTemplates.h"
#include "game/templates/PayZoneTemplate.h"
#include "game/templates/PlayerTemplate.h"
#include "game/upgrades/UpgradableParameters.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Builds an upgrade line whose value at a level is startValue + step * level. Line(3, 1, 5)
// therefore runs from 3 at level 0 to 8 at level 5.
Upgrade Line(float startValue, float step, int32_t maxLevel = 5) {
    Upgrade u;
    u.StartValue = startValue;
    u.UpgradeStep = step;
    u.MaxLevel = maxLevel;
    return u;
}

// Tuning with numbers that the tests measure again on the built character: the 0.4 s before a
// hand-over is the time the ring takes to fill, and the item size of 0.55 is the spacing of the
// stack's points. Changing either here means changing the expected values below.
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

// Each line has its own starting value, so a template that mixed two of them up would show: speed
// must read 6 and not 5, capacity 3.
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
    // Rounding can push the dot product of two unit vectors slightly past 1, for instance to
    // 1.0000001, and acos would then give NaN; the clamp keeps such a case at 0 degrees.
    return std::acos(std::clamp(Vec3::Dot(hang.Normalized(), direction.Normalized()), -1.0f, 1.0f)) * kRad2Deg;
}

// Follows one pack through the whole hand-over: onto the stack, through the ring's wait at the
// bin, under the lid, and back as money on the ground that the character picks up. Each stage
// starts from the time and position the one before it left, so the steps cannot be reordered.
TEST(CarryTemplatesTest, TheCharacterIsTunedByItsCourierAndHandsAPackToTheBinUnderItsRing) {
    TestWorld world;
    BulletPackSettings pack;
    pack.Cost = 10;
    GameObject* level = world.Create("Level");
    Player* player = nullptr;
    Bin* bin = nullptr;
    // Everything is created and linked in one build, so the character and the bin already have the
    // shared pool when the first step runs. The pool gets its coin template before its amount.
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
    // StackPoint counts from zero, so index 2 lies 2 * 0.55 = 1.1 above the stack's start.
    EXPECT_NEAR(stack.StackPoint(2).localPosition().y, 1.1f, 1e-5f) << "two item sizes of 0.55";
    EXPECT_TRUE(stack.StackStartPoint().IsChildOf(&character.transform()));
    EXPECT_GT(stack.StackStartPoint().localPosition().y, 0.8f) << "on the raised hands, not at the feet";
    Transform* ringHolder = character.transform().Find("WaitCircle");
    ASSERT_NE(ringHolder, nullptr);
    EXPECT_FALSE(ringHolder->gameObject().activeSelf()) << "hidden until a hand-over";

    // One pack on the stack; standing at the bin the ring fills for 0.4 s, then the pack flies in.
    GameObject* packObj = world.scene().Instantiate(ItemTemplates::BulletPack(), level);
    auto* item = packObj->GetComponent<BulletPack>();
    item->SetResourceSettings(&pack);
    item->SetPaidPrice(pack.Cost);  // bought at its price
    item->Init(&pack);
    stack.Add(item);
    // Longer than the courier's jump time of 0.5 s, so the pack has landed on the stack before the
    // character sets off.
    world.StepSeconds(0.6f);
    ASSERT_EQ(stack.Count(), 1);
    player->GoTo(bin->transform().position() + Vec3{0, 0, -2});
    Image* ring = ringHolder->Find("Canvas")->Find("Ring")->gameObject().GetComponent<Image>();
    // StepUntil gives the seconds it needed, or a negative number when the time ran out. Comparing
    // with -0.5 lets a 0 pass, for a ring that is already showing.
    ASSERT_GT(world.StepUntil([&] { return ringHolder->gameObject().activeSelf(); }, 0.2f), -0.5f);
    world.StepSeconds(0.2f);
    // 0.2 s of the 0.4 s wait have gone by, so the ring is half full and about 0.2 s must remain
    // until the pack leaves the stack.
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.1f);
    const float handOver = world.StepUntil([&] { return stack.Count() == 0; }, 1);
    EXPECT_NEAR(handOver, 0.2f, 0.05f);
    EXPECT_FALSE(ringHolder->gameObject().activeSelf());

    // The lid flips open for the throw and shuts when the pack has landed in the can.
    auto* lid = bin->GetComponent<BinLidRig>();
    world.StepSeconds(0.25f);
    EXPECT_EQ(lid->Openness(), 1);
    world.StepSeconds(0.8f);
    EXPECT_EQ(lid->Openness(), 0);
    // The pack may end either switched off or shrunk to nothing; what must not remain is an active
    // pack of visible size.
    EXPECT_FALSE(packObj->activeInHierarchy() && packObj->transform().localScale().x > 0.01f) << "thrown in";

    // The refund flies out to the front of the bin, where the character stands, and is picked up.
    EXPECT_GT(world.StepUntil([&] { return ResourceHandler::GetResourceCount(ResourceType::Money) == 10; }, 4), -0.5f);
}

// The poses are read from the parts' world rotations as angles between where a limb hangs and a
// direction, so the test depends on what is seen and not on how the rig turns its joints. It goes
// from standing to running to carrying, and each pose must also be undone.
TEST(CarryTemplatesTest, TheRigRunsTheLegsOnSpeedAndRaisesTheArmsOnTheCarryLayer) {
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
    // Keeps the largest swing seen over 40 frames, since a single frame may catch the legs as they
    // pass each other.
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        world.Step();
        // The dot product with the forward direction is the sine of the swing: 0 when the leg
        // hangs straight, positive in front, negative behind. The 0.45 asked for below is about 27
        // degrees.
        const float left = Vec3::Dot(leftLeg->rotation() * Vec3{0, -1, 0}, forward);
        const float right = Vec3::Dot(rightLeg->rotation() * Vec3{0, -1, 0}, forward);
        // Near the vertical both values are close to zero and their signs say little, so the legs
        // are compared only once the left one is clearly out.
        if (std::fabs(left) > 0.1f) {
            EXPECT_LT(left * right, 0) << "one forward, one back";
        }
        widest = std::max(widest, std::fabs(left));
    }
    EXPECT_GT(animator->GetFloat("Speed"), 0.9f);
    EXPECT_GT(widest, 0.45f) << "a stride of more than 25 degrees";

    // Carrying: the arms go forward under the stack within 0.2 s, and drop again.
    movement->SetZeroDirection();
    // Gives the legs time to come to rest before the arms are tested, since the last check wants
    // them straight.
    world.StepSeconds(0.5f);
    animator->SetLayerWeight(AnimatorSwitch::kCarryLayer, 1);
    world.StepSeconds(0.2f);
    EXPECT_LT(AngleOfHang(*leftArm, forward), 15) << "held out forward";
    animator->SetLayerWeight(AnimatorSwitch::kCarryLayer, 0);
    world.StepSeconds(0.2f);
    EXPECT_LT(AngleOfHang(*leftArm, {0, -1, 0}), 20);
    EXPECT_LT(AngleOfHang(*leftLeg, {0, -1, 0}), 1) << "stopped: legs straight again";
}

/// Mean colour of what a camera straight above sees: the highest face under each point of a
/// grid over the mesh's footprint (hidden faces inside the model do not count).
Color TopColor(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    const Bounds& box = mesh.bounds();
    Color sum{0, 0, 0, 0};
    int hits = 0;
    constexpr int kGrid = 24;
    for (int gx = 0; gx < kGrid; ++gx)
        for (int gz = 0; gz < kGrid; ++gz) {
            // Samples the middle of each grid cell, so no point lies on the footprint's outer
            // edge. With a box from 0 to 1, gx = 0 gives 0.5 / 24 = 0.021 and gx = 23 gives 0.979.
            const float x = box.min.x + (box.max.x - box.min.x) * (static_cast<float>(gx) + 0.5f) / kGrid;
            const float z = box.min.z + (box.max.z - box.min.z) * (static_cast<float>(gz) + 0.5f) / kGrid;
            // A height far below any model marks a point with nothing under it; such points are
            // told apart by the -1e8 test below and left out of the mean.
            float top = -1e9f;
            Color seen{};
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
                // Barycentric coordinates of (x, z) in the triangle's footprint.
                const float d = (b.position.z - c.position.z) * (a.position.x - c.position.x) +
                                (c.position.x - b.position.x) * (a.position.z - c.position.z);
                // d is twice the signed area of the triangle seen from above. Upright faces have
                // none, and skipping them avoids a division by zero.
                if (std::fabs(d) < 1e-9f) continue;
                // u is the weight of corner a and w that of b, leaving 1 - u - w for c. Dividing
                // by the signed d makes the weights the same for either winding, so downward faces
                // are tested as well and lose to a higher face by their height.
                const float u = ((b.position.z - c.position.z) * (x - c.position.x) +
                                 (c.position.x - b.position.x) * (z - c.position.z)) /
                                d;
                const float w = ((c.position.z - a.position.z) * (x - c.position.x) +
                                 (a.position.x - c.position.x) * (z - c.position.z)) /
                                d;
                // A negative weight, or a sum over 1 and so a negative weight for c, puts the
                // point outside the triangle.
                if (u < 0 || w < 0 || u + w > 1) continue;
                const float y = u * a.position.y + w * b.position.y + (1 - u - w) * c.position.y;
                if (y > top) {
                    top = y;
                    // The first corner's colour stands for the whole face, which is exact as long
                    // as the three corners of a face share one colour.
                    seen = a.color;
                }
            }
            if (top > -1e8f) {
                sum = {sum.r + seen.r, sum.g + seen.g, sum.b + seen.b, 0};
                ++hits;
            }
        }
    // A mesh that no sample hits gives black and not a division by zero.
    const float n = static_cast<float>(std::max(hits, 1));
    return {sum.r / n, sum.g / n, sum.b / n, 1};
}

/// A morphing mesh as it looks at full weight (the boxed cannon's box pose).
std::shared_ptr<Mesh> MorphedPose(const Mesh& mesh) {
    // Works on a copy, so the given mesh keeps its shape. Only the positions are replaced, and the
    // mesh must have one morph position for each vertex.
    std::vector<MeshVertex> vertices = mesh.vertices();
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].position = mesh.morphPositions()[i];
    return Mesh::Create(std::move(vertices), mesh.indices());
}

// Builds both items from their templates, then compares their meshes. A base not below 0 and a top
// not above 0.55 mean that an item placed 0.55 higher starts where the lower one has ended at the
// latest, in whichever order they are stacked.
TEST(CarryTemplatesTest, TheTwoItemsStackWithoutOverlappingAndDifferFromAbove) {
    TestWorld world;
    CannonSettings settings;
    GameObject* pack = world.scene().Instantiate(ItemTemplates::BulletPack());
    GameObject* cannon = world.scene().Instantiate(CannonTemplates::Make(&settings, {&settings}));
    ASSERT_NE(pack->GetComponent<BulletPack>(), nullptr);
    EXPECT_TRUE(pack->GetComponent<Resource>()->IsBulletPack());
    ASSERT_NE(cannon->GetComponent<Cannon>(), nullptr);
    EXPECT_EQ(cannon->GetComponent<Resource>()->AsCannon(), cannon->GetComponent<Cannon>());
    EXPECT_EQ(pack->name(), "BulletPack");
    EXPECT_EQ(cannon->name(), "Cannon");

    // The cannon is carried boxed: its box pose (every part at full morph weight, at scale 1).
    ASSERT_TRUE(CannonTemplates::ViewParts(1).front()->hasMorphTarget());
    const std::shared_ptr<Mesh> box = MorphedPose(*CannonTemplates::ViewParts(1).front());
    for (const auto& mesh : {ItemTemplates::BulletPackMesh(), box}) {
        EXPECT_GE(mesh->bounds().min.y, 0) << "stands on its base";
        EXPECT_LE(mesh->bounds().max.y, 0.55f) << "fits the stack's spacing of 0.55";
    }
    const Color a = TopColor(*ItemTemplates::BulletPackMesh()), b = TopColor(*box);
    // Straight distance between the two colours in red, green and blue: 0 for equal colours and
    // about 1.73 from black to white.
    const float distance = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    EXPECT_GT(distance, 0.25f) << "green crate and tan box: " << a.r << "," << a.g << "," << a.b << " vs " << b.r << ","
                               << b.g << "," << b.b;
}

// A machine turned by 30 degrees and away from the origin, so an output point wrongly taken in the
// machine's own frame would land somewhere else than the tests expect.
LevelData::Machine MachineData(const char* kind, std::vector<Vec3> outputs) {
    LevelData::Machine m;
    m.name = std::string(kind) + "Machine";
    m.kind = kind;
    m.position = {-8, 0, 4};
    m.rotation = 30;
    m.outputPoints = std::move(outputs);
    return m;
}

TEST(CarryTemplatesTest, TheBulletMachineThrowsAPackThroughItsHatchOntoItsFirstPointAndMarksIt) {
    TestWorld world;
    BulletPackSettings settings;
    settings.Cost = 10;
    GameObject* level = world.Create("Level");
    // With the level moved, the first output point (-5, 0, 2) must come out at (15, 0, 2) in the
    // world; a template that ignored the parent would miss it by 20.
    level->transform().SetPosition({20, 0, 0});  // points are in the level's frame
    GameObject* obj = nullptr;
    world.scene().Build([&] {
        obj = world.scene().Instantiate(
            MachineTemplates::Make(MachineData("bullets", {{-5, 0, 2}, {-5, 0, 3.5f}}), &settings), level);
    });
    world.Step();
    auto* machine = obj->GetComponent<Machine>();
    Transform* hatch = obj->transform().Find("Body")->Find("HatchMount")->Find("Hatch");
    Transform* marker = obj->transform().Find("PickupMarker")->Find("Visual");
    const Vec3 shut = hatch->localEulerAngles();
    EXPECT_EQ(marker->localScale().x, 0) << "nothing waits yet";

    ASSERT_TRUE(machine->TryProduce());
    world.StepSeconds(0.7f);
    EXPECT_NEAR(hatch->localEulerAngles().z, 0, 1) << "open";
    // The result has to be above 0, so the pack may not yet be ready when the hatch is found open:
    // it still has to travel to its point.
    ASSERT_GT(world.StepUntil([&] { return !machine->IsEmpty(); }, 2), 0);
    Resource* item = nullptr;
    Transform* point = obj->transform().Find("OutputPoint0");
    const Vec3 expected = level->transform().TransformPoint({-5, 0, 2});
    EXPECT_NEAR(Vec3::Distance(point->position(), expected), 0, 1e-4f);
    BulletPack* lying = point->gameObject().GetComponentInChildren<BulletPack>();
    ASSERT_NE(lying, nullptr) << "the pack is a child of its point";
    EXPECT_NEAR(Vec3::Distance(lying->transform().position(), expected), 0, 0.05f);
    world.StepSeconds(0.3f);
    // Compared as rotations because Euler numbers can differ for the same pose, such as 0 and 360
    // degrees.
    EXPECT_NEAR(Quat::Angle(hatch->localRotation(), Quat::Euler(shut)), 0, 1) << "shut again";
    EXPECT_NEAR(marker->localScale().x, 1, 1e-3f) << "the marker shows the waiting pack";

    ASSERT_TRUE(machine->TryGetResource(item, true));
    // Taking must hand over the very pack that lay on the point and not a new one; with the point
    // empty, the marker shrinks back to zero.
    EXPECT_EQ(item, lying);
    EXPECT_EQ(item->ResourceSettings(), &settings);
    world.StepSeconds(0.3f);
    EXPECT_EQ(marker->localScale().x, 0);
}

// The cannon first rides from the spawn point to the belt's end and is then thrown onto its output
// point. The test stops halfway along the ride, at its end and after the landing, and checks the
// belt's texture offset while it runs and once it has stopped.
TEST(CarryTemplatesTest, TheCannonMachineRunsItsBeltWhileACannonRidesToItsEndAndThenThrowsIt) {
    TestWorld world;
    CannonSettings settings;
    settings.Cost = 40;
    settings.Level = 1;
    GameObject* obj = nullptr;
    world.scene().Build([&] {
        obj = world.scene().Instantiate(
            MachineTemplates::Make(MachineData("cannons", {{-13, 0, 3}, {-13, 0, 5}}), &settings));
    });
    world.Step();
    auto* machine = obj->GetComponent<Machine>();
    Transform* mount = obj->transform().Find("ConveyorMount");
    auto* line = mount->Find("Line")->gameObject().GetComponent<MeshRenderer>();
    Transform* middle = mount->Find("MiddlePoint");
    const Vec3 target = obj->transform().Find("OutputPoint0")->position();
    // The belt leaves the body towards the output points and ends short of them.
    EXPECT_LT(Vec3::Distance(middle->position(), target), Vec3::Distance(obj->transform().position(), target));
    const Vec3 end = middle->position();
    // The belt's end is flattened to the ground first, so that its height does not count towards
    // the gap to the output point.
    EXPECT_GT(Vec3::Distance({end.x, 0, end.z}, target), 0.8f);

    ASSERT_TRUE(machine->TryProduce());
    Transform* spawn = mount->Find("SpawnPoint");
    // The newest child of the spawn point is the cannon just produced. The reference is kept
    // because the same object is followed through the ride and the throw.
    Transform& cannon = spawn->GetChild(spawn->childCount() - 1)->gameObject().transform();
    world.StepSeconds(0.75f);
    EXPECT_LT(line->material()->mainTextureOffset().x, -0.1f) << "the belt runs";
    const float ride = Vec3::Distance(spawn->position(), middle->position());
    // The ride lasts 1.5 s at a steady pace, so after 0.75 s half of the distance is still to go.
    EXPECT_NEAR(Vec3::Distance(cannon.position(), middle->position()), ride * 0.5f, 0.1f) << "half way at half time";
    world.StepSeconds(0.75f);
    EXPECT_NEAR(Vec3::Distance(cannon.position(), middle->position()), 0, 0.05f);
    ASSERT_GT(world.StepUntil([&] { return !machine->IsEmpty(); }, 1.5f), 0);
    EXPECT_NEAR(Vec3::Distance(cannon.position(), target), 0, 0.05f);
    // The offset must be back at exactly 0 and not merely have stopped changing.
    EXPECT_EQ(line->material()->mainTextureOffset().x, 0) << "stopped with nothing on its way";
}

// The data set here holds no price; the 40 comes from the settings of the machine linked by
// SetMachine. The link is made inside the build, so it is in place when the first step runs.
// Nothing has been paid yet, so the gauge is empty.
TEST(CarryTemplatesTest, APayZoneShowsItsMachinesPriceAndAnEmptyGauge) {
    TestWorld world;
    CannonSettings settings;
    settings.Cost = 40;
    GameObject* zone = nullptr;
    world.scene().Build([&] {
        GameObject* machineObj =
            world.scene().Instantiate(MachineTemplates::Make(MachineData("cannons", {{-5, 0, 4}}), &settings));
        LevelData::PayZone data;
        data.name = "CannonPayZone";
        data.machine = "CannonsMachine";
        data.position = {-8, 0, -1};
        zone = world.scene().Instantiate(PayZoneTemplate::Make(data, GameIcon::Cannon));
        zone->GetComponent<MoneyReceiver>()->SetMachine(machineObj->GetComponent<Machine>());
    });
    world.Step();
    EXPECT_EQ(zone->GetComponent<MoneyReceiverView>()->MaxCost(), 40);
    ASSERT_NE(PayZoneTemplate::Price(*zone), nullptr);
    EXPECT_EQ(PayZoneTemplate::Price(*zone)->text(), "40");
    ASSERT_NE(PayZoneTemplate::Gauge(*zone), nullptr);
    EXPECT_EQ(PayZoneTemplate::Gauge(*zone)->fillAmount(), 0);
}

}  // namespace
}  // namespace sf
