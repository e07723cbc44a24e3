// A preference store that only makes values durable on Save(), so a test can tell a write that
// was flushed from one that was merely set, and count the flushes.
#pragma once

#include "engine/prefs/MemoryPreferenceStore.h"

namespace sf {

class FlushTrackingStore final : public IPreferenceStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override { return live.GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int32_t value) override { live.SetInt(key, value); }
    float GetFloat(std::string_view key, float defaultValue) const override { return live.GetFloat(key, defaultValue); }
    void SetFloat(std::string_view key, float value) override { live.SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return live.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { live.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return live.HasKey(key); }
    void DeleteKey(std::string_view key) override { live.DeleteKey(key); }
    void DeleteAll() override { live.DeleteAll(); }
    bool Save() override {
        durable = live;
        ++saves;
        return true;
    }

    MemoryPreferenceStore live;     ///< what reads see
    MemoryPreferenceStore durable;  ///< what the last Save() flushed
    int saves = 0;
};

}  // namespace sf
