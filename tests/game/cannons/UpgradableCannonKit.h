// Cannons built by hand with their upgrader, for the merge and pick-up tests: three levels of
// settings (by default in the order 3, 1, 2, so nothing may rely on list positions), one view
// per level under a rescale parent, the range and the upgrader's zone as triggers on the
// cannon's object, a solid body collider and a poof.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonUpgrader.h"
#include "game/cannons/CannonView.h"

namespace sf::cannon_test {

struct CannonLevels {
    CannonLevels() {
        const float radii[] = {4, 5, 6};
        const int bullets[] = {5, 9, 12};
        for (int i = 0; i < 3; ++i) {
            level[i].Level = i + 1;
            level[i].Radius = radii[i];
            level[i].BulletsCount = bullets[i];
            level[i].Cost = 20 * (i + 1);
        }
        list = {&level[2], &level[0], &level[1]};
    }
    CannonSettings level[3];
    std::vector<const CannonSettings*> list;
};

struct BuiltCannon {
    GameObject* root = nullptr;
    Cannon* cannon = nullptr;
    CannonUpgrader* upgrader = nullptr;
    SphereCollider* range = nullptr;
    SphereCollider* zone = nullptr;
    SphereCollider* solid = nullptr;
    ParticleEffect* poof = nullptr;
    std::vector<CannonView*> views;
    std::vector<Transform*> rescaleParents;
};

/// A boxed cannon of `settings` at `at`; `list` is the upgrader's level list.
inline BuiltCannon MakeCannon(Scene& scene, const CannonSettings* settings,
                              const std::vector<const CannonSettings*>& list, Vec3 at, int viewCount = 3) {
    BuiltCannon b;
    scene.Build([&] {
        b.root = scene.CreateObject("Cannon");
        b.root->transform().SetPosition(at);
        b.root->AddComponent<Rigidbody>()->SetMass(1);
        b.solid = b.root->AddComponent<SphereCollider>();
        b.solid->SetRadius(0.4f);
        b.range = b.root->AddComponent<SphereCollider>();
        b.range->SetIsTrigger(true);
        b.zone = b.root->AddComponent<SphereCollider>();
        b.zone->SetIsTrigger(true);
        b.zone->SetRadius(1);
        b.poof = scene.CreateObject("Poof", b.root)->AddComponent<ParticleEffect>();
        b.poof->duration = 0.5f;
        for (int i = 0; i < viewCount; ++i) {
            GameObject* viewObj = scene.CreateObject("View" + std::to_string(i + 1), b.root);
            GameObject* scaler = scene.CreateObject("Scale", viewObj);
            auto* view = viewObj->AddComponent<CannonView>();
            view->SetRescaleParentTransform(&scaler->transform());
            b.views.push_back(view);
            b.rescaleParents.push_back(&scaler->transform());
            if (i > 0) viewObj->SetActive(false);
        }
        b.cannon = b.root->AddComponent<Cannon>();
        b.cannon->SetTrigger(b.range);
        b.cannon->SetCollider(b.solid);
        b.cannon->SetRigidbody(b.root->GetComponent<Rigidbody>());
        if (!b.views.empty()) b.cannon->SetCannonView(b.views.front());
        b.upgrader = b.root->AddComponent<CannonUpgrader>();
        b.upgrader->SetCannon(b.cannon);
        b.upgrader->SetCannonSettingsList(list);
        b.upgrader->SetViews(b.views);
        b.upgrader->SetTrigger(b.zone);
        b.upgrader->SetPoof(b.poof);
    });
    b.cannon->Init(nullptr, settings);
    b.cannon->SetResourceSettings(settings);
    return b;
}

}  // namespace sf::cannon_test
