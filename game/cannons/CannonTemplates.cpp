#include "game/cannons/CannonTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Canvas.h"
#include "game/cannons/BulletGainPopup.h"
#include "game/cannons/BulletRecharger.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonMorphRig.h"
#include "game/cannons/CannonRangeColors.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonUpgrader.h"
#include "game/cannons/CannonView.h"
#include "game/cannons/FirstLevelCannonAnimator.h"
#include "game/cannons/SecondLevelCannonAnimator.h"
#include "game/cannons/ThirdLevelCannonAnimator.h"
#include "game/common/FaceCamera.h"
#include "game/common/LineDrawing.h"
#include "game/common/TemplateParts.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {
namespace {

constexpr Color kCardboard = Color::Hex(0xc9a16b);
constexpr Color kCardboardDark = Color::Hex(0x9c7748);
constexpr Color kCardboardInside = Color::Hex(0xa8834f);
constexpr Color kPrint = Color::Hex(0x26221f);
constexpr Color kSteel = Color::Hex(0x6b7280);
constexpr Color kSteelDark = Color::Hex(0x2d3440);
constexpr Color kSteelLight = Color::Hex(0xa3aab5);
constexpr Color kStripe = Color::Hex(0xf8fafc);

// The cannon's particle effects, an emitter a row: the merge's white smoke and its white and
// pale blue sparks, and the ring of brass sparks of a bullet pack landing in the cannon.
const ParticleEmitter kMergeSmoke{.maxParticles = 32,
                                  .bursts = {{0, 28}},
                                  .startLifetime = {0.6f, 0.9f},
                                  .startSpeed = {2, 4.5f},
                                  .startSize = {0.7f, 1.1f},
                                  .startColorA = Color::White(),
                                  .startColorB = Color::Hex(0xe2e8f0),
                                  .spawnRadius = 0.9f,
                                  .gravity = -1.5f,
                                  .drag = 3,
                                  .sizeAtEnd = 1.8f,
                                  .colorAtEnd = {1, 1, 1, 0}};
const ParticleEmitter kMergeSparks{.maxParticles = 28,
                                   .bursts = {{0, 24}},
                                   .startLifetime = {0.5f, 0.8f},
                                   .startSpeed = {5, 8},
                                   .startSize = {0.2f, 0.3f},
                                   .startColorA = Color::Hex(0xffffff),
                                   .startColorB = Color::Hex(0x7dd3fc),
                                   .gravity = 6,
                                   .sizeAtEnd = 0.3f};
const ParticleEmitter kPackSparks{.maxParticles = 16,
                                  .bursts = {{0, 14}},
                                  .startLifetime = {0.3f, 0.5f},
                                  .startSpeed = {3, 5},
                                  .startSize = {0.16f, 0.24f},
                                  .startColorA = Color::Hex(0xf2c14e),
                                  .startColorB = Color::Hex(0xe0a526),
                                  .gravity = 5,
                                  .sizeAtEnd = 0.3f};

constexpr float kHalf = CannonTemplates::kBoxWidth * 0.5f;
constexpr float kWall = 0.03f;         // metres, cardboard thickness
constexpr float kLidY = 0.49f;         // metres, centre of the closed lid
constexpr float kTrayShare = 0.15f;    // the open walls keep this share of their height
constexpr float kLidShare = 0.45f;     // the lid lying open keeps this share of its length
constexpr float kShrink = 0.15f;       // the folded cannon keeps this share of its size, inside the box
constexpr float kPedestalTop = 0.16f;  // model units, where the turret turns (the rotation base)
constexpr float kModelScale = 1.4f;    // the cannon's model to the box's units

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Mat4 Place(Vec3 at, Vec3 euler = {}, Vec3 scale = Vec3::One()) { return Mat4::TRS(at, Quat::Euler(euler), scale); }

/// `open` with everything drawn together towards `centre` to `kShrink` of its size.
Mat4 Shrunk(Vec3 centre, const Mat4& open) {
    return Mat4::Translation(centre) * Mat4::Scale(Vec3::One() * kShrink) * Mat4::Translation(-centre) * open;
}

/// Appends `piece` placed by `open` in the open pose, with its box pose (blend shape 0) placed
/// by `boxed`: the two poses of one piece, vertex for vertex.
void AddMorph(MeshBuilder& b, const std::shared_ptr<Mesh>& piece, const Mat4& open, const Mat4& boxed) {
    MeshBuilder one;
    one.Append(*piece, open);
    std::shared_ptr<Mesh> posed = one.Build();
    std::vector<Vec3> box;
    box.reserve(piece->vertices().size());
    for (const MeshVertex& v : piece->vertices()) box.push_back(boxed.MultiplyPoint(v.position));
    posed->SetMorphTarget(std::move(box));
    b.Append(*posed);
}

/// A cannon part: `piece` at `at` when open, drawn into `centre` when boxed.
void AddPart(MeshBuilder& b, const std::shared_ptr<Mesh>& piece, const Mat4& at, Vec3 centre) {
    AddMorph(b, piece, at, Shrunk(centre, at));
}

// The box ---------------------------------------------------------------------------------

/// A cannon printed flat on a face, seen from its side: the barrel raised a little to the
/// right with its breech and muzzle, a spoked wheel under it and the carriage's trail. Drawn
/// on a face looking up (x right, z up the print); `face` puts it onto its face in the box
/// pose, `toOpen` carries the box pose to the open one. Thicker parts print over thinner ones.
void CannonPrint(MeshBuilder& b, const Mat4& face, const Mat4& toOpen) {
    auto put = [&](const std::shared_ptr<Mesh>& part, Vec3 p, float turn = 0) {
        const Mat4 boxed = face * Place(p, {0, turn, 0});
        AddMorph(b, part, toOpen * boxed, boxed);
    };
    const Vec3 wheel{-0.05f, 0, -0.13f};
    put(Meshes::Box({0.32f, 0.02f, 0.07f}, kPrint), {-0.2f, 0, -0.2f}, -25);
    put(Meshes::Cylinder(0.17f, 0.02f, kPrint, 16), wheel);
    put(Meshes::Cylinder(0.125f, 0.026f, kCardboard, 16), wheel);
    put(Meshes::Box({0.25f, 0.032f, 0.035f}, kPrint), wheel, 45);
    put(Meshes::Box({0.25f, 0.032f, 0.035f}, kPrint), wheel, -45);
    put(Meshes::Cylinder(0.045f, 0.034f, kPrint, 8), wheel);
    put(Meshes::Box({0.56f, 0.04f, 0.14f}, kPrint), {0.06f, 0, 0.04f}, -15);
    put(Meshes::Cylinder(0.1f, 0.04f, kPrint, 12), {-0.21f, 0, -0.035f});
    put(Meshes::Box({0.07f, 0.04f, 0.21f}, kPrint), {0.33f, 0, 0.115f}, -15);
}

/// The cardboard: closed it is a box with its lid on; open its walls have sunk into a low tray
/// under the cannon and the lid lies folded out on the ground behind it (+z).
std::shared_ptr<Mesh> BoxMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        const Mat4 sink = Mat4::Scale({1, kTrayShare, 1});
        const Mat4 stay = Mat4::Identity();
        auto piece = [&](const std::shared_ptr<Mesh>& m, const Mat4& boxed, const Mat4& toOpen) {
            AddMorph(b, m, toOpen * boxed, boxed);
        };
        const float h = kLidY - 0.02f;  // wall height above the bottom
        piece(Meshes::Box({CannonTemplates::kBoxWidth, 0.02f, CannonTemplates::kBoxWidth}, kCardboardInside),
              Place({0, 0.01f, 0}), stay);
        for (float side : {-1.0f, 1.0f}) {
            piece(Meshes::Box({kWall, h, CannonTemplates::kBoxWidth}, kCardboard),
                  Place({side * (kHalf - kWall * 0.5f), 0.02f + h * 0.5f, 0}), sink);
            piece(Meshes::Box({CannonTemplates::kBoxWidth - 2 * kWall, h, kWall}, kCardboard),
                  Place({0, 0.02f + h * 0.5f, side * (kHalf - kWall * 0.5f)}), sink);
        }
        // The lid turns over its back edge and lies shortened on the ground behind the tray.
        const Vec3 hinge{0, kLidY, kHalf};
        const Mat4 lidOpen = Mat4::Translation({0, 0.012f, kHalf + 0.02f}) *
                             Mat4::TRS({}, Quat::Euler(180, 0, 0), Vec3::One()) * Mat4::Scale({1, 1, kLidShare}) *
                             Mat4::Translation(-hinge);
        piece(Meshes::RoundedBox({CannonTemplates::kBoxWidth + 0.01f, 0.02f, CannonTemplates::kBoxWidth + 0.01f},
                                 0.008f, kCardboard),
              Place({0, kLidY, 0}), lidOpen);
        // A strip of tape over the lid and down the front, the cannon print on both.
        piece(Meshes::Box({0.13f, 0.012f, CannonTemplates::kBoxWidth + 0.014f}, kCardboardDark),
              Place({-0.3f, kLidY + 0.016f, 0}), lidOpen);
        piece(Meshes::Box({0.13f, h, 0.012f}, kCardboardDark), Place({-0.3f, 0.02f + h * 0.5f, -kHalf - 0.006f}), sink);
        CannonPrint(b, Mat4::TRS({0.04f, kLidY + 0.018f, 0.06f}, Quat::Identity(), Vec3::One() * 1.1f), lidOpen);
        CannonPrint(b, Mat4::TRS({0.06f, 0.25f, -kHalf - 0.008f}, Quat::Euler(-90, 0, 0), Vec3::One() * 0.7f), sink);
        return b.Build();
    }();
    return mesh;
}

