// Assistant state: stand at the bullet machine until a pack is on the stack. The packs come
// through the courier's collect routine while it stands in the machine's volume.
#pragma once

#include "game/common/IState.h"

namespace sf {

class TakeBullets : public IState {
public:
    void Tick() override {}
    void OnEnter() override {}
    void OnExit() override {}
};

}  // namespace sf
