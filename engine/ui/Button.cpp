/*
 * Decides whether a button may click and plays a tap on it without a pointer. Press and the name
 * lookup both rely on IsInteractable, which joins the button's own state with the canvas groups
 * from its object upwards.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace sf {

void Button::Awake() { RectTransform::Of(gameObject()); }

bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->IsActiveAndEnabled()) continue;
        if (!group->interactable()) return false;
        // This group's own flag has already been tested; just the groups above it are skipped.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

bool Button::Press() {
    if (!IsActiveAndEnabled()) return false;
    OnPointerDown.Raise();
    OnPointerUp.Raise();
    // Asked after the down and up handlers, so one that disables the button prevents the click.
    if (!IsInteractable()) return false;
    OnClick.Raise();
    return true;
}

Button* Button::FindActiveByName(Scene& scene, std::string_view name) {
    for (Button* b : scene.FindObjectsOfType<Button>())
        if (b->gameObject().name() == name && b->IsInteractable()) return b;
    return nullptr;
}

}  // namespace sf
