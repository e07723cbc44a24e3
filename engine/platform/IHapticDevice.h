// A device that can play a haptic preset (a game controller's rumble, a phone's motor).
#pragma once

#include <cstdint>

namespace sf {

/// The platform's haptic presets.
enum class HapticPreset : uint8_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* HapticPresetName(HapticPreset preset);

class IHapticDevice {
public:
    virtual ~IHapticDevice() = default;
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace sf
