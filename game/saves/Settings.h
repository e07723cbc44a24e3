// Player settings kept straight in the preference store (no state of its own).
#pragma once

#include <string_view>

namespace sf {

class Settings {
public:
    Settings() = delete;

    static constexpr std::string_view kVibrationKey = "Vibration";
    static constexpr std::string_view kSoundKey = "Sound";

    /// On unless the stored integer is something other than 1; a fresh install vibrates.
    static bool VibrationEnabled();
    /// Written without flushing; the store is flushed by whoever saves next.
    static void SetVibrationEnabled(bool value);

    /// The sound effects: on unless the stored integer is something other than 1, as vibration.
    static bool SoundEnabled();
    static void SetSoundEnabled(bool value);
};

}  // namespace sf
