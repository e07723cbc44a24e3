/*
 * Zone events and outside calls all end in ScaleTo, which runs one tween on the marker. Enabling
 * hides the marker at scale zero and leaves the zone without effect until DoRescale is switched
 * on.
 */
#include "game/player/Rescaler.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/player/PlayerTriggerZone.h"

namespace sf {

void Rescaler::SetTrigger(PlayerTriggerZone* trigger) {
    // Dropped first, so the previous zone can no longer scale the marker.
    _subscriptions.clear();
    _trigger = trigger;
    if (IsActiveAndEnabled()) Subscribe();
}

void Rescaler::Subscribe() {
    if (PlayerTriggerZone* trigger = _trigger.Get()) {
        _subscriptions.emplace_back(trigger->OnEnter.Add(this, &Rescaler::ScaleUp));
        _subscriptions.emplace_back(trigger->OnExit.Add(this, &Rescaler::ScaleDown));
    }
}

void Rescaler::OnEnable() {
    Subscribe();
    if (Transform* obj = _objToRescale.Get()) {
        // Read before the scale is zeroed below, because later targets are measured from it.
        _startScale = obj->localScale().x;
        _scaleTween.Kill();
        obj->SetLocalScale({0, 0, 0});
    }
    DoRescale = false;
}

void Rescaler::OnDisable() { _subscriptions.clear(); }

void Rescaler::ScaleZero() { ScaleTo(0); }

void Rescaler::ScaleOriginal() { ScaleTo(_startScale); }

void Rescaler::ScaleUp(Player&) {
    // A start scale of 0.5 grows to 0.58.
    if (DoRescale) ScaleTo(_startScale * kGrowFactor);
}

void Rescaler::ScaleDown(Player&) {
    if (DoRescale) ScaleTo(_startScale);
}

void Rescaler::ScaleTo(float scale) {
    Transform* obj = _objToRescale.Get();
    if (!obj) return;
    // One scale animation at a time: a newer target replaces the older one instead of both
    // pulling at the same object.
    _scaleTween.Kill();
    _scaleTween = scene().tweens().Scale(*obj, scale, kDuration);
}

}  // namespace sf
