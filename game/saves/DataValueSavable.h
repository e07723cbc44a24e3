// One remembered value: read from the preference store on first use, written only when its owner
// saves it. Owners read Value() before they first set it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"

namespace sf {

template <typename T> class DataValueSavable {
public:
    /// Every saved value lives under this prefix followed by its SaveKey.
    static constexpr std::string_view kKeyPrefix = "DataValue ";

    virtual ~DataValueSavable() = default;
    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    /// Raised with the new value on every SetValue, changed or not.
    Event<T> OnChangeValue;

    /// Loads on the first call; later calls return the value in memory, whatever the store holds.
    const T& Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    /// Memory only: nothing is written until Save(), and the store is not read here.
    void SetValue(T value) {
        _value = std::move(value);
        OnChangeValue.Raise(_value);
    }

protected:
    explicit DataValueSavable(std::string saveKey)
        : SaveKey(std::move(saveKey)), _storeKey(std::string(kKeyPrefix) + SaveKey) {}

    virtual void Load() { _isLoaded = true; }

public:
    /// Writes the value in memory to the store without flushing it to disk.
    virtual void Save() {}
    /// Whether the store already holds this value's key.
    virtual bool HasSaving() const { return false; }

protected:
    const std::string& storeKey() const { return _storeKey; }

    T _value{};
    const std::string SaveKey;

private:
    // Built once so that saving does not build the key again.
    const std::string _storeKey;
    bool _isLoaded = false;
};

}  // namespace sf
