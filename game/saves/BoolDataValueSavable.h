// A saved true/false flag (the tutorial's done flag, assistant unlocks).
#pragma once

#include <string>

#include "game/saves/DataValueSavable.h"

namespace sf {

class BoolDataValueSavable : public DataValueSavable<bool> {
public:
    explicit BoolDataValueSavable(std::string saveKey);

    void Save() override;
    // HasSaving() keeps the base answer (false) even once saved; callers do not rely on it.

protected:
    void Load() override;
};

}  // namespace sf
