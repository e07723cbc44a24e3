/*
 * Each getter supplies the default for a missing key, and each setter writes one key and then
 * saves the store. Changing two values therefore takes two saves, and a stop between them leaves
 * just the first one changed.
 */
#include "game/saves/Statistics.h"

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

int32_t Statistics::PlayerLevel() { return PlayerPrefs::GetInt(kPlayerLevelKey, 1); }

void Statistics::SetPlayerLevel(int32_t value) {
    PlayerPrefs::SetInt(kPlayerLevelKey, value);
    PlayerPrefs::Save();
}

int32_t Statistics::CurrentLevelIndex() { return PlayerPrefs::GetInt(kCurrentLevelIndexKey, 0); }

void Statistics::SetCurrentLevelIndex(int32_t value) {
    PlayerPrefs::SetInt(kCurrentLevelIndexKey, value);
    PlayerPrefs::Save();
}

bool Statistics::AllLevelsCompleted() { return PlayerPrefs::GetInt(kAllLevelsCompletedKey, 0) == 1; }

void Statistics::SetAllLevelsCompleted(bool value) {
    PlayerPrefs::SetInt(kAllLevelsCompletedKey, value ? 1 : 0);
    PlayerPrefs::Save();
}

}  // namespace sf