// The cannon --------------------------------------------------------------------------------

/// What a level's look is made of, in the rotation base's frame.
struct LookShape {
    std::vector<Vec3> barrelPivots;  ///< where each kicking barrel (or the spinning cluster) sits
    std::vector<Vec3> muzzles;       ///< in the barrel's frame, one list shared by every barrel
    bool cluster = false;            ///< the third level's spinning barrels
};

LookShape ShapeOf(int look) {
    LookShape s;
    if (look == 1) {
        s.barrelPivots = {{0, 0.14f, 0.16f}};
        s.muzzles = {{0, 0, 0.56f}};
    } else if (look == 2) {
        s.barrelPivots = {{-0.14f, 0.15f, 0.22f}, {0.14f, 0.15f, 0.22f}};
        s.muzzles = {{0, 0, 0.53f}};
    } else {
        s.cluster = true;
        s.barrelPivots = {{0, 0.16f, 0.28f}};
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * kPi / 3.0f;
            s.muzzles.push_back({0.085f * std::cos(a), 0.085f * std::sin(a), 0.56f});
        }
    }
    return s;
}

int LookOf(int level) { return std::clamp(level, 1, CannonTemplates::kLookLevels); }

std::shared_ptr<Mesh> PedestalMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        const Vec3 centre{0, 0.1f, 0};
        AddPart(b, Meshes::Cylinder(0.34f, 0.1f, kSteelDark, 20), Place({0, 0.07f, 0}), centre);
        AddPart(b, Meshes::Cylinder(0.27f, 0.04f, kSteel, 20), Place({0, 0.14f, 0}), centre);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            AddPart(b, Meshes::Box({0.05f, 0.03f, 0.05f}, kSteelLight),
                    Place({0.3f * std::cos(a), 0.125f, 0.3f * std::sin(a)}), centre);
        }
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> TurretMesh(int look) {
    MeshBuilder b;
    const Color paint = CannonTemplates::LevelColor(look);
    const Color paintDark = Shade(paint, 0.7f);
    const Vec3 c{};              // the rotation base's origin
    const Vec3 along{90, 0, 0};  // a cylinder turned from y onto z
    float top = 0, stripeLength = 0, stripeZ = 0;
    if (look == 1) {
        AddPart(b, Meshes::RoundedBox({0.46f, 0.24f, 0.46f}, 0.07f, paint), Place({0, 0.12f, -0.02f}), c);
        AddPart(b, Meshes::Cylinder(0.12f, 0.1f, kSteel, 14), Place({0, 0.14f, 0.2f}, along), c);
        AddPart(b, Meshes::Box({0.2f, 0.06f, 0.08f}, paintDark), Place({0, 0.08f, -0.27f}), c);
        top = 0.24f;
        stripeLength = 0.3f;
        stripeZ = -0.02f;
    } else if (look == 2) {
        AddPart(b, Meshes::RoundedBox({0.64f, 0.26f, 0.5f}, 0.07f, paint), Place({0, 0.13f, -0.02f}), c);
        // A dark deck under the stripes: its orange greys as pale as the range disc it stands on.
        AddPart(b, Meshes::Box({0.5f, 0.02f, 0.4f}, kSteelDark), Place({0, 0.265f, -0.03f}), c);
        AddPart(b, Meshes::Box({0.54f, 0.18f, 0.06f}, kSteel), Place({0, 0.15f, 0.23f}), c);
        for (float x : {-0.14f, 0.14f})
            AddPart(b, Meshes::Cylinder(0.085f, 0.06f, kSteelDark, 12), Place({x, 0.15f, 0.26f}, along), c);
        for (float x : {-0.24f, 0.24f})
            AddPart(b, Meshes::Box({0.08f, 0.07f, 0.3f}, paintDark), Place({x, 0.04f, -0.04f}), c);
        top = 0.275f;
        stripeLength = 0.32f;
        stripeZ = -0.03f;
    } else {
        // The biggest body, with drums out at the sides: the top level reads by its bulk too.
        AddPart(b, Meshes::RoundedBox({0.76f, 0.34f, 0.64f}, 0.08f, paint), Place({0, 0.17f, -0.05f}), c);
        for (float x : {-0.45f, 0.45f}) {
            AddPart(b, Meshes::Cylinder(0.13f, 0.12f, kSteel, 14), Place({x, 0.15f, -0.08f}, {0, 0, 90}), c);
            AddPart(b, Meshes::Cylinder(0.07f, 0.13f, kSteelDark, 10), Place({x, 0.15f, -0.08f}, {0, 0, 90}), c);
        }
        AddPart(b, Meshes::Cylinder(0.15f, 0.12f, kSteelDark, 16), Place({0, 0.16f, 0.26f}, along), c);
        top = 0.34f;
        stripeLength = 0.4f;
        stripeZ = -0.07f;
    }
    // One white stripe over the top per level.
    const int stripes = look;
    for (int i = 0; i < stripes; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(stripes - 1)) * 0.11f;
        AddPart(b, Meshes::Box({0.06f, 0.014f, stripeLength}, kStripe), Place({x, top + 0.004f, stripeZ}), c);
    }
    return b.Build();
}

