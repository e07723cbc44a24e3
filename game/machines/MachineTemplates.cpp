#include "game/machines/MachineTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Texture.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonTemplates.h"
#include "game/cannons/ItemTemplates.h"
#include "game/common/TemplateParts.h"
#include "game/machines/BulletPackMachineView.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/machines/MarkerBob.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/Rescaler.h"

namespace sf {
namespace {

constexpr Color kPlinth = Color::Hex(0x3d4047);
constexpr Color kSteel = Color::Hex(0x9aa5b1);
constexpr Color kSteelDark = Color::Hex(0x4a4e57);
constexpr Color kHole = Color::Hex(0x16171a);
constexpr Color kHazard = Color::Hex(0xf2c14e);
constexpr Color kHazardDark = Color::Hex(0x22201c);
constexpr Color kBulletBody = Color::Hex(0x5f7f3b);
constexpr Color kBulletRoof = Color::Hex(0x43592a);
constexpr Color kBrass = Color::Hex(0xe3a82b);
constexpr Color kBrassDark = Color::Hex(0xb88419);
constexpr Color kCopper = Color::Hex(0xc0662e);
constexpr Color kCannonBody = Color::Hex(0xa8432d);
constexpr Color kCannonRoof = Color::Hex(0x74281c);
constexpr Color kIron = Color::Hex(0x2a2c30);
constexpr Color kWood = Color::Hex(0x8a5a2e);
constexpr Color kBelt = Color::Hex(0x2c2e33);
constexpr Color kBeltStripe = Color::Hex(0x5b6069);
constexpr Color kTile = Color::Hex(0x8f979c);
constexpr Color kTileRim = Color::Hex(0x5d6468);
constexpr Color kMarker = Color::Hex(0xffd23f);
constexpr Color kGaugeFace = Color::Hex(0xf4f1e8);
constexpr Color kNeedle = Color::Hex(0xd62828);

// A chimney's grey smoke, rising slowly and spreading as it fades.
const ParticleEmitter kChimneySmoke{.maxParticles = 24,
                                    .rateOverTime = 9,
                                    .bursts = {},
                                    .startLifetime = {1.1f, 1.7f},
                                    .startSpeed = {0.9f, 1.5f},
                                    .startSize = {0.35f, 0.55f},
                                    .startColorA = Color(0.78f, 0.78f, 0.8f, 0.9f),
                                    .startColorB = Color(0.55f, 0.56f, 0.6f, 0.85f),
                                    .spawnRadius = 0.08f,
                                    .coneAngle = 14,
                                    .gravity = -0.5f,
                                    .drag = 0.6f,
                                    .sizeAtEnd = 2.4f,
                                    .colorAtEnd = Color(1, 1, 1, 0)};

constexpr float kChimneyRadius = 0.17f;
constexpr float kChimneyLength = 1.3f;  // metres, 0.35 of it inside the roof
constexpr float kMarkerArrowHeight = 2.5f;

using TemplateParts::Add;
using TemplateParts::Node;
using TemplateParts::Show;

/// The machine's frame turned so its +x points out of the face the output points lie beyond.
struct Side {
    Vec3 out;             ///< unit, along a box axis, in the machine's frame
    float yaw = 0;        ///< degrees: a child turned by it has `out` as its +x
    float halfDepth = 0;  ///< metres from the body's centre to that face
    float faceWidth = 0;  ///< metres across that face

