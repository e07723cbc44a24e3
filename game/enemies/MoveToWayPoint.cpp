/*
 * Sends the navigation agent to the enemy's current target on entry and disables it on exit.
 */
#include "game/enemies/MoveToWayPoint.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/Enemy.h"

namespace sf {
namespace {

const int kGoRun = Animator::StringToHash("GoRun");

}  // namespace

void MoveToWayPoint::OnEnter() {
    if (_agent) {
        _agent->SetEnabled(true);
        _agent->SetDestination(_enemy.CurrentTarget());
    }
    // The request is used up here, so another walk needs the flag set again.
    _enemy.SetNeedToMove(false);
    if (_animator) _animator->SetTrigger(kGoRun);
}

void MoveToWayPoint::OnExit() {
    if (_agent) _agent->SetEnabled(false);
}

}  // namespace sf