/// One kicking barrel along +z from its pivot, or the third level's cluster of six.
std::shared_ptr<Mesh> BarrelMesh(int look, Vec3 pivot) {
    MeshBuilder b;
    const Vec3 c = -pivot;  // the rotation base's origin, in the barrel's frame
    const Vec3 along{90, 0, 0};
    if (look == 1) {
        AddPart(b, Meshes::Cylinder(0.1f, 0.12f, kSteel, 14), Place({0, 0, 0.02f}, along), c);
        AddPart(b, Meshes::Cylinder(0.07f, 0.5f, kSteelDark, 14), Place({0, 0, 0.27f}, along), c);
        AddPart(b, Meshes::Cylinder(0.09f, 0.09f, kSteel, 14), Place({0, 0, 0.5f}, along), c);
        AddPart(b, Meshes::Cylinder(0.05f, 0.1f, kPrint, 10), Place({0, 0, 0.51f}, along), c);
    } else if (look == 2) {
        AddPart(b, Meshes::Cylinder(0.06f, 0.5f, kSteelDark, 12), Place({0, 0, 0.25f}, along), c);
        AddPart(b, Meshes::Cylinder(0.078f, 0.07f, kSteel, 12), Place({0, 0, 0.48f}, along), c);
        AddPart(b, Meshes::Cylinder(0.04f, 0.08f, kPrint, 10), Place({0, 0, 0.49f}, along), c);
    } else {
        AddPart(b, Meshes::Cylinder(0.03f, 0.56f, kSteel, 8), Place({0, 0, 0.28f}, along), c);
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * kPi / 3.0f;
            AddPart(b, Meshes::Cylinder(0.032f, 0.52f, kSteelDark, 8),
                    Place({0.085f * std::cos(a), 0.085f * std::sin(a), 0.28f}, along), c);
        }
        for (float z : {0.08f, 0.46f})
            AddPart(b, Meshes::Cylinder(0.13f, 0.035f, kSteel, 16), Place({0, 0, z}, along), c);
    }
    return b.Build();
}

