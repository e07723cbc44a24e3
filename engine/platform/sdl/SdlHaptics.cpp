/*
 * Keeps at most one SDL device open, a controller or a haptic device, and plays presets on it as
 * short pulses. Reopen chooses the device at construction and again on each hot-plug event passed
 * to HandleEvent; Play turns a preset into strengths and a length for whichever is open.
 */
#include "engine/platform/sdl/SdlHaptics.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace sf {

SdlHaptics::SdlHaptics() {
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!_started) Log::InfoF("haptics: no controller or haptic support (", SDL_GetError(), ")");
    Reopen();
}

// The device is closed before the subsystems it belongs to.
SdlHaptics::~SdlHaptics() {
    CloseDevice();
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::CloseDevice() {
    if (_controller) SDL_GameControllerClose(_controller);
    if (_haptic) SDL_HapticClose(_haptic);
    _controller = nullptr;
    _haptic = nullptr;
}

// Closing first means a rescan cannot leak the old device or leave both pointers set.
void SdlHaptics::Reopen() {
    CloseDevice();
    if (!_started) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            _controller = c;
            Log::InfoF("haptics: rumble of ", SDL_GameControllerName(c));
            return;
        }
        if (c) SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // SDL needs the rumble initialised before SDL_HapticRumblePlay works, so a device that
        // fails here is passed over.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            _haptic = h;
            Log::InfoF("haptics: ", SDL_HapticName(i));
            return;
        }
        if (h) SDL_HapticClose(h);
    }
}

bool SdlHaptics::HandleEvent(const SDL_Event& e) {
    // Joystick events count too, since a device SDL does not know as a controller may still have
    // haptics.
    if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED || e.type == SDL_JOYDEVICEADDED ||
        e.type == SDL_JOYDEVICEREMOVED)
        Reopen();
    return false;
}

SdlHaptics::Pulse SdlHaptics::PulseOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {0.0f, 0.25f, 20};
        case HapticPreset::LightImpact: return {0.15f, 0.3f, 25};
        case HapticPreset::MediumImpact: return {0.35f, 0.5f, 40};
        case HapticPreset::HeavyImpact: return {0.7f, 0.8f, 60};
        case HapticPreset::RigidImpact: return {0.5f, 1.0f, 30};
        case HapticPreset::SoftImpact: return {0.4f, 0.1f, 50};
        case HapticPreset::Success: return {0.3f, 0.6f, 120};
        case HapticPreset::Warning: return {0.5f, 0.5f, 150};
        case HapticPreset::Failure: return {0.8f, 0.6f, 220};
    }
    // Reached only by a value outside the enum: a pulse of no strength and no length.
    return {0, 0, 0};
}

void SdlHaptics::Play(HapticPreset preset) {
    if (!hasDevice()) return;
    Pulse p = PulseOf(preset);
    // Clamped first so the product fits 16 bits; 0.5 gives 32767.
    auto motor = [](float v) { return static_cast<Uint16>(Clamp01(v) * 65535.0f); };
    if (_controller) {
        if (SDL_GameControllerRumble(_controller, motor(p.low), motor(p.high), p.milliseconds) == 0) ++_playedOnDevice;
    } else if (_haptic) {
        // This call takes one strength, so the stronger motor's is used: 0.8 for HeavyImpact.
        if (SDL_HapticRumblePlay(_haptic, std::max(p.low, p.high), p.milliseconds) == 0) ++_playedOnDevice;
    }
}

}  // namespace sf