    Side(Vec3 side, Vec3 bodySize) : out(side) {
        yaw = std::atan2(-side.z, side.x) * kRad2Deg;
        halfDepth = std::fabs(side.x) * bodySize.x * 0.5f + std::fabs(side.z) * bodySize.z * 0.5f;
        faceWidth = std::fabs(side.x) * bodySize.z + std::fabs(side.z) * bodySize.x;
    }
    /// A point given in the face's frame (x out of the face) in the machine's frame.
    Vec3 ToMachine(Vec3 p) const { return Quat::Euler(0, yaw, 0) * p; }
    /// Across the face (the face frame's +z) in the machine's frame.
    Vec3 Across() const { return ToMachine({0, 0, 1}); }
};

ParticleEffect* Smoke(GameObject& parent, Vec3 at) {
    // Points up: the effect sprays along its forward.
    GameObject* obj = Node(parent, "Smoke", at, {-90, 0, 0});
    auto* fx = obj->AddComponent<ParticleEffect>();
    fx->looping = true;
    fx->duration = 1;
    fx->AddEmitter(kChimneySmoke);
    return fx;
}

/// Two chimneys on the roof at the back (away from the output side), each with its smoke.
void Chimneys(GameObject& root, const Side& side, float roofY, std::vector<Transform*>& pipes,
              std::vector<ParticleEffect*>& smokes) {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Cylinder(kChimneyRadius, kChimneyLength, kSteel, 10), {0, kChimneyLength * 0.5f, 0});
        Add(b, Meshes::Cylinder(kChimneyRadius + 0.05f, 0.14f, kSteelDark, 10), {0, kChimneyLength - 0.07f, 0});
        Add(b, Meshes::Cylinder(kChimneyRadius + 0.03f, 0.08f, kSteelDark, 10), {0, kChimneyLength * 0.45f, 0});
        return b.Build();
    }();
    int index = 0;
    for (float across : {-0.6f, 0.6f}) {
        const Vec3 at = side.out * -(side.halfDepth - 0.55f) + side.Across() * across + Vec3{0, roofY - 0.35f, 0};
        GameObject* pipe = Node(root, "Pipe" + std::to_string(index++), at);
        Show(*pipe, mesh, true);
        pipes.push_back(&pipe->transform());
        smokes.push_back(Smoke(*pipe, {0, kChimneyLength + 0.05f, 0}));
    }
}

/// Output points with their floor tiles, in the machine's frame.
std::vector<Transform*> OutputPoints(GameObject& root, const std::vector<Vec3>& local) {
    // A steel plate with a darker rim for every place an item is laid out.
    static const std::shared_ptr<Mesh> tile = [] {
        MeshBuilder b;
        Add(b, Meshes::Box({1.1f, 0.03f, 1.1f}, kTileRim), {0, 0.015f, 0});
        Add(b, Meshes::Box({0.94f, 0.035f, 0.94f}, kTile), {0, 0.02f, 0});
        return b.Build();
    }();
    std::vector<Transform*> points;
    for (size_t i = 0; i < local.size(); ++i) {
        GameObject* point = Node(root, "OutputPoint" + std::to_string(i), {local[i].x, 0, local[i].z});
        Show(*Node(*point, "Tile", {}), tile)->isStatic = true;
        points.push_back(&point->transform());
    }
    return points;
}

