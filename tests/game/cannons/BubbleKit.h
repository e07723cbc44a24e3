// A main camera looking down onto the map, cannons without views, and bullet-count bubbles
// built by hand (a visible part of 100 x 100 with its label, icons and background), for the
// bubble and recharger tests.
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cannons/BulletCountBubble.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "support/TestWorld.h"

namespace sf::bubble_test {

/// The parts of one bubble, as its builder made them.
struct BubbleParts {
    BulletCountBubble* bubble = nullptr;
    GameObject* visible = nullptr;
    Text* count = nullptr;
    Image* icon = nullptr;
    Image* lowIcon = nullptr;
    Image* background = nullptr;
};

/// Fills `root` with a bubble; the offset lifts the followed point 2 units over the cannon.
inline BubbleParts BuildBubble(GameObject& root) {
    Scene& scene = root.scene();
    BubbleParts p;
    RectTransform::Of(root).SetSizeDelta({0, 0});
    p.visible = scene.CreateObject("Visible", &root);
    RectTransform::Of(*p.visible).SetSizeDelta({100, 100});
    p.background = scene.CreateObject("BackGroundNoBullets", p.visible)->AddComponent<Image>();
    p.icon = scene.CreateObject("BulletIcon", p.visible)->AddComponent<Image>();
    p.lowIcon = scene.CreateObject("BulletIconNoBullets", p.visible)->AddComponent<Image>();
    p.count = scene.CreateObject("Count", p.visible)->AddComponent<Text>();
    p.bubble = root.AddComponent<BulletCountBubble>();
    p.bubble->SetCountViewText(p.count);
    p.bubble->SetBulletIcon(p.icon);
    p.bubble->SetBulletIconNoBullets(p.lowIcon);
    p.bubble->SetBackGroundNoBullets(p.background);
    p.bubble->SetOffset({0, 2, 0});
    p.bubble->SetBubbleTransform(&RectTransform::Of(*p.visible));
    return p;
}

inline Template BubbleTemplate() {
    return {"BulletCountBubble", [](GameObject& root) { BuildBubble(root); }};
}

class BubbleWorld {
public:
    BubbleWorld() {
        settings.BulletsCount = 10;
        world.scene().Build([&] {
            GameObject* cameraObj = world.Create("Camera");
            cameraObj->transform().SetPosition({0, 20, -10});
            cameraObj->transform().SetEulerAngles({60, 0, 0});  // looking down onto the map ahead
            camera = cameraObj->AddComponent<Camera>();
        });
    }

    /// A boxed cannon without a view (it unfolds at once) at `at`.
    Cannon* MakeCannon(Vec3 at = {1, 0, 3}, const CannonSettings* with = nullptr, const std::string& name = "Cannon") {
        Cannon* cannon = nullptr;
        world.scene().Build([&] {
            GameObject* obj = world.Create(name);
            obj->transform().SetPosition(at);
            cannon = obj->AddComponent<Cannon>();
        });
        const CannonSettings* s = with ? with : &settings;
        cannon->Init(nullptr, s);
        cannon->SetResourceSettings(s);
        return cannon;
    }

    BubbleParts MakeBubble() {
        BubbleParts parts;
        world.scene().Build([&] { parts = BuildBubble(*world.Create("BulletCountBubble")); });
        return parts;
    }

    TestWorld world;
    CannonSettings settings;
    Camera* camera = nullptr;
};

}  // namespace sf::bubble_test
