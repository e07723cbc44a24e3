#include "game/cannons/MaxBubbleView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/ResourceCourier.h"
#include "game/ui/ScreenBubbles.h"

namespace sf {

void MaxBubbleView::SetPlayer(ResourceCourier* player) {
    const bool live = IsActiveAndEnabled();
    if (live) Unsubscribe();
    _player = player;
    if (live) Subscribe();
}

void MaxBubbleView::SetMaxBubble(GameObject* marker) { _maxBubble = marker; }

void MaxBubbleView::OnEnable() { Subscribe(); }

void MaxBubbleView::OnDisable() {
    Unsubscribe();
    ScreenBubbles::RemoveFrom(scene(), this);
}

// The bubble layout may have lifted the marker off another bubble last frame: it starts from its
// own place again, so the lift never adds up.
void MaxBubbleView::LateUpdate() {
    if (!_isShown) return;
    if (GameObject* marker = _maxBubble.Get()) marker->transform().SetLocalPosition({0, kHeightOverTop, 0});
}

void MaxBubbleView::Subscribe() {
    if (ResourceCourier* player = _player.Get()) {
        player->OnTakeResource.Add(this, &MaxBubbleView::TryShowBubble);
        player->OnDropResource.Add(this, &MaxBubbleView::TryHideBubble);
    }
}

void MaxBubbleView::Unsubscribe() {
    if (ResourceCourier* player = _player.Get()) {
        player->OnTakeResource.Remove(this, &MaxBubbleView::TryShowBubble);
        player->OnDropResource.Remove(this, &MaxBubbleView::TryHideBubble);
    }
}

void MaxBubbleView::TryShowBubble() {
    ResourceCourier* player = _player.Get();
    GameObject* marker = _maxBubble.Get();
    if (!player || !marker || !player->StackIsFull()) return;
    _isShown = true;
    marker->transform().SetParent(&player->Stack().GetMaxElementTransform());
    marker->transform().SetLocalPosition({0, kHeightOverTop, 0});
    marker->SetActive(true);
    // It joins the bubble layout, placed before the stack's count, which moves off it.
    Transform* canvas = marker->transform().Find("Canvas");
    ScreenBubbles::Of(scene()).AddWorld(this, marker, canvas ? &RectTransform::Of(canvas->gameObject()) : nullptr,
                                        ScreenBubbles::kFullMarker);
}

// Any drop takes it down, also of an item below the top: the stack is no longer full. It goes
// back under this object at once, before the dropped item (its parent, perhaps) is disposed of.
void MaxBubbleView::TryHideBubble() {
    if (!_isShown) return;
    _isShown = false;
    ScreenBubbles::RemoveFrom(scene(), this);
    if (GameObject* marker = _maxBubble.Get()) {
        marker->SetActive(false);
        marker->transform().SetParent(&transform());
    }
}

}  // namespace sf
