#include "game/enemies/Die.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/Enemy.h"

namespace sf {
namespace {

const int kGoDead = Animator::StringToHash("GoDead");
const int kGoRun = Animator::StringToHash("GoRun");
const int kDoDamage = Animator::StringToHash("DoDamage");

}  // namespace

void Die::OnEnter() {
    _bodyRemoved = false;
    if (_animator) {
        // A request for the run or the attack still waiting (asked for while already in it)
        // would take the body up again the frame after it fell.
        _animator->ResetTrigger(kGoRun);
        _animator->ResetTrigger(kDoDamage);
        _animator->SetTrigger(kGoDead);
    }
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
