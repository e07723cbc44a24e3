/*
 * Reads and writes the inherited _value as an integer preference; an absent key loads as 0, so
 * HasSaving is what tells a stored 0 from nothing saved.
 */
#include "game/saves/IntDataValueSavable.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

IntDataValueSavable::IntDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}

void IntDataValueSavable::Load() {
    DataValueSavable::Load();
    _value = PlayerPrefs::GetInt(storeKey(), 0);
}

void IntDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetInt(storeKey(), _value);
}

bool IntDataValueSavable::HasSaving() const { return PlayerPrefs::HasKey(storeKey()); }

}  // namespace sf
