// Enemy state: decide the next step (walk on to the next route point, or attack at the slot).
#pragma once

#include "game/common/IState.h"

namespace sf {

class Enemy;

class SelectAction : public IState {
public:
    explicit SelectAction(Enemy& enemy) : _enemy(enemy) {}
    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Enemy& _enemy;
};

}  // namespace sf
