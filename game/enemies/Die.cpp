/*
 * Plays out an enemy's death: entering triggers the animation, drops the money and restarts the
 * countdown, and ticking removes the body once when it runs out.
 */
#include "game/enemies/Die.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/Enemy.h"

namespace sf {
namespace {

const int kGoDead = Animator::StringToHash("GoDead");

}  // namespace

void Die::OnEnter() {
    _bodyRemoved = false;
    if (_animator) _animator->SetTrigger(kGoDead);
    _enemy.DropMoney();
    _removeBodyTimer = Enemy::kRemoveBodyDelay;
}

void Die::Tick() {
    _removeBodyTimer -= Time::deltaTime();
    if (_removeBodyTimer <= 0 && !_bodyRemoved) {
        _bodyRemoved = true;
        _enemy.RemoveBody();
    }
}

}  // namespace sf
