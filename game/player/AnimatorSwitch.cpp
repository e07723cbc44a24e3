/*
 * Turns gameplay events into animator settings: the movement's input value sets the speed
 * parameter, and the courier's take and drop-all events set the weight of the carrying layer.
 * Awake finds both sources on this object before OnEnable subscribes to them, and OnDisable drops
 * the connections.
 */
#include "game/player/AnimatorSwitch.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"

namespace sf {

int AnimatorSwitch::Speed() {
    // A local static, so the name is hashed on the first call and the id reused afterwards.
    static const int id = Animator::StringToHash("Speed");
    return id;
}

void AnimatorSwitch::Awake() {
    _movement = GetComponent<PlayerMovement>();
    _player = GetComponent<Player>();
}

void AnimatorSwitch::OnEnable() {
    if (_movement) _subscriptions.emplace_back(_movement->OnTakeInput.Add(this, &AnimatorSwitch::SetAnimationFloat));
    if (_player) {
        _subscriptions.emplace_back(_player->OnTakeResource.Add(this, &AnimatorSwitch::OnCarryLayer));
        _subscriptions.emplace_back(_player->OnDropAllResources.Add(this, &AnimatorSwitch::OffCarryLayer));
    }
}

void AnimatorSwitch::OnDisable() { _subscriptions.clear(); }

void AnimatorSwitch::SetAnimationFloat(float value) {
    if (Animator* animator = _animator.Get()) animator->SetFloat(Speed(), value);
}

void AnimatorSwitch::OnCarryLayer() {
    // Sets a fixed weight, so taking several items in a row needs no counting.
    if (Animator* animator = _animator.Get()) animator->SetLayerWeight(kCarryLayer, 1);
}

void AnimatorSwitch::OffCarryLayer() {
    if (Animator* animator = _animator.Get()) animator->SetLayerWeight(kCarryLayer, 0);
}

}  // namespace sf
