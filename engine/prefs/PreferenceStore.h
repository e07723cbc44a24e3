// Player preferences: small typed values under string keys that survive restarts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace sf {

/// One stored value; the alternative held is the key's current type.
using PreferenceValue = std::variant<int32_t, float, std::string>;

/// A key holds one type at a time: setting it as another type replaces the old value, and reading it
/// as a type it does not hold returns the default. Reads see sets at once; Save() makes them durable.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    /// Writes the changes made since the last save. On failure they stay pending for the next try.
    virtual bool Save() = 0;
};

}  // namespace sf
