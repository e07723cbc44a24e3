#include "game/enemies/ApplyDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/enemies/Enemy.h"

namespace sf {
namespace {

const int kDoDamage = Animator::StringToHash("DoDamage");
const int kGoRun = Animator::StringToHash("GoRun");

}  // namespace

void ApplyDamage::OnEnter() {
    _enemy.RotateTowardsTarget();
    _enemy.SetNeedToAttack(false);
    if (_animator) {
        // Walking on from waypoint to waypoint asks for the run while it runs; that request
        // still waits and would take it from the attack back to the run the next frame.
        _animator->ResetTrigger(kGoRun);
        _animator->SetTrigger(kDoDamage);
    }
    // The first hit lands one full cooldown after arriving.
    _currentTimer = _timer;
}

void ApplyDamage::Tick() {
    _currentTimer -= Time::deltaTime();
    if (_currentTimer <= 0) {
        _currentTimer = _timer;
        _enemy.ApplyDamageToTarget();
    }
}

}  // namespace sf
