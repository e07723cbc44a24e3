// Assistant state: walk to the cannon the last search chose.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Assistant;
class NavAgent;

class GoToCannon : public IState {
public:
    GoToCannon(Assistant& assistant, NavAgent* agent) : _assistant(assistant), _agent(agent) {}
    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Assistant& _assistant;
    NavAgent* _agent;
};

}  // namespace sf
