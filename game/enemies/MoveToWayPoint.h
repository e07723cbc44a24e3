// Enemy state: walk to the current route point on the navigation mesh.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Animator;
class Enemy;
class NavAgent;

class MoveToWayPoint : public IState {
public:
    MoveToWayPoint(Enemy& enemy, NavAgent* agent, Animator* animator)
        : _enemy(enemy), _agent(agent), _animator(animator) {}
    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Enemy& _enemy;
    NavAgent* _agent;
    Animator* _animator;
};

}  // namespace sf
