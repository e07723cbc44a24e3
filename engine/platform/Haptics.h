// The one entry point for haptic feedback. Every preset played is recorded (tests read the
// list); it is also felt when a device is attached (a controller's rumble in the window,
// nothing headless).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/IHapticDevice.h"

namespace sf {

class Haptics {
public:
    /// How many recent presets the record keeps; older ones are dropped in halves.
    static constexpr std::size_t kMaxRecorded = 4096;

    static void Play(HapticPreset preset);
    /// Presets played since the last Clear, oldest first.
    static const std::vector<HapticPreset>& played() { return _played; }
    static int playedCount() { return static_cast<int>(_played.size()); }
    static void ClearPlayed() { _played.clear(); }

    /// The device that makes presets felt; nullptr for none. It must outlive its use.
    static void SetDevice(IHapticDevice* device) { _device = device; }
    static IHapticDevice* device() { return _device; }

private:
    static inline std::vector<HapticPreset> _played;
    static inline IHapticDevice* _device = nullptr;
};

}  // namespace sf