struct LookMeshes {
    std::shared_ptr<Mesh> turret;
    std::vector<std::shared_ptr<Mesh>> barrels;
};

const LookMeshes& MeshesOf(int look) {
    static const std::vector<LookMeshes> looks = [] {
        std::vector<LookMeshes> all;
        for (int l = 1; l <= CannonTemplates::kLookLevels; ++l) {
            LookMeshes m;
            m.turret = TurretMesh(l);
            for (const Vec3& pivot : ShapeOf(l).barrelPivots) m.barrels.push_back(BarrelMesh(l, pivot));
            all.push_back(std::move(m));
        }
        return all;
    }();
    return looks[static_cast<size_t>(LookOf(look) - 1)];
}

using TemplateParts::Node;
using TemplateParts::Show;

/// The view of one level, boxed as made: its parts at full box weight under a parent at scale 1.
CannonView* BuildView(GameObject& root, int level) {
    const int look = LookOf(level);
    const LookShape shape = ShapeOf(look);
    const LookMeshes& meshes = MeshesOf(look);

    GameObject* viewObj = Node(root, "Level" + std::to_string(level) + "View");
    GameObject* rescale = Node(*viewObj, "Rescale");
    rescale->transform().SetLocalScale(Vec3::One() * CannonView::kBoxScale);
    std::vector<MeshRenderer*> parts;
    parts.push_back(Show(*Node(*rescale, "Box"), BoxMesh(), true));
    // The cannon stands larger than the box it folds into: its parts are drawn in to nothing
    // much inside the box.
    GameObject* model = Node(*rescale, "Model");
    model->transform().SetLocalScale(Vec3::One() * kModelScale);
    parts.push_back(Show(*Node(*model, "Pedestal"), PedestalMesh(), false));
    GameObject* base = Node(*model, "RotationBase", {0, kPedestalTop, 0});
    parts.push_back(Show(*Node(*base, "Turret"), meshes.turret, true));
    std::vector<Transform*> barrels;
    std::vector<Transform*> muzzles;
    for (size_t i = 0; i < shape.barrelPivots.size(); ++i) {
        GameObject* barrel = Node(*base, shape.barrelPivots.size() > 1 ? "Barrel" + std::to_string(i + 1) : "Barrel",
                                  shape.barrelPivots[i]);
        parts.push_back(Show(*barrel, meshes.barrels[i], false));
        barrels.push_back(&barrel->transform());
        int m = 0;
        for (const Vec3& at : shape.muzzles)
            muzzles.push_back(&Node(*barrel, "Muzzle" + std::to_string(m++), at)->transform());
    }

    auto* animator = viewObj->AddComponent<Animator>();
    animator->AddState(CannonView::kFoldState, 0, CannonView::kFoldTime);
    animator->AddState(CannonView::kUnfoldState, 0, CannonView::kFoldTime);
    std::vector<int> partIndices;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        animator->SetBlendShapeWeight(i, 0, CannonView::kBoxWeight);  // made boxed
        partIndices.push_back(i);
    }
    viewObj->AddComponent<CannonMorphRig>()->SetParts(animator, parts);
    if (shape.cluster)
        viewObj->AddComponent<ThirdLevelCannonAnimator>()->SetBarrel(barrels.front());
    else if (barrels.size() == 2)
        viewObj->AddComponent<SecondLevelCannonAnimator>()->SetBarrels(barrels[0], barrels[1]);
    else
        viewObj->AddComponent<FirstLevelCannonAnimator>()->SetBarrel(barrels.front());

    auto* view = viewObj->AddComponent<CannonView>();
    view->SetCannonParts(std::move(partIndices));
    view->SetRescaleParentTransform(&rescale->transform());
    view->SetRotationBase(&base->transform());
    view->SetAnimator(animator);
    view->SetBulletSpawnPoints(std::move(muzzles));
    return view;
}

