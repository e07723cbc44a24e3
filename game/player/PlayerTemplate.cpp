#include "game/player/PlayerTemplate.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/cannons/BubbleTemplates.h"
#include "game/cannons/MaxBubbleView.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/StackCountView.h"
#include "game/common/FaceCamera.h"
#include "game/common/GameLayers.h"
#include "game/common/TemplateParts.h"
#include "game/data/CourierData.h"
#include "game/data/UpgradeSetData.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/DamageUpgradeView.h"
#include "game/player/DropPointToZone.h"
#include "game/player/GunView.h"
#include "game/player/Player.h"
#include "game/player/PlayerGun.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WorkerBody.h"
#include "game/ui/UiTemplateKit.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {
namespace {

constexpr Color kOveralls = Color::Hex(0x2f6fdb);
constexpr Color kOverallsDark = Color::Hex(0x1e4a9c);
constexpr Color kSleeve = Color::Hex(0xf77f00);
constexpr Color kSkin = Color::Hex(0xf1c27d);
constexpr Color kHelmet = Color::Hex(0xffd000);
constexpr Color kHelmetDark = Color::Hex(0xe0a800);
constexpr Color kBoot = Color::Hex(0x4a2f1b);
constexpr Color kBelt = Color::Hex(0x6b4226);
constexpr Color kEye = Color(0.1f, 0.1f, 0.12f);
constexpr Color kGunScope = Color::Hex(0x1b1b1b);              ///< the green gun's scope
constexpr Color kGunTip = Color::Hex(0xfff3b0);                ///< the gold gun's glowing tip
constexpr Color kRingBack = Color(0.08f, 0.1f, 0.12f, 0.55f);  ///< the hand-over timer ring's disc
constexpr Color kRingTrack = Color(1, 1, 1, 0.3f);             ///< the ring's empty track
constexpr Color kRingFill = Color::Hex(0x7cf07c);              ///< the ring as it fills

constexpr float kShoulderX = 0.47f;  // metres from the middle
constexpr float kLegX = 0.17f;
constexpr float kStackHeight = 1.2f;  // metres, the bottom item rests on the raised hands
constexpr float kStackForward = 0.68f;

using TemplateParts::Add;
using TemplateParts::Node;
using TemplateParts::Show;

/// Torso and head, above the hips (one mesh: it bobs and leans as one).
std::shared_ptr<Mesh> UpperBodyMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::RoundedBox({0.74f, 0.68f, 0.48f}, 0.12f, kOveralls), {0, 0.36f, 0});
        Add(b, Meshes::Box({0.76f, 0.1f, 0.5f}, kBelt), {0, 0.06f, 0});
        // The overalls' bib and straps on the front, a tool pocket on the back.
        Add(b, Meshes::Box({0.4f, 0.3f, 0.04f}, kOverallsDark), {0, 0.38f, 0.24f});
        for (float x : {-0.2f, 0.2f}) Add(b, Meshes::Box({0.08f, 0.42f, 0.5f}, kOverallsDark), {x, 0.5f, 0});
        Add(b, Meshes::Box({0.36f, 0.26f, 0.06f}, kBelt), {0, 0.3f, -0.25f});
        Add(b, Meshes::Sphere(0.27f, kSkin, 12, 8), {0, 0.96f, 0.02f});
        for (float x : {-0.1f, 0.1f}) Add(b, Meshes::Sphere(0.045f, kEye, 6, 4), {x, 0.98f, 0.26f});
        // The helmet: a dome with a brim and a ridge, the brightest thing seen from above.
        Add(b, Meshes::Sphere(0.32f, kHelmet, 14, 8), {0, 1.07f, -0.01f});
        Add(b, Meshes::Cylinder(0.4f, 0.05f, kHelmet, 16), {0, 1.02f, 0.04f});
        Add(b, Meshes::Box({0.1f, 0.08f, 0.6f}, kHelmetDark), {0, 1.37f, -0.01f});
        return b.Build();
    }();
    return mesh;
}

/// An arm hanging from its shoulder: sleeve and hand.
std::shared_ptr<Mesh> ArmMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Sphere(0.14f, kSleeve, 10, 6), {0, 0, 0});
        Add(b, Meshes::Box({0.18f, 0.48f, 0.2f}, kSleeve), {0, -0.24f, 0});
        Add(b, Meshes::Sphere(0.11f, kSkin, 8, 6), {0, -0.53f, 0});
        return b.Build();
    }();
    return mesh;
}

/// A leg hanging from its hip: trouser leg and boot.
std::shared_ptr<Mesh> LegMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Box({0.22f, 0.6f, 0.26f}, kOverallsDark), {0, -0.3f, 0});
        Add(b, Meshes::Box({0.25f, 0.14f, 0.36f}, kBoot), {0, -WorkerBody::kHipY + 0.07f, 0.05f});
        return b.Build();
    }();
    return mesh;
}