struct Extent {
    Vec3 min{}, max{};
    Vec3 Centre() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

Extent ExtentOf(const std::vector<Vec3>& points) {
    Extent e{points.front(), points.front()};
    for (const Vec3& p : points) {
        e.min = {std::min(e.min.x, p.x), 0, std::min(e.min.z, p.z)};
        e.max = {std::max(e.max.x, p.x), 0, std::max(e.max.z, p.z)};
    }
    return e;
}

/// The pick-up marker over the output points: hidden until an item is made there.
Rescaler* Marker(GameObject& root, const Extent& outputs, PlayerTriggerZone* zone) {
    static const std::shared_ptr<Material> glow = [] {
        auto m = Material::Create(Color::White());
        m->SetEmissionColor(Color(0.35f, 0.28f, 0.05f));
        return m;
    }();
    static const std::shared_ptr<Mesh> arrow = [] {
        MeshBuilder b;
        Add(b, Meshes::Cone(0.5f, 0.65f, kMarker, 4), {0, 0.325f, 0}, {180, 45, 0});
        Add(b, Meshes::Box({0.3f, 0.6f, 0.3f}, kMarker), {0, 0.95f, 0});
        return b.Build();
    }();
    GameObject* marker = Node(root, "PickupMarker", outputs.Centre());
    GameObject* visual = Node(*marker, "Visual", {});
    GameObject* ring = Node(*visual, "Ring", {0, 0.05f, 0});
    const Vec3 size = outputs.Size();
    ring->transform().SetLocalScale({size.x * 0.5f + 0.8f, 1, size.z * 0.5f + 0.8f});
    Show(*ring, Meshes::Torus(1, 0.06f, kMarker, 28, 4))->SetSharedMaterial(glow);
    GameObject* arrowObj = Node(*visual, "Arrow", {0, kMarkerArrowHeight, 0});
    Show(*arrowObj, arrow, true)->SetSharedMaterial(glow);
    arrowObj->AddComponent<MarkerBob>();

    auto* rescaler = marker->AddComponent<Rescaler>();
    rescaler->SetTrigger(zone);
    rescaler->SetObjectToRescale(&visual->transform());
    return rescaler;
}

/// A solid, static box under the machine's root, so the character walks around the works.
void Solid(GameObject& root, const char* name, Vec3 centre, Vec3 size, float yaw = 0) {
    GameObject* obj = Node(root, name, centre, {0, yaw, 0});
    obj->AddComponent<BoxCollider>()->SetSize(size);
}

std::shared_ptr<Mesh> BulletBodyMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const Vec3 s = MachineTemplates::kBulletBodySize;
        MeshBuilder b;
        Add(b, Meshes::Box({s.x + 0.2f, 0.2f, s.z + 0.2f}, kPlinth), {0, 0.1f, 0});
        const float wall = s.y - 0.35f;
        Add(b, Meshes::RoundedBox({s.x, wall, s.z}, 0.12f, kBulletBody), {0, 0.2f + wall * 0.5f, 0});
        // A hazard band of yellow and black blocks round the foot.
        const int blocks = 8;
        const float block = (s.x + 0.03f) / static_cast<float>(blocks);
        for (int i = 0; i < blocks; ++i)
            Add(b, Meshes::Box({block, 0.22f, s.z + 0.03f}, i % 2 ? kHazardDark : kHazard),
                {-(s.x + 0.03f) * 0.5f + block * (static_cast<float>(i) + 0.5f), 0.42f, 0});
        Add(b, Meshes::Box({s.x + 0.1f, 0.15f, s.z + 0.1f}, kBulletRoof), {0, s.y - 0.075f, 0});
        // A pressure gauge on the front.
        Add(b, Meshes::Cylinder(0.24f, 0.05f, kSteelDark, 14), {-0.85f, 1.3f, -s.z * 0.5f - 0.02f}, {-90, 0, 0});
        Add(b, Meshes::Cylinder(0.19f, 0.06f, kGaugeFace, 14), {-0.85f, 1.3f, -s.z * 0.5f - 0.03f}, {-90, 0, 0});
        Add(b, Meshes::Box({0.03f, 0.16f, 0.02f}, kNeedle), {-0.81f, 1.35f, -s.z * 0.5f - 0.07f}, {0, 0, -35});
        return b.Build();
    }();
    return mesh;
}

/// A giant bullet standing on the roof: the sign of the ammo works.
std::shared_ptr<Mesh> RoofBulletMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Cylinder(0.5f, 0.14f, kSteelDark, 16), {0, 0.07f, 0});
        Add(b, Meshes::Cylinder(0.4f, 0.9f, kBrass, 16), {0, 0.14f + 0.45f, 0});
        Add(b, Meshes::Cylinder(0.42f, 0.1f, kBrassDark, 16), {0, 0.24f, 0});
        Add(b, Meshes::Cone(0.4f, 0.62f, kCopper, 16), {0, 1.04f + 0.31f, 0});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> CannonBodyMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const Vec3 s = MachineTemplates::kCannonBodySize;
        MeshBuilder b;
        Add(b, Meshes::Box({s.x + 0.2f, 0.2f, s.z + 0.2f}, kPlinth), {0, 0.1f, 0});
        const float wall = s.y - 0.38f;
        Add(b, Meshes::RoundedBox({s.x, wall, s.z}, 0.12f, kCannonBody), {0, 0.2f + wall * 0.5f, 0});
        Add(b, Meshes::Box({s.x + 0.03f, 0.12f, s.z + 0.03f}, kSteelDark), {0, 0.36f, 0});
        Add(b, Meshes::Box({s.x + 0.03f, 0.08f, s.z + 0.03f}, kSteelDark), {0, s.y - 0.45f, 0});
        Add(b, Meshes::Box({s.x + 0.14f, 0.18f, s.z + 0.14f}, kCannonRoof), {0, s.y - 0.09f, 0});
        // Two round windows on the front.
        for (float x : {-0.7f, 0.7f}) {
            Add(b, Meshes::Cylinder(0.26f, 0.05f, kSteelDark, 14), {x, 1.25f, -s.z * 0.5f - 0.02f}, {-90, 0, 0});
            Add(b, Meshes::Cylinder(0.2f, 0.06f, Color::Hex(0xffd88a), 14), {x, 1.25f, -s.z * 0.5f - 0.03f},
                {-90, 0, 0});
        }
        return b.Build();
    }();
    return mesh;
}

