// A saved text value.
#pragma once

#include <string>

#include "game/saves/DataValueSavable.h"

namespace sf {

// Ties the generic savable to std::string; Load stays protected, so code outside the hierarchy
// cannot call it through this type.
class StringDataValueSavable : public DataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey);

    void Save() override;
    bool HasSaving() const override;

protected:
    void Load() override;
};

}  // namespace sf