/// Looks of the gun models, one per damage level: each longer, bigger and of its own colour,
/// so a purchase reads on the character at once.
struct GunLook {
    Color body;
    Color trim;
    float length;  ///< metres of the barrel, from the hand
    float size;    ///< scale of the body
};
constexpr GunLook kGunLooks[] = {
    {Color::Hex(0x5b6470), Color::Hex(0x2b2f36), 0.30f, 1.00f},  // grey pistol
    {Color::Hex(0x2f80ed), Color::Hex(0x1b3f7a), 0.40f, 1.10f},  // blue
    {Color::Hex(0x27ae60), Color::Hex(0x145a32), 0.50f, 1.20f},  // green, with a scope
    {Color::Hex(0xf2994a), Color::Hex(0x8a4b12), 0.60f, 1.30f},  // orange, with a drum
    {Color::Hex(0xeb3b3b), Color::Hex(0x6e1010), 0.70f, 1.40f},  // red, two barrels
    {Color::Hex(0xffc928), Color::Hex(0xa86f00), 0.82f, 1.55f},  // gold, glowing tip
};

/// A gun held in the hand, its barrel along the arm's -y (forward when the arm is raised) and
/// its grip along -z (down then).
std::shared_ptr<Mesh> BuildGunMesh(int level) {
    const GunLook& look = kGunLooks[level];
    const float s = look.size;
    const float length = look.length;
    MeshBuilder b;
    // Grip below the hand, the body over it, the barrel reaching out.
    Add(b, Meshes::Box({0.09f * s, 0.1f * s, 0.2f * s}, look.trim), {0, 0, -0.1f * s});
    Add(b, Meshes::Box({0.13f * s, 0.26f * s, 0.15f * s}, look.body), {0, -0.08f * s, 0.05f * s});
    const float barrelRadius = 0.035f * s;
    if (level == 4) {
        for (float x : {-0.035f * s, 0.035f * s})
            Add(b, Meshes::Cylinder(barrelRadius, length, look.trim, 10), {x, -length / 2, 0.07f * s});
    } else {
        Add(b, Meshes::Cylinder(barrelRadius, length, look.trim, 10), {0, -length / 2, 0.07f * s});
    }
    if (level == 2) Add(b, Meshes::Box({0.05f * s, 0.2f * s, 0.06f * s}, kGunScope), {0, -0.1f * s, 0.15f * s});
    if (level == 3)
        Add(b, Meshes::Cylinder(0.09f * s, 0.08f * s, look.trim, 14), {0, -0.12f * s, -0.06f * s}, {0, 0, 90});
    if (level == 5) Add(b, Meshes::Sphere(0.06f * s, kGunTip, 8, 6), {0, -length, 0.07f * s});
    return b.Build();
}

std::shared_ptr<Mesh> GunMesh(int level) {
    static std::shared_ptr<Mesh> meshes[std::size(kGunLooks)];
    if (!meshes[level]) meshes[level] = BuildGunMesh(level);
    return meshes[level];
}

/// The gun models under the hand, hidden until the gun shows one; returns them in level order.
std::vector<GunView*> GunModels(GameObject& arm) {
    std::vector<GunView*> views;
    constexpr Vec3 kHand{0, -0.53f, 0};
    for (int level = 0; level < static_cast<int>(std::size(kGunLooks)); ++level) {
        GameObject* model = Node(arm, ("Gun" + std::to_string(level)).c_str(), kHand);
        Show(*model, GunMesh(level));
        GameObject* muzzle =
            Node(*model, "Muzzle", {0, -kGunLooks[level].length - 0.05f, 0.07f * kGunLooks[level].size});
        auto* view = model->AddComponent<GunView>();
        view->SetMuzzleTransform(&muzzle->transform());
        model->SetActive(false);
        views.push_back(view);
    }
    return views;
}

/// The hand-over timer over the head: a dark disc and a ring that fills clockwise from the top.
Image* WaitCircle(GameObject& root, GameObject*& holder) {
    holder = Node(root, "WaitCircle", {0, PlayerTemplate::kRingHeight, 0});
    holder->AddComponent<FaceCamera>();
    GameObject* canvasObj = Node(*holder, "Canvas", {});
    canvasObj->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    canvasObj->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform::Of(*canvasObj).SetSizeDelta({110, 110});
    UiTemplateKit::ChildImage(*canvasObj, "Back", ImageShape::Circle, kRingBack);
    Image* track = UiTemplateKit::ChildImage(*canvasObj, "Track", ImageShape::Ring, kRingTrack);
    track->ringThickness = 16;
    Image* ring = UiTemplateKit::ChildImage(*canvasObj, "Ring", ImageShape::Ring, kRingFill);
    ring->ringThickness = 16;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::Top;
    ring->fillClockwise = true;
    ring->SetFillAmount(0);
    holder->SetActive(false);  // shown only while it fills
    return ring;
}

}  // namespace