/// A black cannon on a wooden carriage on the roof, its barrel raised along +x.
std::shared_ptr<Mesh> RoofCannonMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Box({1.0f, 0.3f, 0.62f}, kWood), {0, 0.3f, 0});
        for (float z : {-0.38f, 0.38f}) {
            Add(b, Meshes::Cylinder(0.3f, 0.12f, kWood, 12), {-0.25f, 0.3f, z}, {90, 0, 0});
            Add(b, Meshes::Cylinder(0.1f, 0.14f, kIron, 8), {-0.25f, 0.3f, z}, {90, 0, 0});
            Add(b, Meshes::Cylinder(0.24f, 0.12f, kWood, 12), {0.38f, 0.24f, z}, {90, 0, 0});
        }
        // Barrel raised 18 degrees: its axis (the cylinder's y) turned towards +x.
        const Vec3 euler{0, 0, -72};
        const Vec3 axis = Quat::Euler(euler) * Vec3{0, 1, 0};
        const Vec3 base{-0.2f, 0.55f, 0};
        Add(b, Meshes::Cylinder(0.22f, 1.5f, kIron, 14), base + axis * 0.55f, euler);
        Add(b, Meshes::Cylinder(0.28f, 0.16f, kIron, 14), base + axis * 1.25f, euler);
        Add(b, Meshes::Cylinder(0.26f, 0.2f, kSteelDark, 14), base + axis * -0.1f, euler);
        Add(b, Meshes::Sphere(0.14f, kIron, 10, 6), base + axis * -0.26f);
        return b.Build();
    }();
    return mesh;
}

/// The doorway the items come out of, on the output face (x out of the face, at `halfDepth`).
MeshRenderer* Doorway(GameObject& mount, float halfDepth, float bottom, float top, float width) {
    MeshBuilder b;
    const float h = top - bottom;
    Add(b, Meshes::Box({0.05f, h + 0.2f, width + 0.2f}, kSteelDark), {halfDepth, bottom + h * 0.5f, 0});
    Add(b, Meshes::Box({0.04f, h, width}, kHole), {halfDepth + 0.015f, bottom + h * 0.5f, 0});
    return Show(*Node(mount, "Doorway", {}), b.Build());
}

void BuildBulletMachine(GameObject& root, const Side& side, BulletPackMachineView& view, Machine& machine) {
    const Vec3 s = MachineTemplates::kBulletBodySize;
    GameObject* body = Node(root, "Body", {});
    Show(*body, BulletBodyMesh(), true);
    Show(*Node(*body, "RoofBullet", side.out * 0.5f + Vec3{0, s.y, 0}), RoofBulletMesh(), true);

    // The hatch hangs from a hinge over the opening; turned -90 about its z it is shut, at 0
    // it sticks straight out like an awning and the pack flies out under it.
    GameObject* mount = Node(*body, "HatchMount", {}, {0, side.yaw, 0});
    Doorway(*mount, side.halfDepth, 0.6f, 1.5f, 1.1f);
    GameObject* hatch = Node(*mount, "Hatch", {side.halfDepth + 0.06f, 1.58f, 0}, {0, 0, -90});
    MeshBuilder panel;
    Add(panel, Meshes::Box({1.08f, 0.07f, 1.3f}, kSteel), {0.54f, 0, 0});
    Add(panel, Meshes::Box({0.16f, 0.075f, 1.31f}, kHazard), {0.98f, 0, 0});
    Add(panel, Meshes::Cylinder(0.06f, 1.36f, kSteelDark, 8), {}, {90, 0, 0});
    Show(*hatch, panel.Build(), true);

    GameObject* spawn = Node(root, "SpawnPoint", side.ToMachine({side.halfDepth - 0.45f, 0.6f, 0}), {0, side.yaw, 0});

    std::vector<Transform*> pipes;
    std::vector<ParticleEffect*> smokes;
    Chimneys(root, side, s.y, pipes, smokes);

    view.SetHatch(&hatch->transform());
    view.SetMachineBody(&body->transform());
    view.SetPipes(std::move(pipes));
    view.SetSmokes(std::move(smokes));
    machine.SetSpawnPoint(&spawn->transform());
    Solid(root, "Solid", {}, {s.x + 0.2f, s.y, s.z + 0.2f});
}

