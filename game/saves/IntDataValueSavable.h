// A saved whole number (wallet, upgrade levels, base hit points).
#pragma once

#include <cstdint>
#include <string>

#include "game/saves/DataValueSavable.h"

namespace sf {

class IntDataValueSavable : public DataValueSavable<int32_t> {
public:
    explicit IntDataValueSavable(std::string saveKey);

    void Save() override;
    bool HasSaving() const override;

protected:
    void Load() override;
};

}  // namespace sf