/// The merge's burst (kMergeSmoke, kMergeSparks).
ParticleEffect* Poof(GameObject& root) {
    GameObject* obj = Node(root, "Poof", {0, 1.0f, 0});
    auto* poof = obj->AddComponent<ParticleEffect>();
    poof->duration = 1;
    poof->AddEmitter(kMergeSmoke);
    poof->AddEmitter(kMergeSparks);
    return poof;
}

/// A bullet pack landing in the cannon (kPackSparks).
ParticleEffect* Puff(GameObject& root) {
    GameObject* obj = Node(root, "Puff", {0, 0.8f, 0});
    auto* puff = obj->AddComponent<ParticleEffect>();
    puff->duration = 0.6f;
    puff->AddEmitter(kPackSparks);
    return puff;
}

}  // namespace

Color CannonTemplates::LevelColor(int level) {
    switch (LookOf(level)) {
        case 1: return Color::Hex(0x3b82f6);
        case 2: return Color::Hex(0xf59e0b);
        default: return Color::Hex(0xd946ef);
    }
}

std::vector<std::shared_ptr<Mesh>> CannonTemplates::ViewParts(int level) {
    const LookMeshes& meshes = MeshesOf(level);
    std::vector<std::shared_ptr<Mesh>> parts = {BoxMesh(), PedestalMesh(), meshes.turret};
    parts.insert(parts.end(), meshes.barrels.begin(), meshes.barrels.end());
    return parts;
}

