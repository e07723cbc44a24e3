#include "game/templates/ItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/Cannon.h"

namespace sf {
namespace {

constexpr Color kCrate = Color::Hex(0x5a7a2e);
constexpr Color kCrateDark = Color::Hex(0x3b5220);
constexpr Color kBand = Color::Hex(0xf2c14e);
constexpr Color kBrass = Color::Hex(0xe0a526);
constexpr Color kTip = Color::Hex(0xb5652b);
constexpr Color kCardboard = Color::Hex(0xc9a16b);
constexpr Color kCardboardDark = Color::Hex(0x9c7748);
constexpr Color kPrint = Color::Hex(0x26221f);

void Add(MeshBuilder& b, const std::shared_ptr<Mesh>& part, Vec3 at, Vec3 euler = {}) {
    b.Append(*part, Mat4::TRS(at, Quat::Euler(euler), Vec3::One()));
}

/// A cannon printed flat on a face, seen from its side: the barrel raised a little to the
/// right with its breech and muzzle, a spoked wheel under it and the carriage's trail. Drawn on
/// a face looking up (x right, z up the print); `toFace` turns it onto its face, `at` is the
/// face's centre. Thicker parts print over thinner ones.
void CannonPrint(MeshBuilder& b, Vec3 at, Vec3 toFace, float scale) {
    const Mat4 face = Mat4::TRS(at, Quat::Euler(toFace), Vec3::One() * scale);
    auto put = [&](const std::shared_ptr<Mesh>& part, Vec3 p, float turn = 0) {
        b.Append(*part, face * Mat4::TRS(p, Quat::Euler(0, turn, 0), Vec3::One()));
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

}  // namespace

// Built on the first call and kept in a static, so every pack shares one mesh; changing it changes
// them all.
std::shared_ptr<Mesh> ItemTemplates::BulletPackMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        const float w = 0.86f, d = 0.6f, h = 0.28f;
        Add(b, Meshes::RoundedBox({w, h, d}, 0.04f, kCrate), {0, h * 0.5f, 0});
        // Trim is 0.03 m larger than the crate, so it stands 0.015 m proud per side instead of
        // lying flush with it.
        Add(b, Meshes::Box({w + 0.03f, 0.05f, d + 0.03f}, kCrateDark), {0, h, 0});
        Add(b, Meshes::Box({w + 0.015f, 0.08f, d + 0.015f}, kBand), {0, h * 0.46f, 0});
        // Two rows of fat bullets standing in the open crate: brass cases with copper tips.
        const auto shell = Meshes::Cylinder(0.078f, 0.12f, kBrass, 10);
        const auto tip = Meshes::Cone(0.078f, 0.1f, kTip, 10);
        for (float x : {-0.27f, 0.0f, 0.27f})
            for (float z : {-0.13f, 0.13f}) {
                Add(b, shell, {x, h + 0.02f + 0.06f, z});
                // Tips set the total height: centred at 0.28 + 0.19 = 0.47 and 0.1 tall, they end
                // at 0.52, exactly kHeight.
                Add(b, tip, {x, h + 0.14f + 0.05f, z});
            }
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> ItemTemplates::BoxedCannonMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        const float w = 0.9f, h = 0.5f;
        Add(b, Meshes::RoundedBox({w, h, w}, 0.025f, kCardboard), {0, h * 0.5f, 0});
        // A strip of tape over the flaps' seam, down the front and the back.
        Add(b, Meshes::Box({0.13f, h + 0.012f, w + 0.014f}, kCardboardDark), {-0.3f, (h + 0.012f) * 0.5f, 0});
        CannonPrint(b, {0.04f, h + 0.022f, 0.06f}, {}, 1.1f);
        // The same print on the front (towards -z), seen by the camera behind the character.
        CannonPrint(b, {0.06f, h * 0.48f, -w * 0.5f - 0.022f}, {-90, 0, 0}, 0.7f);
        return b.Build();
    }();
    return mesh;
}

Template ItemTemplates::BulletPack() {
    return {"BulletPack", [](GameObject& root) {
                GameObject* visual = root.scene().CreateObject("Visual", &root);
                auto* r = visual->AddComponent<MeshRenderer>();
                r->SetMesh(BulletPackMesh());
                r->castShadow = true;
                // Qualified because plain BulletPack here names this static method.
                root.AddComponent<sf::BulletPack>();
            }};
}

Template ItemTemplates::BoxedCannon() {
    return {"Cannon", [](GameObject& root) {
                GameObject* visual = root.scene().CreateObject("Visual", &root);
                auto* r = visual->AddComponent<MeshRenderer>();
                r->SetMesh(BoxedCannonMesh());
                r->castShadow = true;
                root.AddComponent<Cannon>();
            }};
}

}  // namespace sf
