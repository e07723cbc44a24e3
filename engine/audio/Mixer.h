// Mixes the sound effects that are playing into one mono stream. The game plays clips from
// its frame; an output (the sound card's thread in a window, a test headless) pulls samples.
// Voices are capped, in all and per clip, and a clip started again within a few
// milliseconds is not stacked on itself, so 300 enemies falling at once stay one clear sound
// instead of a roar that clips. Without an output, playing does nothing and costs nothing.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace sf {

class Mixer {
public:
    static constexpr int kSampleRate = 48000;  ///< samples a second
    static constexpr int kMaxVoices = 12;      ///< clips sounding at once
    static constexpr int kMaxVoicesPerClip = 3;
    /// A clip started again sooner than this after its last start is dropped, seconds.
    static constexpr float kRestartGap = 0.035f;
    static constexpr float kMasterGain = 0.8f;

    using ClipId = int;
    static constexpr ClipId kNoClip = -1;

    /// The mixer every part of the program plays through.
    static Mixer& Shared();

    /// Keeps `clip`; the id plays it from then on.
    ClipId Add(SoundClip clip);
    int clipCount() const;
    /// Drops every clip and voice (a test's clean start).
    void Reset();

    /// Starts `clip` at `volume` (0..1). Dropped without an output, while paused, over the caps.
    void Play(ClipId clip, float volume = 1.0f);
    /// Silences every voice at once (sound switched off).
    void StopAll();
    int voiceCount() const;

    /// Something pulls samples (a sound card, a test): only then are clips played.
    void SetOutputOpen(bool open);
    bool outputOpen() const;
    /// A paused mixer renders silence and holds its voices where they are.
    void SetPaused(bool paused);

    /// Mixes the next `count` samples into `out` (overwriting it), in -1..1.
    void Render(float* out, int count);
    /// Samples rendered since the output opened.
    int64_t renderedSamples() const;

private:
    struct Voice {
        ClipId clip = kNoClip;
        size_t position = 0;
        float volume = 1;
        int64_t startedAt = 0;
    };
    struct Clip {
        SoundClip sound;
        int64_t lastStart = -1000000;
    };

    mutable std::mutex _mutex;
    std::vector<Clip> _clips;
    std::vector<Voice> _voices;  ///< at most kMaxVoices, reserved up front
    int64_t _rendered = 0;
    bool _open = false;
    bool _paused = false;
};

}  // namespace sf