int CannonTemplates::BarrelCount(int level) { return static_cast<int>(ShapeOf(LookOf(level)).barrelPivots.size()); }

int CannonTemplates::MuzzleCount(int level) {
    const LookShape shape = ShapeOf(LookOf(level));
    return static_cast<int>(shape.barrelPivots.size() * shape.muzzles.size());
}

Template CannonTemplates::Make(const CannonSettings* settings, std::vector<const CannonSettings*> ladder) {
    return {"Cannon", [settings, ladder](GameObject& root) {
                int levels = settings ? settings->Level : 1;
                for (const CannonSettings* s : ladder)
                    if (s) levels = std::max(levels, s->Level);
                const int made = std::max(settings ? settings->Level : 1, 1);

                // Heavy and draggy: in the moment it stands before its body turns kinematic, a
                // cannon set down at the character's feet pushes the character away, not itself.
                auto* body = root.AddComponent<Rigidbody>();
                body->SetMass(kMass);
                body->SetDrag(8);
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                auto* solid = root.AddComponent<SphereCollider>();
                solid->SetRadius(kSolidRadius);
                auto* range = root.AddComponent<SphereCollider>();
                range->SetIsTrigger(true);
                auto* line = root.AddComponent<LineDrawing>();
                line->SetEnabled(false);
                line->blend = BlendMode::Transparent;

                std::vector<CannonView*> views;
                std::vector<Color> discColors;
                for (int level = 1; level <= std::max(levels, 1); ++level) {
                    CannonView* view = BuildView(root, level);
                    if (level != made) view->gameObject().SetActive(false);
                    views.push_back(view);
                    const Color paint = LevelColor(level);
                    discColors.push_back({paint.r, paint.g, paint.b, kDiscAlpha});
                }

                auto* cannon = root.AddComponent<Cannon>();
                cannon->SetTrigger(range);
                cannon->SetCollider(solid);
                cannon->SetRigidbody(body);
                cannon->SetLine(line);
                // A tint over the ground, not added light: lit up, two discs over each other grey
                // to white, and the pale cannons on them read pale on pale.
                cannon->SetBlendMode(BlendMode::Transparent);
                cannon->SetCannonView(views[static_cast<size_t>(std::min(made, static_cast<int>(views.size())) - 1)]);
                cannon->SetColor(discColors[static_cast<size_t>(std::min(made, static_cast<int>(views.size())) - 1)]);
                root.AddComponent<CannonRangeColors>()->SetParts(cannon, line, discColors, 0.9f);

                // The zone the character finds a deployed cannon in; packs handed there load it.
                GameObject* zoneObj = Node(root, "Zone");
                auto* zone = zoneObj->AddComponent<SphereCollider>();
                zone->SetIsTrigger(true);
                zone->SetRadius(kZoneTriggerRadius);
                auto* upgrader = zoneObj->AddComponent<CannonUpgrader>();
                upgrader->SetCannon(cannon);
                upgrader->SetCannonSettingsList(ladder);
                upgrader->SetViews(views);
                upgrader->SetTrigger(zone);
                upgrader->SetPoof(Poof(root));
                auto* recharger = zoneObj->AddComponent<BulletRecharger>();
                recharger->SetCannon(cannon);
                recharger->SetPuff(Puff(root));

                // "+10" over the cannon when it is loaded.
                GameObject* gain = Node(root, "BulletGain");
                gain->AddComponent<FaceCamera>();
                GameObject* gainCanvas = Node(*gain, "Canvas");
                gainCanvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                gainCanvas->transform().SetLocalScale({0.014f, 0.014f, 0.014f});
                RectTransform::Of(*gainCanvas).SetSizeDelta({220, 90});
                Text* gainLabel = UiTemplateKit::ChildText(*gainCanvas, "Label", "", 76, Color::Hex(0xffd23f));
                gainLabel->outlineWidth = 7;
                gainLabel->outlineColor = Color::Hex(0x1e293b);
                auto* popup = root.AddComponent<BulletGainPopup>();
                popup->SetCannon(cannon);
                popup->SetLabel(gain, gainLabel);
            }};
}

}  // namespace sf
