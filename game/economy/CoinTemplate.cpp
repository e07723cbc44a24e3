/*
 * Assembles a money pickup: the root carries the physics body, a solid sphere and a trigger
 * sphere, while child objects carry only the visible meshes. The recipe ends by handing the body
 * and both spheres to Money, so they have to be created before it.
 */
#include "game/economy/CoinTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/common/GameLayers.h"
#include "game/economy/Money.h"

namespace sf {

Template CoinTemplate::Make() {
    return {"Money", [](GameObject& root) {
                Scene& scene = root.scene();
                root.SetLayer(GameLayers::kMoney);
                auto* body = root.AddComponent<Rigidbody>();
                body->SetMass(0.2f);
                body->SetDrag(6);
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                auto* solid = root.AddComponent<SphereCollider>();
                solid->SetRadius(kBodyRadius);
                auto* trigger = root.AddComponent<SphereCollider>();
                trigger->SetIsTrigger(true);
                trigger->SetRadius(kPickupRadius);

                // Standing on its edge and tilted back, so the camera above sees its face.
                GameObject* visual = scene.CreateObject("Coin", &root);
                // Offset and tilt sit on the child, so the root's colliders do not move or turn
                // with them.
                visual->transform().SetLocalPosition({0, 0.4f, 0});
                visual->transform().SetLocalEulerAngles({-65, 0, 0});
                auto* face = visual->AddComponent<MeshRenderer>();
                face->SetMesh(Meshes::Cylinder(0.34f, 0.09f, Color::Hex(0xf4c430), 16));
                face->castShadow = true;
                GameObject* emboss = scene.CreateObject("Emboss", visual);
                // Thicker than the face, 0.11 against 0.09, so the emboss stands out instead of
                // being buried in it.
                emboss->AddComponent<MeshRenderer>()->SetMesh(Meshes::Cylinder(0.22f, 0.11f, Color::Hex(0xe0a800), 12));

                auto* money = root.AddComponent<Money>();
                money->SetRigidbody(body);
                // Both spheres have the same type, so swapping solid and trigger here would still
                // compile.
                money->SetCollider(solid);
                money->SetPickupTrigger(trigger);
            }};
}

}  // namespace sf