/// Belt length: up to kConveyorLength out of the face, ending short of the output points that
/// lie in its way.
float ConveyorLength(const Side& side, const std::vector<Vec3>& outputs) {
    float length = MachineTemplates::kConveyorLength;
    const Vec3 across = side.Across();
    for (const Vec3& p : outputs) {
        const float along = Vec3::Dot(p, side.out) - side.halfDepth;
        const float aside = std::fabs(Vec3::Dot(p, across));
        if (along > 0 && aside < MachineTemplates::kConveyorWidth * 0.5f + 0.6f)
            length = std::min(length, along - 0.8f);
    }
    return std::max(length, MachineTemplates::kConveyorMinLength);
}

void BuildCannonMachine(GameObject& root, const Side& side, const std::vector<Vec3>& outputs, CannonMachineView& view,
                        Machine& machine) {
    const Vec3 s = MachineTemplates::kCannonBodySize;
    const float beltY = MachineTemplates::kConveyorHeight;
    const float width = MachineTemplates::kConveyorWidth;
    GameObject* body = Node(root, "Body", {});
    Show(*body, CannonBodyMesh(), true);
    Show(*Node(*body, "RoofCannon", side.out * 0.25f + Vec3{0, s.y, 0}, {0, side.yaw, 0}), RoofCannonMesh(), true);

    GameObject* mount = Node(root, "ConveyorMount", {}, {0, side.yaw, 0});
    Doorway(*mount, side.halfDepth, 0.2f, 1.35f, width + 0.1f)->isStatic = true;
    const float length = ConveyorLength(side, outputs);
    const float start = side.halfDepth - 0.1f, end = side.halfDepth + length;
    const float belt = end - start, centre = (start + end) * 0.5f;
    MeshBuilder frame;
    Add(frame, Meshes::Box({belt, 0.12f, width}, kSteelDark), {centre, beltY - 0.07f, 0});
    for (float z : {-1.0f, 1.0f}) {
        Add(frame, Meshes::Box({belt, 0.2f, 0.09f}, kSteel), {centre, beltY - 0.02f, z * (width * 0.5f + 0.045f)});
        for (float x : {side.halfDepth + 0.35f, end - 0.2f})
            Add(frame, Meshes::Box({0.1f, beltY - 0.1f, 0.1f}, kSteelDark),
                {x, (beltY - 0.1f) * 0.5f, z * width * 0.45f});
    }
    Add(frame, Meshes::Cylinder(0.09f, width, kSteel, 10), {end, beltY - 0.06f, 0}, {90, 0, 0});
    // The frame stands still (only the belt's texture runs): merged with the static scenery.
    Show(*Node(*mount, "Conveyor", {}), frame.Build(), true)->isStatic = true;

    // The belt: a striped plane whose own material's texture offset the view scrolls. One
    // texture repeat is kBeltRepeat metres of belt.
    constexpr float kBeltRepeat = 2.0f;
    static const std::shared_ptr<Texture> stripes = [] {
        auto t = Texture::Stripes(64, 4, kBelt, kBeltStripe, 4);
        t->SetSmooth(false);
        return t;
    }();
    GameObject* lineObj = Node(*mount, "Line", {centre, beltY + 0.005f, 0});
    MeshRenderer* line = Show(*lineObj, Meshes::Plane({belt, width}, Color::White()));
    auto material = Material::Create(Color::White());
    material->SetMainTexture(stripes);
    material->SetMainTextureScale({belt / kBeltRepeat, 1});
    line->SetSharedMaterial(material);

    // The cannon rides from inside the doorway to the belt's end in the view's line time; the
    // texture keeps pace with it.
    GameObject* spawn = Node(*mount, "SpawnPoint", {side.halfDepth - 0.35f, beltY, 0});
    GameObject* middle = Node(*mount, "MiddlePoint", {end - 0.45f, beltY, 0});
    const float ride = (end - 0.45f) - (side.halfDepth - 0.35f);
    view.SetTimer(kBeltRepeat * CannonMachineView::kLineTime / ride);

    std::vector<Transform*> pipes;
    std::vector<ParticleEffect*> smokes;
    Chimneys(root, side, s.y, pipes, smokes);

    view.SetMachineLine(line);
    view.SetMiddlePoint(&middle->transform());
    view.SetMachineBody(&body->transform());
    view.SetPipes(std::move(pipes));
    view.SetSmokes(std::move(smokes));
    machine.SetSpawnPoint(&spawn->transform());
    Solid(root, "Solid", {}, {s.x + 0.2f, s.y, s.z + 0.2f});
    Solid(root, "ConveyorSolid", side.ToMachine({centre, 0, 0}), {belt, 1, width + 0.3f}, side.yaw);
}

}  // namespace

