/*
 * Forwards each static preference call to the store selected at that moment. Selected keeps one
 * process-wide pointer, and Store substitutes the in-memory fallback while it is null. Switching
 * stores copies nothing, so values set earlier stay where they were written.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace sf {

namespace {
// Function statics: usable from other static initialisers, whatever the link order.
IPreferenceStore*& Selected() {
    static IPreferenceStore* store = nullptr;
    return store;
}
MemoryPreferenceStore& Fallback() {
    // Built on first use and kept until exit, so its values are visible again after
    // SetStore(nullptr).
    static MemoryPreferenceStore store;
    return store;
}
}  // namespace

void PlayerPrefs::SetStore(IPreferenceStore* store) { Selected() = store; }

IPreferenceStore& PlayerPrefs::Store() {
    IPreferenceStore* store = Selected();
    return store ? *store : Fallback();
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
// With the fallback selected this returns true although nothing is written to disk.
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace sf
