// The sound card, through SDL: a device that pulls the shared mixer's samples on SDL's audio
// thread. Without a device the game runs silent and says so once in the log.
#pragma once

#include <SDL.h>

namespace sf {

class SdlAudio {
public:
    /// Starts SDL's audio and opens the default device (mono, the mixer's rate, floats).
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return _device != 0; }
    /// Stops the output with the game's pause (the voices wait where they are).
    void SetPaused(bool paused);

private:
    static void Pull(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID _device = 0;
    bool _started = false;
};

}  // namespace sf
