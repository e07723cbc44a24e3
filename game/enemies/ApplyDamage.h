// Enemy state: stand at the slot and hit the building once per attack cooldown.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Animator;
class Enemy;

class ApplyDamage : public IState {
public:
    ApplyDamage(Enemy& enemy, float timer, Animator* animator) : _enemy(enemy), _timer(timer), _animator(animator) {}
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
    float _timer;  ///< seconds between hits
    Animator* _animator;
    float _currentTimer = 0;
};

}  // namespace sf
