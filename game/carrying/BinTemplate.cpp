/*
 * Assembles the bin from a trigger root, a solid can with a hinged lid, a ground ring and two
 * target points. The can, ring and lid meshes are each built once and shared. The Bin component
 * plays states on the root's animator when an item is thrown in, and the lid rig turns the lid to
 * match, so the animator is the only link between the two.
 */
#include "game/carrying/BinTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/carrying/Bin.h"
#include "game/carrying/BinLidRig.h"
#include "game/common/TemplateParts.h"

namespace sf {
namespace {

constexpr Color kCan = Color::Hex(0x55707f);
constexpr Color kCanDark = Color::Hex(0x3b4f5a);
constexpr Color kRib = Color::Hex(0x8aa3b0);
constexpr Color kInside = Color::Hex(0x1b1f22);
constexpr Color kBadge = Color::Hex(0x2f9e44);
constexpr Color kCoin = Color::Hex(0xffd23f);
constexpr Color kCoinDark = Color::Hex(0xd9a400);

using TemplateParts::Add;

std::shared_ptr<Mesh> CanMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const float r = BinTemplate::kRadius, h = BinTemplate::kHeight;
        MeshBuilder b;
        Add(b, Meshes::Cylinder(r + 0.06f, 0.1f, kCanDark, 20), {0, 0.05f, 0});
        Add(b, Meshes::Cylinder(r, h - 0.1f, kCan, 20), {0, 0.1f + (h - 0.1f) * 0.5f, 0});
        for (float y : {0.35f, 0.7f, 1.05f}) Add(b, Meshes::Torus(r + 0.01f, 0.035f, kRib, 20, 4), {0, y, 0});
        Add(b, Meshes::Torus(r - 0.02f, 0.06f, kRib, 20, 4), {0, h, 0});
        Add(b, Meshes::Cylinder(r - 0.06f, 0.02f, kInside, 20), {0, h - 0.01f, 0});
        // A green badge with a coin on the front: what goes in is paid back.
        Add(b, Meshes::Cylinder(0.3f, 0.04f, kBadge, 16), {0, 0.72f, -r - 0.01f}, {-90, 0, 0});
        // Each disc reaches further out than the one behind it, or it would be hidden: the fronts
        // lie 0.03, 0.055 and 0.065 m beyond the can's radius.
        Add(b, Meshes::Cylinder(0.19f, 0.05f, kCoin, 14), {0, 0.72f, -r - 0.03f}, {-90, 0, 0});
        Add(b, Meshes::Cylinder(0.12f, 0.06f, kCoinDark, 12), {0, 0.72f, -r - 0.035f}, {-90, 0, 0});
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> RimMesh() {
    // The tube's own thickness is taken off the ring's radius, so its outer edge lies at
    // kRimRadius: 1.46 + 0.04 = 1.5.
    static const std::shared_ptr<Mesh> mesh = Meshes::Torus(BinTemplate::kRimRadius - 0.04f, 0.04f, kRib, 40, 4);
    return mesh;
}

/// The lid as it hangs from its hinge at the back edge: it lies towards -z from there.
std::shared_ptr<Mesh> LidMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const float r = BinTemplate::kRadius;
        MeshBuilder b;
        // The origin is the hinge, not the lid's centre, so turning the object swings the lid
        // about its back edge.
        Add(b, Meshes::Cylinder(r + 0.05f, 0.1f, kCanDark, 20), {0, 0.05f, -r});
        Add(b, Meshes::Cylinder(r - 0.1f, 0.06f, kCan, 20), {0, 0.12f, -r});
        Add(b, Meshes::Box({0.42f, 0.08f, 0.1f}, kRib), {0, 0.23f, -r});
        for (float x : {-0.19f, 0.19f}) Add(b, Meshes::Box({0.06f, 0.12f, 0.1f}, kRib), {x, 0.17f, -r});
        Add(b, Meshes::Cylinder(0.05f, 0.4f, kRib, 8), {0, 0.02f, 0}, {0, 0, 90});
        return b.Build();
    }();
    return mesh;
}

}  // namespace

Template BinTemplate::Make(const LevelData::Bin& data) {
    // The level data is captured by copy, because the callback can run after the caller's
    // reference has gone.
    return {"Bin", [data](GameObject& root) {
                Scene& scene = root.scene();
                root.transform().SetLocalPosition(data.position);
                root.transform().SetLocalEulerAngles({0, data.rotation, 0});
                auto* volume = root.AddComponent<SphereCollider>();
                volume->SetIsTrigger(true);
                // The radius is 1.5 + 0.45 - 1.0 = 0.95: a courier volume of 1.0 meets it 1.95 m
                // from the centre, just as a body of 0.45 reaches the 1.5 m ring.
                volume->SetRadius(kVolumeRadius);
                // The can itself is solid (a static child: its contacts are not the bin's).
                GameObject* can = scene.CreateObject("Can", &root);
                // At 0.75 m this stays inside the trigger, so the character can reach the
                // hand-over distance before the can stops it.
                can->AddComponent<SphereCollider>()->SetRadius(kRadius + 0.05f);
                auto* canRenderer = can->AddComponent<MeshRenderer>();
                canRenderer->SetMesh(CanMesh());
                canRenderer->castShadow = true;
                canRenderer->isStatic = true;  // only the lid moves: the can is merged with the scenery
                GameObject* lid = scene.CreateObject("Lid", can);
                // The hinge sits on the can's back edge at its top; the lid mesh reaches kRadius
                // towards -z from there, which centres it over the can.
                lid->transform().SetLocalPosition({0, kHeight, kRadius});
                lid->AddComponent<MeshRenderer>()->SetMesh(LidMesh());

                // The ring on the ground: stepping onto it is what hands items over.
                GameObject* ring = scene.CreateObject("Rim", &root);
                ring->transform().SetLocalPosition({0, 0.02f, 0});
                auto* ringRenderer = ring->AddComponent<MeshRenderer>();
                ringRenderer->SetMesh(RimMesh());
                ringRenderer->isStatic = true;

                GameObject* itemTarget = scene.CreateObject("ItemTarget", &root);
                itemTarget->transform().SetLocalPosition({0, kHeight * 0.6f, 0});
                GameObject* moneyTarget = scene.CreateObject("MoneyTarget", &root);
                // This is 2 m out on the badge's side, half a metre beyond the ring, and it turns
                // with the bin's rotation.
                moneyTarget->transform().SetLocalPosition({0, 0, -(kRadius + 1.3f)});

                auto* animator = root.AddComponent<Animator>();
                // Both names must match the strings Bin plays, and the lid rig follows the same
                // two states.
                animator->AddState("trashcan", 0, 1, true);
                animator->AddState("trashcan_Open1", 0, 0.3f, false);
                root.AddComponent<BinLidRig>()->SetParts(animator, &lid->transform());

                // Until a money pool is set, the bin still takes items but pays nothing back.
                auto* bin = root.AddComponent<Bin>();
                bin->SetResourceTarget(&itemTarget->transform());
                bin->SetMoneyTarget(&moneyTarget->transform());
                bin->SetAnimator(animator);
            }};
}

}  // namespace sf
