// Enemy state: fall, drop the money, and after a while sink back into the pool.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Animator;
class Enemy;

class Die : public IState {
public:
    Die(Enemy& enemy, Animator* animator) : _enemy(enemy), _animator(animator) {}
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
    Animator* _animator;
    float _removeBodyTimer = 0;
    bool _bodyRemoved = false;
};

}  // namespace sf
