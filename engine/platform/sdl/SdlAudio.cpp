#include "engine/platform/sdl/SdlAudio.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace sf {

SdlAudio::SdlAudio() {
    _started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_started) {
        Log::InfoF("audio: no sound (", SDL_GetError(), "); the game runs silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 11 ms: a shot is heard with its flash
    want.callback = &SdlAudio::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device wants (stereo, other rates).
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        // SDL's audio stays started until the end: stopping it now would wait for its ALSA
        // device watcher, which naps 100 ms at a time, and hold up the first frame.
        Log::InfoF("audio: no sound device (", SDL_GetError(), "); the game runs silent");
        return;
    }
    Mixer::Shared().SetOutputOpen(true);
    SDL_PauseAudioDevice(_device, 0);
    Log::InfoF("audio: ", SDL_GetCurrentAudioDriver(), ", ", have.freq, " Hz");
}

SdlAudio::~SdlAudio() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for the callback to return
        Mixer::Shared().SetOutputOpen(false);
    }
    if (_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SetPaused(bool paused) { Mixer::Shared().SetPaused(paused); }

void SdlAudio::Pull(void*, Uint8* stream, int bytes) {
    Mixer::Shared().Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace sf
