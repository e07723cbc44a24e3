/*
 * Builds the carried ammo pack as an object template. One mesh is merged from simple shapes on
 * first use and then shared by every pack, while the template's callback hangs that mesh on a
 * child and puts the pack's component on the root.
 */
#include "game/cannons/ItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/cannons/BulletPack.h"
#include "game/common/TemplateParts.h"

namespace sf {
namespace {

constexpr Color kCrate = Color::Hex(0x5a7a2e);
constexpr Color kCrateDark = Color::Hex(0x3b5220);
constexpr Color kBand = Color::Hex(0xf2c14e);
constexpr Color kBrass = Color::Hex(0xe0a526);
constexpr Color kTip = Color::Hex(0xb5652b);

using TemplateParts::Add;

}  // namespace

std::shared_ptr<Mesh> ItemTemplates::BulletPackMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        const float w = 0.86f, d = 0.6f, h = 0.28f;
        Add(b, Meshes::RoundedBox({w, h, d}, 0.04f, kCrate), {0, h * 0.5f, 0});
        Add(b, Meshes::Box({w + 0.03f, 0.05f, d + 0.03f}, kCrateDark), {0, h, 0});
        // The band stands 0.0075 m out from the body on each side and the dark slab 0.015 m, so
        // their faces never coincide and flicker.
        Add(b, Meshes::Box({w + 0.015f, 0.08f, d + 0.015f}, kBand), {0, h * 0.46f, 0});
        // Two rows of fat bullets standing in the open crate: brass cases with copper tips.
        const auto shell = Meshes::Cylinder(0.078f, 0.12f, kBrass, 10);
        const auto tip = Meshes::Cone(0.078f, 0.1f, kTip, 10);
        for (float x : {-0.27f, 0.0f, 0.27f})
            for (float z : {-0.13f, 0.13f}) {
                // With h = 0.28 a case spans 0.30 to 0.42, its foot just sunk in the slab, and its
                // tip ends at 0.52, exactly kHeight.
                Add(b, shell, {x, h + 0.02f + 0.06f, z});
                Add(b, tip, {x, h + 0.14f + 0.05f, z});
            }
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
                root.AddComponent<sf::BulletPack>();
            }};
}

}  // namespace sf
