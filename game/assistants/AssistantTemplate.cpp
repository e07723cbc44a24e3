#include "game/assistants/AssistantTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Meshes.h"
#include "game/assistants/Assistant.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/common/GameLayers.h"
#include "game/common/TemplateParts.h"
#include "game/data/CourierData.h"
#include "game/data/UpgradeSetData.h"
#include "game/player/WorkerBody.h"

namespace sf {
namespace {

constexpr Color kOveralls = Color::Hex(0x2e9e5b);
constexpr Color kOverallsDark = Color::Hex(0x1f6e3f);
constexpr Color kVest = Color::Hex(0xff7a1a);
constexpr Color kReflector = Color::Hex(0xe8f0f2);
constexpr Color kShirt = Color::Hex(0xd9d4c7);
constexpr Color kSkin = Color::Hex(0xc68c53);
constexpr Color kHat = Color::Hex(0xf6f6f2);
constexpr Color kHatBand = Color::Hex(0xd62828);
constexpr Color kBoot = Color::Hex(0x2b2b2b);
constexpr Color kEye = Color(0.1f, 0.1f, 0.12f);
// The courier's pack: a dark box on the back, so from above it reads apart from the character
// by shape (white dot on a dark block), not by the vest's colour, which greys like the overalls.
constexpr Color kPack = Color::Hex(0x3a3f47);
constexpr Color kPackStrap = Color::Hex(0x1c1f24);

constexpr float kShoulderX = 0.45f;  // metres, in the character's build (the visual is scaled)
constexpr float kLegX = 0.16f;
// The stack's base on the raised hands, in the assistant's own (scaled) metres.
constexpr float kStackHeight = 1.2f * AssistantTemplate::kScale;
constexpr float kStackForward = 0.68f * AssistantTemplate::kScale;

using TemplateParts::Add;

/// Torso in overalls under an orange vest with silver stripes, the head under a white hard hat
/// with a red band: from above a white dot on orange, where the character is yellow on blue.
std::shared_ptr<Mesh> UpperBodyMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::RoundedBox({0.7f, 0.66f, 0.46f}, 0.12f, kOveralls), {0, 0.35f, 0});
        // The vest: open at the front over the bib, two reflective stripes all round.
        Add(b, Meshes::RoundedBox({0.76f, 0.5f, 0.5f}, 0.1f, kVest), {0, 0.44f, 0});
        Add(b, Meshes::Box({0.26f, 0.34f, 0.04f}, kOverallsDark), {0, 0.38f, 0.25f});
        for (float y : {0.3f, 0.5f}) Add(b, Meshes::Box({0.78f, 0.05f, 0.52f}, kReflector), {0, y, 0});
        Add(b, Meshes::Box({0.26f, 0.36f, 0.05f}, kOverallsDark), {0, 0.38f, 0.255f});
        // The pack rises well over the hat behind the head, so it shows from the front as well.
        Add(b, Meshes::RoundedBox({0.66f, 1.1f, 0.34f}, 0.06f, kPack), {0, 1.0f, -0.42f});
        Add(b, Meshes::Box({0.7f, 0.08f, 0.38f}, kPackStrap), {0, 1.5f, -0.42f});
        Add(b, Meshes::Sphere(0.26f, kSkin, 12, 8), {0, 0.94f, 0.02f});
        for (float x : {-0.1f, 0.1f}) Add(b, Meshes::Sphere(0.045f, kEye, 6, 4), {x, 0.96f, 0.25f});
        // The hard hat: a taller dome with a wide brim all round and a red band.
        Add(b, Meshes::Sphere(0.31f, kHat, 14, 8), {0, 1.06f, 0});
        Add(b, Meshes::Cylinder(0.44f, 0.04f, kHat, 18), {0, 1.0f, 0.02f});
        Add(b, Meshes::Cylinder(0.315f, 0.07f, kHatBand, 18), {0, 1.06f, 0});
        Add(b, Meshes::Box({0.09f, 0.07f, 0.56f}, kHat), {0, 1.35f, 0});
        return b.Build();
    }();
    return mesh;
}

/// An arm: a short shirt sleeve, a bare forearm and a work glove.
std::shared_ptr<Mesh> ArmMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Sphere(0.13f, kShirt, 10, 6), {0, 0, 0});
        Add(b, Meshes::Box({0.17f, 0.26f, 0.19f}, kShirt), {0, -0.14f, 0});
        Add(b, Meshes::Box({0.14f, 0.24f, 0.15f}, kSkin), {0, -0.38f, 0});
        Add(b, Meshes::Sphere(0.11f, kVest, 8, 6), {0, -0.53f, 0});
        return b.Build();
    }();
    return mesh;
}

/// A leg: overall leg and boot.
std::shared_ptr<Mesh> LegMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Box({0.21f, 0.6f, 0.25f}, kOverallsDark), {0, -0.3f, 0});
        Add(b, Meshes::Box({0.24f, 0.14f, 0.34f}, kBoot), {0, -WorkerBody::kHipY + 0.07f, 0.05f});
        return b.Build();
    }();
    return mesh;
}

}  // namespace

Template AssistantTemplate::Make(const LevelData::Assistant& data, const CourierData& courier,
                                 const UpgradeSetData& upgrades) {
    return {data.name, [data, courier, upgrades](GameObject& root) {
                root.SetLayer(GameLayers::kDefault);  // markers that grow under the character ignore it
                root.transform().SetLocalPosition(data.position);
                root.transform().SetLocalEulerAngles({0, data.rotation, 0});
                // A dynamic body led by the agent, so the volume's contacts are seen; no solid
                // collider: it walks through the character instead of shoving it.
                auto* body = root.AddComponent<Rigidbody>();
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                auto* volume = root.AddComponent<SphereCollider>();
                volume->SetIsTrigger(true);
                volume->SetRadius(kCollectRadius);
                auto* agent = root.AddComponent<NavAgent>();
                agent->speed = upgrades.speed.StartValue;
                agent->radius = kAgentRadius;
                agent->height = 1.6f;
                agent->acceleration = 12;
                agent->angularSpeed = 540;
                agent->SetEnabled(false);  // the walking states switch it on

                const WorkerLook look{
                    UpperBodyMesh(), ArmMesh(), LegMesh(), kLegX, kShoulderX, kScale, {0, kStackHeight, kStackForward}};
                const WorkerRig rig = WorkerBody::Build(root, look, Assistant::kCarryLayer);
                UpgradableParameters* parameters = nullptr;
                WorkerBody::AddStack(root, courier, upgrades, rig.stackStart, parameters);

                auto* assistant = root.AddComponent<Assistant>();
                assistant->SetDelayBeforeCollect(courier.delayBeforeCollect);
                assistant->SetDelayBetweenInteractions(courier.delayBetweenInteractions);
                assistant->SetDelayBeforeReceive(courier.delayBeforeReceive);
                assistant->SetVolume(volume);
                assistant->SetAgent(agent);
                assistant->SetAnimator(rig.animator);
                assistant->SetAssistantView(rig.visual);
                assistant->SetBulletSpawnTimer(data.bulletSpawnTimer);
                // After the assistant: its start (the stack's points) comes first, then hiring
                // switches it on or off before the first frame.
                root.AddComponent<AssistantUpgrade>()->SetUpgradeCost(data.cost);
            }};
}

}  // namespace sf
