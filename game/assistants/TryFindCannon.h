// Assistant state: choose a deployed cannon on entering; the transitions read the result.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Assistant;

class TryFindCannon : public IState {
public:
    explicit TryFindCannon(Assistant& assistant) : _assistant(assistant) {}
    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Assistant& _assistant;
};

}  // namespace sf
