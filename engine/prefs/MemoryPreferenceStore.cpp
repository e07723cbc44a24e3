/*
 * Holds typed preferences in an ordered map of variants. The typed setters funnel into Set, and
 * value reads and HasKey go through Find. A missing key and a key holding another type therefore
 * both give the caller's default.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

#include <utility>

namespace sf {

template <typename T> T MemoryPreferenceStore::Get(std::string_view key, T defaultValue) const {
    // std::get_if matches the exact type and never converts: after SetInt("volume", 3),
    // GetFloat("volume", 1.0f) returns 1.0f.
    const PreferenceValue* value = Find(key);
    const T* typed = value ? std::get_if<T>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Looking up by view first means a std::string key is built only for a new entry.
    auto it = _values.find(key);
    if (it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return Get<int32_t>(key, defaultValue);
}
void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = Find(key);
    // Done here rather than through Get, so the default view is copied into a string only when it
    // is returned.
    const std::string* typed = value ? std::get_if<std::string>(value) : nullptr;
    return typed ? *typed : std::string(defaultValue);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { _values.clear(); }

// The pointer refers into the map: adding other keys leaves it valid, erasing this key does not.
const PreferenceValue* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

}  // namespace sf
