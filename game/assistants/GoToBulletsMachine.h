// Assistant state: walk to the standing point in front of the bullet machine.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Assistant;
class NavAgent;

class GoToBulletsMachine : public IState {
public:
    GoToBulletsMachine(Assistant& assistant, NavAgent* agent) : _assistant(assistant), _agent(agent) {}
    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Assistant& _assistant;
    NavAgent* _agent;
};

}  // namespace sf