Template PlayerTemplate::Make(const CourierData& courier, const UpgradeSetData& upgrades) {
    return {"Player", [courier, upgrades](GameObject& root) {
                root.SetLayer(GameLayers::kPlayer);
                auto* body = root.AddComponent<Rigidbody>();
                body->SetMass(kMass);
                body->SetDrag(kDrag);
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                root.AddComponent<SphereCollider>()->SetRadius(kBodyRadius);
                auto* volume = root.AddComponent<SphereCollider>();
                volume->SetIsTrigger(true);
                volume->SetRadius(kCollectRadius);
                auto* moneyReach = root.AddComponent<SphereCollider>();
                moneyReach->SetIsTrigger(true);
                moneyReach->SetRadius(kMoneyReachRadius);

                const WorkerLook look{
                    UpperBodyMesh(), ArmMesh(), LegMesh(), kLegX, kShoulderX, 1, {0, kStackHeight, kStackForward}};
                const WorkerRig rig = WorkerBody::Build(root, look, AnimatorSwitch::kCarryLayer);
                Animator* animator = rig.animator;
                animator->AddState("Aim", PlayerGun::kArmLayer, 1, true);

                GameObject* takePoint = Node(root, "MoneyTakePoint", {0, 1.2f, 0});
                GameObject* dropPoint = Node(root, "ResDropPoint", kDropPoint);
                GameObject* ringHolder = nullptr;
                Image* ring = WaitCircle(root, ringHolder);

                UpgradableParameters* parameters = nullptr;
                FollowingStack* stack = WorkerBody::AddStack(root, courier, upgrades, rig.stackStart, parameters);

                auto* player = root.AddComponent<Player>();
                player->SetDelayBeforeCollect(courier.delayBeforeCollect);
                player->SetDelayBetweenInteractions(courier.delayBetweenInteractions);
                player->SetDelayBeforeReceive(courier.delayBeforeReceive);
                player->SetFillWaitCircle(ring);
                player->SetWaitCircleBase(ringHolder);
                player->SetMoneyTakePoint(&takePoint->transform());
                player->SetTriggerVolume(volume);
                player->SetMoneyReachVolume(moneyReach);
                player->SetResDropPoint(&dropPoint->transform());
                root.AddComponent<DropPointToZone>()->SetParts(&dropPoint->transform(), volume);

                GameObject* maxView = Node(root, "MaxBubbleView", {});
                auto* maxBubble = maxView->AddComponent<MaxBubbleView>();
                maxBubble->SetPlayer(player);
                maxBubble->SetMaxBubble(BubbleTemplates::MaxMarker(*maxView));

                // "x3" over the stack: stacked packs look like one from the camera.
                GameObject* countObj = Node(root, "StackCount", {});
                countObj->AddComponent<FaceCamera>();
                GameObject* countCanvas = Node(*countObj, "Canvas", {});
                countCanvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                countCanvas->transform().SetLocalScale({0.013f, 0.013f, 0.013f});
                RectTransform::Of(*countCanvas).SetSizeDelta({150, 80});
                UiTemplateKit::ChildImage(*countCanvas, "Back", ImageShape::RoundedRect,
                                          Color(0.08f, 0.1f, 0.16f, 0.8f))
                    ->cornerRadius = 40;
                Text* countLabel = UiTemplateKit::ChildText(*countCanvas, "Label", "", 56);
                auto* countView = root.AddComponent<StackCountView>();
                countView->SetCourier(player);
                countView->SetLabel(countObj, countLabel);

                auto* movement = root.AddComponent<PlayerMovement>();
                movement->SetRotationSpeed(courier.movement.rotationSpeed);
                movement->SetDirectionShift(courier.movement.directionShift);
                movement->SetStack(stack);
                root.AddComponent<AnimatorSwitch>()->SetAnimator(animator);

                // The hand gun: models in the right hand, a range of its own beside the touch
                // volume, and the point the arm aims at.
                auto* gunView = root.AddComponent<DamageUpgradeView>();
                gunView->SetGunViews(GunModels(*rig.arms[1]));
                parameters->SetDamageUpgradeView(gunView);
                GameObject* rangeObj = Node(root, "GunRange", {});
                auto* range = rangeObj->AddComponent<SphereCollider>();
                range->SetIsTrigger(true);
                range->SetRadius(kGunRange);
                GameObject* gunPoint = Node(root, "GunPointTarget", {0, 1.2f, 3});
                auto* gun = root.AddComponent<PlayerGun>();
                gun->SetTrigger(range);
                gun->SetParameters(parameters);
                gun->SetStack(stack);
                gun->SetShotCooldown(kShotCooldown);
                gun->SetAnimator(animator);
                gun->SetGunPointTarget(&gunPoint->transform());
                gun->SetGunView(gunView);
            }};
}

Template PlayerTemplate::Make() { return Make(CourierData{}, UpgradeSetData{}); }

}  // namespace sf
