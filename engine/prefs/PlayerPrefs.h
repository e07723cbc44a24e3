// Game-wide access to the player's preferences. The app points it at the real store at startup; until
// then (tools, tests, early boot) calls go to a process-wide memory store, so they never crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace sf {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    /// Routes every call to store, which must outlive its use here. nullptr goes back to the fallback.
    static void SetStore(IPreferenceStore* store);
    /// The store calls currently go to.
    static IPreferenceStore& Store();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace sf
