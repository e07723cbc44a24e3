/*
 * Keeps text in the preference store under storeKey(), with the base class's step run first in
 * both directions; HasSaving asks for the key itself and does not look at _value.
 */
#include "game/saves/StringDataValueSavable.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

StringDataValueSavable::StringDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}

void StringDataValueSavable::Load() {
    DataValueSavable::Load();
    _value = PlayerPrefs::GetString(storeKey(), {});
}

void StringDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetString(storeKey(), _value);
}

bool StringDataValueSavable::HasSaving() const { return PlayerPrefs::HasKey(storeKey()); }

}  // namespace sf
