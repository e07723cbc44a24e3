#include "game/player/Rescaler.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/player/PlayerTriggerZone.h"

namespace sf {

void Rescaler::SetTrigger(PlayerTriggerZone* trigger) {
    const bool live = IsActiveAndEnabled();
    if (live && _trigger) {
        _trigger->OnEnter.Remove(this, &Rescaler::ScaleUp);
        _trigger->OnExit.Remove(this, &Rescaler::ScaleDown);
    }
    _trigger = trigger;
    if (live && _trigger) {
        _trigger->OnEnter.Add(this, &Rescaler::ScaleUp);
        _trigger->OnExit.Add(this, &Rescaler::ScaleDown);
    }
}

void Rescaler::OnEnable() {
    if (_trigger) {
        _trigger->OnEnter.Add(this, &Rescaler::ScaleUp);
        _trigger->OnExit.Add(this, &Rescaler::ScaleDown);
    }
    if (Transform* obj = _objToRescale.Get()) {
        _startScale = obj->localScale().x;
        _scaleTween.Kill();
        obj->SetLocalScale({0, 0, 0});
    }
    DoRescale = false;
}

void Rescaler::OnDisable() {
    if (_trigger) {
        _trigger->OnEnter.Remove(this, &Rescaler::ScaleUp);
        _trigger->OnExit.Remove(this, &Rescaler::ScaleDown);
    }
}

void Rescaler::ScaleZero() { ScaleTo(0); }

void Rescaler::ScaleOriginal() { ScaleTo(_startScale); }

void Rescaler::ScaleUp(Player&) {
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
