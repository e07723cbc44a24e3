// Level bookkeeping kept straight in the preference store. Getters read the store on every call;
// setters flush it at once, since losing a level advance would replay a won level.
#pragma once

#include <cstdint>
#include <string_view>

namespace sf {

class Statistics {
public:
    Statistics() = delete;

    static constexpr std::string_view kPlayerLevelKey = "Level";
    static constexpr std::string_view kCurrentLevelIndexKey = "CurrentLevelNumber";
    static constexpr std::string_view kAllLevelsCompletedKey = "AllLevelsCompleted";

    /// Level number shown to the player; starts at 1.
    static int32_t PlayerLevel();
    static void SetPlayerLevel(int32_t value);
    /// Index of the level layout loaded next; starts at 0.
    static int32_t CurrentLevelIndex();
    static void SetCurrentLevelIndex(int32_t value);
    /// Every layout has been played once; only a stored 1 reads as true.
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
};

}  // namespace sf
