// Assistant state: stand beside the cannon for a while; the courier hands packs over meanwhile.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Assistant;

class WaitNearCannon : public IState {
public:
    /// `seconds`: how long it stands.
    WaitNearCannon(Assistant& assistant, float seconds) : _assistant(assistant), _timer(seconds) {}
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Assistant& _assistant;
    float _timer;  ///< seconds
};

}  // namespace sf
