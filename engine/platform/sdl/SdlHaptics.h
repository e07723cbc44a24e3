// Haptic presets felt through SDL: the rumble of the first game controller that has one,
// or else the first haptic device. With neither, playing does nothing.
#pragma once

#include <SDL.h>

#include "engine/platform/IHapticDevice.h"

namespace sf {

class SdlHaptics : public IHapticDevice {
public:
    /// Starts SDL's controller and haptic parts and opens a device if one is there.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPreset preset) override;
    /// Looks for a device again (call when one is plugged in or out).
    void Reopen();
    /// Feeds device hot-plug events; never swallows.
    bool HandleEvent(const SDL_Event& e);

    bool hasDevice() const { return _controller || _haptic; }
    int playedOnDevice() const { return _playedOnDevice; }

    /// Strength (0..1, low and high frequency motor) and length of a preset.
    struct Pulse {
        float low, high;
        Uint32 milliseconds;
    };
    static Pulse PulseOf(HapticPreset preset);

private:
    void CloseDevice();

    SDL_GameController* _controller = nullptr;
    SDL_Haptic* _haptic = nullptr;
    bool _started = false;
    int _playedOnDevice = 0;
};

}  // namespace sf
