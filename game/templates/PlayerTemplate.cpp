/*
 * Builds the character as a recipe that fills an empty root object when it is run. Physics and
 * behaviour sit on the root, while the look is a set of simple meshes under one child. The look
 * has no colliders, so its pieces can be changed without affecting how the character moves or
 * collects.
 */
#include "game/templates/PlayerTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/carrying/FollowingStack.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradableParameters.h"
#include "game/common/GameLayers.h"

namespace sf {
namespace {

// Makes a child object with one mesh, placed and turned relative to its parent. The renderer is
// returned so the caller can set flags on it, as the torso does for its shadow.
MeshRenderer* Part(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, Vec3 position, Vec3 euler = {}) {
    GameObject* obj = parent.scene().CreateObject(name, &parent);
    obj->transform().SetLocalPosition(position);
    obj->transform().SetLocalEulerAngles(euler);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    return r;
}

}  // namespace

Template PlayerTemplate::Make() {
    return {"Player", [](GameObject& root) {
                Scene& scene = root.scene();
                root.SetLayer(GameLayers::kPlayer);
                auto* body = root.AddComponent<Rigidbody>();
                body->SetMass(60);
                body->SetDrag(10);
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                root.AddComponent<SphereCollider>()->SetRadius(0.45f);
                // A second sphere around the same centre: 1.0 m against the solid 0.45 m, so it
                // reaches 0.55 m beyond the body. The pointer is kept because the type alone does
                // not tell the two spheres apart.
                auto* volume = root.AddComponent<SphereCollider>();
                volume->SetIsTrigger(true);
                volume->SetRadius(kCollectRadius);

                GameObject* visual = scene.CreateObject("Visual", &root);
                const Color overalls = Color::Hex(0x3a86ff), skin = Color::Hex(0xf1c27d), helmet = Color::Hex(0xffbe0b);
                Part(*visual, "Torso", Meshes::Capsule(0.38f, 1.0f, overalls), {0, 0.85f, 0})->castShadow = true;
                Part(*visual, "Head", Meshes::Sphere(0.3f, skin), {0, 1.55f, 0});
                Part(*visual, "Helmet", Meshes::Sphere(0.33f, helmet, 12, 6), {0, 1.66f, -0.02f});
                Part(*visual, "Brim", Meshes::Cylinder(0.38f, 0.05f, helmet, 14), {0, 1.6f, 0.06f});
                // Each pass builds one side by mirroring x, and the arm's tilt flips with it. The
                // eyes face +z, opposite the backpack.
                for (float side : {-1.0f, 1.0f}) {
                    Part(*visual, "Eye", Meshes::Sphere(0.05f, Color(0.1f, 0.1f, 0.12f), 6, 4), {side * 0.11f, 1.58f, 0.27f});
                    Part(*visual, "Leg", Meshes::Box({0.18f, 0.45f, 0.2f}, Color::Hex(0x1d3557)), {side * 0.17f, 0.22f, 0});
                    Part(*visual, "Arm", Meshes::Box({0.14f, 0.5f, 0.14f}, overalls), {side * 0.45f, 0.95f, 0}, {0, 0, side * 10});
                }
                Part(*visual, "Backpack", Meshes::RoundedBox({0.55f, 0.6f, 0.3f}, 0.08f, Color::Hex(0x8d6e63)), {0, 1.0f, -0.38f});

                // A child of the root, so the point moves with the character.
                GameObject* takePoint = scene.CreateObject("MoneyTakePoint", &root);
                takePoint->transform().SetLocalPosition({0, 1.2f, 0});

                // A courier finds its stack and its upgradable values on its own object; the
                // upgrade lines are the defaults until the content hands over the authored ones.
                root.AddComponent<UpgradableParameters>();
                root.AddComponent<FollowingStack>();
                auto* player = root.AddComponent<Player>();
                player->SetMoneyTakePoint(&takePoint->transform());
                player->SetTriggerVolume(volume);
            }};
}

}  // namespace sf
