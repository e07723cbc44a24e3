// A saved 32-bit float.
#pragma once

#include <string>

#include "game/saves/DataValueSavable.h"

namespace sf {

// Binds the generic savable to float, leaving the store's read, write and key check to the
// overrides.
class FloatDataValueSavable : public DataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey);

    void Save() override;
    bool HasSaving() const override;

protected:
    void Load() override;
};

}  // namespace sf