Vec3 MachineTemplates::OutputSide(const std::vector<Vec3>& localOutputPoints) {
    Vec3 sum{};
    for (const Vec3& p : localOutputPoints) sum = sum + Vec3{p.x, 0, p.z};
    if (std::fabs(sum.x) >= std::fabs(sum.z)) return {sum.x < 0 ? -1.0f : 1.0f, 0, 0};
    return {0, 0, sum.z < 0 ? -1.0f : 1.0f};
}

Template MachineTemplates::Make(const LevelData::Machine& data, const ResourceSettings* settings) {
    if (data.kind == "bullets") return Make(data, settings, ItemTemplates::BulletPack());
    // A cannon of the machine's one level, with no level to merge into.
    const auto* cannon = dynamic_cast<const CannonSettings*>(settings);
    return Make(data, settings, CannonTemplates::Make(cannon, {cannon}));
}

Template MachineTemplates::Make(const LevelData::Machine& data, const ResourceSettings* settings, Template item) {
    return {data.name, [data, settings, item](GameObject& root) {
                root.transform().SetLocalPosition(data.position);
                root.transform().SetLocalEulerAngles({0, data.rotation, 0});
                // Output points come in level coordinates; the machine works in its own frame.
                const Quat toLocal = Quat::Euler(0, data.rotation, 0).Inverse();
                std::vector<Vec3> outputs;
                for (const Vec3& p : data.outputPoints) outputs.push_back(toLocal * (p - data.position));
                const bool bullets = data.kind == "bullets";
                const Side side(OutputSide(outputs), bullets ? kBulletBodySize : kCannonBodySize);

                // The collect volume: couriers standing at the output points take items.
                const Extent extent = ExtentOf(outputs);
                auto* volume = root.AddComponent<BoxCollider>();
                volume->SetIsTrigger(true);
                volume->SetCenter(extent.Centre());
                volume->SetSize({extent.Size().x + 2 * kPickupMargin, 2, extent.Size().z + 2 * kPickupMargin});
                auto* zone = root.AddComponent<PlayerTriggerZone>();

                auto* machine = root.AddComponent<Machine>();
                if (bullets)
                    BuildBulletMachine(root, side, *root.AddComponent<BulletPackMachineView>(), *machine);
                else
                    BuildCannonMachine(root, side, outputs, *root.AddComponent<CannonMachineView>(), *machine);
                machine->SetOutputPoints(OutputPoints(root, outputs));
                machine->SetInteractOnlyWithPlayer(data.interactOnlyWithPlayer);
                machine->SetObjectToScale(Marker(root, extent, zone));
                machine->SetSettings(settings);
                machine->SetItemTemplate(item);
            }};
}

}  // namespace sf
