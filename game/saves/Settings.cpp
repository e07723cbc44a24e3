/*
 * Maps the vibration flag to an integer preference, 1 or 0, with no cached copy.
 */
#include "game/saves/Settings.h"

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

bool Settings::VibrationEnabled() { return PlayerPrefs::GetInt(kVibrationKey, 1) == 1; }

void Settings::SetVibrationEnabled(bool value) { PlayerPrefs::SetInt(kVibrationKey, value ? 1 : 0); }

}  // namespace sf
