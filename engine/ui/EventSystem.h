// Hands the pointer to the interface. Each time the frame's touches are published (before
// any Update) it reads the first touch, finds the topmost graphic under it on the screen
// canvases (canvas groups that do not block raycasts let it through) and drives the button
// that graphic belongs to: down on Began, exit when a held pointer leaves it, up and click
// on Ended. The keyboard joystick's finger is ignored. Add it once with
// scene.GetOrAddSystem<EventSystem>() while building the scene, not from inside a frame.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace sf {

class Graphic;

class EventSystem : public ISceneSystem {
public:
    explicit EventSystem(Scene& scene);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The pointer (the first touch, or the mouse) of the active scene is over a graphic
    /// that catches it. The keyboard joystick's finger is never over the interface.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Scene& scene, Vec2 screenPoint);
    /// Graphics under the point that catch the pointer, topmost first.
    static void RaycastAll(Scene& scene, Vec2 screenPoint, std::vector<Graphic*>& out);
    /// The button the topmost graphic under the point belongs to, or nullptr (also when
    /// something that is not a button covers it).
    static Button* ButtonAt(Scene& scene, Vec2 screenPoint);

    /// The button a held pointer went down on, or nullptr.
    Button* pressedButton() const { return _pressed.Get(); }

private:
    void OnTouches();
    void Release(const Vec2& position, bool allowClick);

    Scene& _scene;
    Ref<Button> _pressed;
    bool _pressedIsOver = false;
};

}  // namespace sf
