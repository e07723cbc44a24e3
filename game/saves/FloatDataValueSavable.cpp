/*
 * Moves a float between the inherited _value and the preference store under storeKey(); the base
 * class's Load or Save runs before the store is touched, and a missing key reads as 0.
 */
#include "game/saves/FloatDataValueSavable.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

FloatDataValueSavable::FloatDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}

void FloatDataValueSavable::Load() {
    DataValueSavable::Load();
    _value = PlayerPrefs::GetFloat(storeKey(), 0.0f);
}

void FloatDataValueSavable::Save() {
    DataValueSavable::Save();
    PlayerPrefs::SetFloat(storeKey(), _value);
}

bool FloatDataValueSavable::HasSaving() const { return PlayerPrefs::HasKey(storeKey()); }

}  // namespace sf
