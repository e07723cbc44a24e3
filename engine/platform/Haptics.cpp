/*
 * Names presets and records each one played before passing it to the device, if one is attached.
 * The StaticState callback clears the record but keeps the device.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/StaticState.h"

namespace sf {

namespace {
const bool kRegistered = StaticState::Register([] { Haptics::ClearPlayed(); });
}

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void Haptics::Play(HapticPreset preset) {
    (void)kRegistered;
    // The whole record up front (a byte a preset): a long game never grows it in play.
    if (_played.capacity() < kMaxRecorded) _played.reserve(kMaxRecorded);
    // At 4096 entries the oldest 2048 go, so the cost of shifting the rest comes once in 2048
    // plays, not on each.
    if (_played.size() >= kMaxRecorded) _played.erase(_played.begin(), _played.begin() + kMaxRecorded / 2);
    _played.push_back(preset);
    if (_device) _device->Play(preset);
}

}  // namespace sf
