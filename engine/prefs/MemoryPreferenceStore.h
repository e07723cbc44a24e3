// Preferences that live only in memory: the fallback when no file is set up, and a stand-in for tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace sf {

class MemoryPreferenceStore final : public IPreferenceStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// Nothing to write; always succeeds.
    bool Save() override { return true; }

    /// The value under key, or nullptr when the key is absent.
    const PreferenceValue* Find(std::string_view key) const;
    /// Every key held, in order.
    std::vector<std::string> Keys() const;

private:
    template <typename T> T Get(std::string_view key, T defaultValue) const;
    void Set(std::string_view key, PreferenceValue value);

    // std::less<> so lookups by string_view don't allocate.
    std::map<std::string, PreferenceValue, std::less<>> _values;
};

}  // namespace sf
