// A headless world with the scene interface built from its templates, the pointer handed to
// the interface, and a finger that taps or holds a button where it is drawn.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "support/TestWorld.h"

namespace sf::test {

class UiWorld {
public:
    explicit UiWorld(uint64_t seed = 1) : world(seed), scene(world.scene()) { scene.GetOrAddSystem<EventSystem>(); }

    GameObject* Instantiate(const Template& t) {
        GameObject* root = scene.Instantiate(t);
        world.Step();  // Start
        return root;
    }

    /// The centre of `obj`'s rectangle on the screen, in reference pixels (the test screen is 1080 x 1920).
    Vec2 CentreOf(GameObject& obj) {
        UiTree::Layout(scene);
        Rect r = RectTransform::Of(obj).worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    /// Puts the finger down on `obj` and keeps it there for `seconds`, then lifts it.
    void Hold(GameObject& obj, float seconds) {
        world.FingerDown(CentreOf(obj));
        world.StepSeconds(seconds);
        world.FingerUp();
        world.Step();
    }
    void Tap(GameObject& obj) { Hold(obj, 1.0f / 60.0f); }

    /// The active, interactable button of that name, as a script's "press" finds it.
    Button* Pressable(std::string_view name) { return Button::FindActiveByName(scene, name); }

    TestWorld world;
    Scene& scene;
};

}  // namespace sf::test
