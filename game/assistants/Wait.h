// Assistant state: stand where it is for a while (no deployed cannon was found), then search again.
#pragma once

#include "game/common/IState.h"

namespace sf {

class Assistant;

class Wait : public IState {
public:
    /// `seconds`: how long it stands.
    Wait(Assistant& assistant, float seconds) : _assistant(assistant), _timer(seconds) {}
    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    Assistant& _assistant;
    float _timer;  ///< seconds
};

}  // namespace sf
