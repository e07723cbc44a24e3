/*
 * Builds base buildings in code: their three looks, explosion, attack slots and the marker for
 * hits out of sight. Make and HitMarker return templates whose functions do the work later, on the
 * root they are given. Make assembles the parts in order, since the slots need the placed root and
 * its centre, and then hands them to BaseBuilding, which swaps the looks on the same renderer
 * during play. Looks are modelled with the ground at y 0 and the front on the negative z side.
 */
#include "game/enemies/BuildingTemplates.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameLayers.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/MarkerArrow.h"
#include "game/enemies/RouteTemplates.h"
#include "game/enemies/TargetForEnemy.h"

namespace sf {
namespace {

// Parts in these colours ignore the building's own colour, so doors, poles and flags match across
// differently coloured buildings.
constexpr Color kDark = Color(0.16f, 0.13f, 0.12f);
constexpr Color kFlag = Color(0.86f, 0.2f, 0.22f);
constexpr Color kWood = Color(0.45f, 0.3f, 0.18f);
/// The hit marker's face: amber, unlike the incoming enemies' red.
constexpr Color kHitMarker = Color(1.0f, 0.62f, 0.1f);

// A building's particle effects, an emitter a row: the explosion's fire and smoke (spread over
// the footprint where they are built) and the sparks of a hit on an attack slot.
const ParticleEmitter kExplosionFire{.maxParticles = 48,
                                     .bursts = {{0, 36}},
                                     .startLifetime = {0.45f, 0.9f},
                                     .startSpeed = {3, 7},
                                     .startSize = {0.4f, 0.9f},
                                     .startColorA = Color::Hex(0xffd166),
                                     .startColorB = Color::Hex(0xef476f),
                                     .gravity = 2,
                                     .drag = 1.5f,
                                     .sizeAtEnd = 0.2f,
                                     .colorAtEnd = Color(0.4f, 0.35f, 0.3f, 0)};
// Its burst comes just after the fire's, and its shortest lifetime, 1.0, is longer than the fire's
// longest, 0.9, so smoke is what remains at the end.
const ParticleEmitter kExplosionSmoke{.maxParticles = 24,
                                      .bursts = {{0.05f, 16}},
                                      .startLifetime = {1.0f, 1.6f},
                                      .startSpeed = {1, 2.5f},
                                      .startSize = {0.8f, 1.4f},
                                      .startColorA = Color(0.35f, 0.33f, 0.32f, 0.9f),
                                      .startColorB = Color(0.55f, 0.52f, 0.5f, 0.8f),
                                      .coneAngle = 50,
                                      .gravity = -1.5f,
                                      .drag = 1,
                                      .sizeAtEnd = 1.8f,
                                      .colorAtEnd = Color(1, 1, 1, 0)};
const ParticleEmitter kHitSparks{.maxParticles = 12,
                                 .bursts = {{0, 8}},
                                 .startLifetime = {0.2f, 0.4f},
                                 .startSpeed = {2, 4},
                                 .startSize = {0.08f, 0.16f},
                                 .startColorA = Color::Hex(0xfff3b0),
                                 .startColorB = Color::Hex(0xffb703),
                                 .coneAngle = 35,
                                 .gravity = 9,
                                 .sizeAtEnd = 0.3f};

// Factors below 1 darken. Alpha is left alone, so shading does not change how transparent a colour
// is.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Turns the box about its own centre and merges it into the builder. A box meant to stand on the
// ground therefore needs a centre at half its height.
void Box(MeshBuilder& b, Vec3 centre, Vec3 size, Color color, Vec3 euler = {}) {
    b.Append(*Meshes::Box(size, color), Mat4::TRS(centre, Quat::Euler(euler), Vec3::One()));
}

/// Merlons along the top edge of walls `w` x `d` at height `top`; `keep` says which survive.
template <typename Keep> void Battlements(MeshBuilder& b, float w, float d, float top, Color color, Keep keep) {
    // Merlon edge length; stepping by twice this leaves gaps as wide as the merlons. A wall 4 wide
    // gets centres at -1.79, -0.95, -0.11, 0.73 and 1.57, so its front and back carry ten
    // together.
    const float m = 0.42f;
    // Counts dropped merlons too and runs on into the second loop, so `keep` sees one continuous
    // numbering.
    int index = 0;
    // The small tolerance keeps the last merlon when repeated float additions land slightly past
    // the end.
    for (float x = -w * 0.5f + m * 0.5f; x <= w * 0.5f - m * 0.5f + 1e-3f; x += m * 2)
        for (float z : {-d * 0.5f + m * 0.5f, d * 0.5f - m * 0.5f})
            if (keep(index++)) Box(b, {x, top + m * 0.5f, z}, {m, m, m}, color);
    // The first two rows already hold the corners, so the sides start one gap further in. A depth
    // under about 2.1 leaves no room and adds none.
    for (float z = -d * 0.5f + m * 2.5f; z <= d * 0.5f - m * 2.5f + 1e-3f; z += m * 2)
        for (float x : {-w * 0.5f + m * 0.5f, w * 0.5f - m * 0.5f})
            if (keep(index++)) Box(b, {x, top + m * 0.5f, z}, {m, m, m}, color);
}

void Rubble(MeshBuilder& b, float w, float d, Color color, int count, float scale) {
    // A fixed scatter (not random) so every heap of a size looks the same.
    for (int i = 0; i < count; ++i) {
        // Each stone turns about 137.5 degrees from the one before, which spreads the heap around
        // the middle instead of lining it up in spokes.
        const float a = static_cast<float>(i) * 2.39996f;
        // Runs from 0.35 up to below 0.95 of the half size, keeping stone centres off the middle
        // and inside the given area.
        const float r = 0.35f + 0.6f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
        const float s = scale * (0.35f + 0.25f * std::fmod(static_cast<float>(i) * 0.414f, 1.0f));
        // The centre height of 0.4 s is half the stone's height of 0.8 s, so stones of any size
        // rest on the ground.
        Box(b, {std::cos(a) * w * 0.5f * r, s * 0.4f, std::sin(a) * d * 0.5f * r}, {s, s * 0.8f, s},
            Shade(color, 0.75f + 0.1f * static_cast<float>(i % 3)), {0, static_cast<float>(i) * 37.0f, 0});
    }
}

/// Everything a building's look is built from.
struct LookKey {
    int look;
    float w, h, d;
    float r, g, b, a;
    // Another input that changes the mesh has to become a member here, or two different looks
    // would compare equal and share one mesh.
    auto operator<=>(const LookKey&) const = default;
};

// Merges all boxes of a look into one mesh with the colours built in, so a look can be changed by
// swapping a single mesh.
std::shared_ptr<Mesh> BuildLook(BuildingTemplates::Look look, Vec3 size, Color color) {
    using Look = BuildingTemplates::Look;
    MeshBuilder b;
    const float w = size.x, h = size.y, d = size.z;
    switch (look) {
        case Look::Intact: {
            const float wall = h * 0.78f;
            Box(b, {0, wall * 0.5f, 0}, {w, wall, d}, color);
            // A footing 0.1 wider than the walls on each side. The other two looks keep its size,
            // so the outline on the ground stays put when the mesh is swapped.
            Box(b, {0, 0.08f, 0}, {w + 0.2f, 0.16f, d + 0.2f}, Shade(color, 0.7f));
            Battlements(b, w, d, wall, Shade(color, 0.92f), [](int) { return true; });
            // The door sinks 0.01 into the wall and stands out 0.07; a face level with the wall's
            // would flicker against it.
            Box(b, {0, h * 0.2f, -d * 0.5f - 0.03f}, {w * 0.26f, h * 0.4f, 0.08f}, kWood);
            for (float x : {-w * 0.3f, w * 0.3f})
                Box(b, {x, wall * 0.7f, -d * 0.5f - 0.03f}, {0.3f, 0.4f, 0.06f}, kDark);
            // The pole starts at the wall top and ends well above the nominal height: with h = 3
            // it runs from 2.34 to 4.44.
            Box(b, {0, wall + h * 0.35f, 0}, {0.08f, h * 0.7f, 0.08f}, kWood);
            // The flag's near edge lies at x 0.02, inside the pole's half width of 0.04, so no gap
            // shows between them.
            Box(b, {0.32f, wall + h * 0.55f, 0}, {0.6f, 0.38f, 0.04f}, kFlag);
            break;
        }
        case Look::Damaged: {
            const Color c = Shade(color, 0.82f);
            const float wall = h * 0.62f;
            Box(b, {0, wall * 0.5f, 0}, {w, wall, d}, c);
            Box(b, {0, 0.08f, 0}, {w + 0.2f, 0.16f, d + 0.2f}, Shade(color, 0.6f));
            // Drops numbers 1, 4, 7 and so on: of ten merlons on the front and back, three are
            // missing.
            Battlements(b, w, d, wall, c, [](int i) { return i % 3 != 1; });
            // A broken corner and a crack down the front.
            Box(b, {w * 0.32f, wall + 0.25f, d * 0.3f}, {w * 0.3f, 0.5f, d * 0.3f}, c, {0, 0, 14});
            Box(b, {-w * 0.1f, wall * 0.55f, -d * 0.5f - 0.03f}, {0.1f, wall * 0.7f, 0.06f}, kDark, {0, 0, 12});
            Box(b, {0, h * 0.18f, -d * 0.5f - 0.03f}, {w * 0.26f, h * 0.36f, 0.08f}, Shade(kWood, 0.7f));
            Box(b, {-0.25f, wall + h * 0.25f, 0}, {0.08f, h * 0.55f, 0.08f}, kWood, {0, 0, 25});
            // The area is a quarter larger than the footprint, so the outermost stones can lie
            // outside the walls, which would otherwise hide them.
            Rubble(b, w * 1.25f, d * 1.25f, c, 6, 0.5f);
            break;
        }
        case Look::Destroyed: {
            const Color c = Shade(color, 0.45f);
            Box(b, {0, 0.08f, 0}, {w + 0.2f, 0.16f, d + 0.2f}, Shade(color, 0.35f));
            // Stumps of the walls and a heap of stones.
            Box(b, {-w * 0.35f, h * 0.16f, 0}, {w * 0.22f, h * 0.32f, d * 0.9f}, c, {0, 0, 6});
            Box(b, {w * 0.1f, h * 0.1f, -d * 0.4f}, {w * 0.7f, h * 0.2f, d * 0.18f}, c, {0, 8, 0});
            Box(b, {w * 0.4f, h * 0.22f, d * 0.3f}, {w * 0.16f, h * 0.44f, d * 0.2f}, c, {8, 0, 0});
            // With the walls gone the heap keeps to the footprint, with more and larger stones
            // than the damaged look has.
            Rubble(b, w, d, c, 14, 0.7f);
            break;
        }
    }
    return b.Build();
}

}  // namespace

std::shared_ptr<Mesh> BuildingTemplates::MakeLook(Look look, Vec3 size, Color color) {
    // Buildings of one size and colour share their meshes, so a base of equal forts is one draw.
    static MeshCache<LookKey> cache;
    // Floats are compared exactly, so even a tiny difference in size or colour produces a separate
    // mesh.
    const LookKey key{static_cast<int>(look), size.x, size.y, size.z, color.r, color.g, color.b, color.a};
    // The builder captures the arguments by reference, so it is valid only during this call.
    return cache.Get(key, [&] { return BuildLook(look, size, color); });
}

ParticleEffect* BuildingTemplates::BuildExplosion(GameObject& parent, Vec3 size) {
    GameObject* obj = parent.scene().CreateObject("Explosion", &parent);
    obj->transform().SetLocalPosition({0, size.y * 0.6f, 0});
    auto* fx = obj->AddComponent<ParticleEffect>();
    fx->duration = 1.2f;
    // Spread over the building's footprint.
    ParticleEmitter fire = kExplosionFire;
    // Changes a copy, since the constant is shared by all buildings. The longer side counts: a 4
    // by 6 footprint gives a fire radius of 1.5 and a smoke radius of 1.8.
    fire.spawnRadius = std::max(size.x, size.z) * 0.25f;
    fx->AddEmitter(fire);
    ParticleEmitter smoke = kExplosionSmoke;
    smoke.spawnRadius = std::max(size.x, size.z) * 0.3f;
    fx->AddEmitter(smoke);
    return fx;
}

// Takes the position in the building's own frame. `faceTo` must already be in place, because its
// world position is read here to aim the sparks.
TargetForEnemy* BuildingTemplates::BuildSlot(GameObject& building, Vec3 localPosition, Transform& faceTo) {
    Scene& scene = building.scene();
    GameObject* obj = scene.CreateObject("AttackSlot", &building);
    obj->transform().SetLocalPosition(localPosition);
    auto* slot = obj->AddComponent<TargetForEnemy>();

    // A faint ring where the attacker will stand.
    static const std::shared_ptr<Material> ringMaterial = [] {
        // Made once and shared by the rings of all slots, so changing it at run time would change
        // every ring.
        auto m = Material::Create(Color(1, 1, 1, 0.35f));
        m->SetBlendMode(BlendMode::Transparent);
        return m;
    }();
    GameObject* ring = scene.CreateObject("Ring", obj);
    ring->transform().SetLocalPosition({0, 0.03f, 0});
    auto* ringRenderer = ring->AddComponent<MeshRenderer>();
    ringRenderer->SetMesh(Meshes::Torus(0.45f, 0.05f, Color::Hex(0x3d2b1f), 16, 4));
    ringRenderer->SetSharedMaterial(ringMaterial);

    GameObject* sparksObj = scene.CreateObject("HitSparks", obj);
    sparksObj->transform().SetLocalPosition({0, 0.9f, 0});
    // The sparks and the aimed point are both raised by 0.9, which keeps the direction the same as
    // from the slot to `faceTo`.
    sparksObj->transform().LookAt(faceTo.position() + Vec3{0, 0.9f, 0});
    auto* sparks = sparksObj->AddComponent<ParticleEffect>();
    sparks->duration = 0.3f;
    sparks->AddEmitter(kHitSparks);

    // Where an attacker stands and what it turns to are separate: the slot gives the place,
    // `faceTo` the direction.
    slot->SetFollowTarget(&obj->transform());
    slot->SetRotationTarget(&faceTo);
    slot->SetHitParticles(sparks);
    return slot;
}

Template BuildingTemplates::HitMarker() {
    return {"BuildingHitMarker", [](GameObject& root) {
                // The shared marker has to be built first, because the loops below restyle the
                // children they find. Images of other shapes keep their look.
                RouteTemplates::Marker().build(root);
                // A square, where the incoming enemies' marker is round: told apart in grey too.
                for (Image* image : root.GetComponentsInChildren<Image>(true)) {
                    if (image->shape == ImageShape::Circle) {
                        image->shape = ImageShape::RoundedRect;
                        image->cornerRadius = 14;
                        image->SetColor(kHitMarker);
                    } else if (image->shape == ImageShape::Ring) {
                        image->shape = ImageShape::RoundedRect;
                        image->cornerRadius = 14;
                        // Zero alpha makes the former ring invisible in this colour.
                        image->SetColor(Color(0.25f, 0.12f, 0.05f, 0.0f));
                    }
                }
                for (MarkerArrow* arrow : root.GetComponentsInChildren<MarkerArrow>(true)) arrow->SetColor(kHitMarker);
                for (Text* text : root.GetComponentsInChildren<Text>(true)) {
                    text->SetText("!!");
                    text->SetColor(Color(0.2f, 0.1f, 0.05f));
                }
            }};
}

// The function holds its own copy of `data`, so the template stays usable after the level data is
// gone.
Template BuildingTemplates::Make(const LevelData::Building& data) {
    return {data.name, [data](GameObject& root) {
                Scene& scene = root.scene();
                root.SetLayer(GameLayers::kBuilding);
                // Level file points are relative to the level's origin.
                root.transform().SetLocalPosition(data.position);
                root.transform().SetLocalEulerAngles({0, data.rotation, 0});
                // Solid: the character walks around the base, not through it.
                root.AddComponent<BoxCollider>()->SetSize({data.size.x, data.size.y, data.size.z});

                GameObject* bodyObj = scene.CreateObject("Body", &root);
                auto* body = bodyObj->AddComponent<MeshRenderer>();
                body->SetMesh(MakeLook(Look::Intact, data.size, data.color));
                // The colours are already in the mesh, and white leaves them as they are. Each
                // building gets its own material here.
                body->SetSharedMaterial(Material::Create(Color::White()));
                body->castShadow = true;

                // The point the slots face, at 40% of the height. It has to exist and be placed
                // before the first slot is built.
                GameObject* centre = scene.CreateObject("Centre", &root);
                centre->transform().SetLocalPosition({0, data.size.y * 0.4f, 0});

                auto* building = root.AddComponent<BaseBuilding>();
                std::vector<TargetForEnemy*> slots;
                // Slots are given in level coordinates but become children of the turned root, so
                // the offset is turned back first. With a rotation of 180, an offset of (0, 0, -3)
                // becomes (0, 0, 3) locally, and the root's rotation restores it.
                const Quat toLocal = Quat::Euler(0, data.rotation, 0).Inverse();
                for (const auto& s : data.slots)
                    slots.push_back(BuildSlot(root, toLocal * (s.position - data.position), centre->transform()));
                building->SetEnemyTargets(std::move(slots));
                // One renderer serves both roles: its material flashes on a hit, and its mesh is
                // replaced as the building breaks.
                building->SetRenderer(body);
                building->SetFilter(body);
                // Only the body shakes; the collider and the attack slots belong to the root and
                // hold still.
                building->SetTransformToHit(&bodyObj->transform());
                building->SetHitColor(kHitColor);
                building->SetHitDuration(kHitDuration);
                // The order matters: BaseBuilding takes index 0 as damaged and index 1 as
                // destroyed. Making both here avoids building a mesh in the middle of a fight.
                building->SetMeshes(
                    {MakeLook(Look::Damaged, data.size, data.color), MakeLook(Look::Destroyed, data.size, data.color)});
                building->SetExplosion(BuildExplosion(root, data.size));
                building->SetHitPoints(data.hitPoints);
            }};
}

}  // namespace sf
