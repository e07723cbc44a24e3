#include "game/saves/BoolDataValueSavable.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

BoolDataValueSavable::BoolDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}

void BoolDataValueSavable::Load() {
    DataValueSavable::Load();
    // Stored as an integer; only 1 reads as true, anything else (or no key) as false.
    _value = PlayerPrefs::GetInt(storeKey(), 0) == 1;
}

void BoolDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetInt(storeKey(), _value ? 1 : 0);
}

}  // namespace sf
