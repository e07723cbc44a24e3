/*
 * Shows a courier's item count as a label floating over its stack. Enabling registers the label's
 * holder with the screen bubbles and disabling removes it. LateUpdate then reads the stack anew,
 * hides the holder for one item or none, and otherwise refreshes the text and position.
 */
#include "game/carrying/StackCountView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/Resource.h"
#include "game/carrying/ResourceCourier.h"
#include "game/ui/ScreenBubbles.h"

namespace sf {

void StackCountView::SetLabel(GameObject* holder, Text* label) {
    _holder = holder;
    _label = label;
    if (holder) holder->SetActive(false);
    // Registers again with the new holder when the view is already enabled, since OnEnable may
    // have run without it.
    if (IsActiveAndEnabled()) OnEnable();
}

// Its canvas is the label's parent.
void StackCountView::OnEnable() {
    Text* label = _label.Get();
    Transform* canvas = label ? label->transform().parent() : nullptr;
    ScreenBubbles::Of(scene()).AddWorld(
        this, _holder.Get(), canvas ? &RectTransform::Of(canvas->gameObject()) : nullptr, ScreenBubbles::kStackCount);
}

void StackCountView::OnDisable() { ScreenBubbles::RemoveFrom(scene(), this); }

bool StackCountView::IsShown() const {
    const GameObject* holder = _holder.Get();
    return holder && holder->activeSelf();
}

void StackCountView::LateUpdate() {
    ResourceCourier* courier = _courier.Get();
    GameObject* holder = _holder.Get();
    if (!courier || !holder) return;
    FollowingStack& stack = courier->Stack();
    const int count = stack.Count();
    if (count <= 1) {
        // Forgetting the count makes the next stack of two or more write its text again.
        _shown = 0;
        if (holder->activeSelf()) holder->SetActive(false);
        return;
    }
    if (count != _shown) {
        _shown = count;
        if (Text* label = _label.Get()) label->SetText("x" + std::to_string(count));
    }
    const Resource* top = stack.Peek(count - 1);
    const Vec3 base = top ? top->transform().position() : courier->transform().position();
    // A full stack lifts the label 1.9 above the top item instead of 1.0.
    const float lift = kHeightOverTop + (courier->StackIsFull() ? kOverFullMarker : 0.0f);
    holder->transform().SetPosition(base + Vec3{0, lift, 0});
    // Switched on last, so the label appears with its text and place already set.
    if (!holder->activeSelf()) holder->SetActive(true);
}

}  // namespace sf
