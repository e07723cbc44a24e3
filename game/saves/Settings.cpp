/*
 * Keeps two on/off switches as integers 1 and 0; each getter asks the preference store afresh, so
 * a change shows at the next read.
 */
#include "game/saves/Settings.h"

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

bool Settings::VibrationEnabled() { return PlayerPrefs::GetInt(kVibrationKey, 1) == 1; }

void Settings::SetVibrationEnabled(bool value) { PlayerPrefs::SetInt(kVibrationKey, value ? 1 : 0); }

bool Settings::SoundEnabled() { return PlayerPrefs::GetInt(kSoundKey, 1) == 1; }

void Settings::SetSoundEnabled(bool value) { PlayerPrefs::SetInt(kSoundKey, value ? 1 : 0); }

}  // namespace sf
