/*
 * Turns the first touch into button events and answers what lies under a screen point. Touches
 * arrive through the Input event for as long as the system lives; the pressed button and whether
 * the pointer was last over it carry a press from one call to the next. Each query rebuilds the
 * shared UiTree for the given scene before it casts, so an earlier build for another scene cannot
 * leak into the answer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace sf {

EventSystem::EventSystem(Scene& scene) : _scene(scene) { Input::OnTouchesSet.Add(this, &EventSystem::OnTouches); }

EventSystem::~EventSystem() { Input::OnTouchesSet.Remove(this, &EventSystem::OnTouches); }

bool EventSystem::IsPointerOverUI() {
    Scene* scene = Scene::Active();
    if (!scene) return false;
    if (Input::touchCount() > 0 && Input::GetTouch(0).synthetic) return false;
    return IsPointerOverUI(*scene, Input::pointerPosition());
}

bool EventSystem::IsPointerOverUI(Scene& scene, Vec2 p) {
    UiTree& tree = UiTree::Shared();
    tree.Build(scene, UiTree::Scope::ScreenOnly);
    return tree.RaycastTop(p) != nullptr;
}

void EventSystem::RaycastAll(Scene& scene, Vec2 p, std::vector<Graphic*>& out) {
    UiTree& tree = UiTree::Shared();
    tree.Build(scene, UiTree::Scope::ScreenOnly);
    tree.Raycast(p, out);
}

Button* EventSystem::ButtonAt(Scene& scene, Vec2 p) {
    UiTree& tree = UiTree::Shared();
    tree.Build(scene, UiTree::Scope::ScreenOnly);
    Graphic* top = tree.RaycastTop(p);
    if (!top) return nullptr;
    // The nearest active button at or above the graphic wins; a disabled one is passed over and
    // the walk continues to its parents.
    for (Transform* t = &top->transform(); t; t = t->parent()) {
        auto* b = t->gameObject().GetComponent<Button>();
        if (b && b->IsActiveAndEnabled()) return b;
    }
    return nullptr;
}

void EventSystem::Release(const Vec2& position, bool allowClick) {
    Button* b = _pressed.Get();
    // Forgotten before any event is raised, so handlers already see no pressed button.
    _pressed.Reset();
    if (!b || !b->IsActiveAndEnabled()) return;
    bool over = allowClick && ButtonAt(_scene, position) == b;
    // Covers a pointer that left and came up between two reports: exit still precedes up. A
    // release that may not click raises up without exit.
    if (_pressedIsOver && !over && allowClick) b->OnPointerExit.Raise();
    _pressedIsOver = false;
    b->OnPointerUp.Raise();
    // The handlers above may have switched the button off.
    if (over && b->IsInteractable()) b->OnClick.Raise();
}

void EventSystem::OnTouches() {
    if (Scene::Active() != &_scene) return;
    if (Input::touchCount() == 0) {
        // The touch vanished without an Ended phase, so the press is closed without a click.
        if (_pressed) Release(Input::pointerPosition(), false);
        return;
    }
    const Touch& t = Input::GetTouch(0);
    if (t.synthetic) return;
    switch (t.phase) {
        case TouchPhase::Began: {
            // A new touch while a press is still held finishes the old one first, so its button
            // gets its up.
            if (_pressed) Release(t.position, false);
            Button* b = ButtonAt(_scene, t.position);
            _pressed = b;
            _pressedIsOver = b != nullptr;
            if (b) b->OnPointerDown.Raise();
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Button* b = _pressed.Get();
            if (!b) break;
            bool over = ButtonAt(_scene, t.position) == b;
            // Exit is raised on the change from over to not over, not on each report outside.
            // Sliding back sets the flag again, so leaving twice raises it twice.
            if (_pressedIsOver && !over && b->IsActiveAndEnabled()) b->OnPointerExit.Raise();
            _pressedIsOver = over;
            break;
        }
        case TouchPhase::Ended: Release(t.position, true); break;
        case TouchPhase::Canceled: Release(t.position, false); break;
    }
}

}  // namespace sf
