// Sound effects made from a few lines of numbers instead of files: each part is a tone (or
// filtered noise) gliding from one pitch to another under an envelope that rises quickly and
// then falls away; the parts of an effect are added together.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/SoundClip.h"

namespace sf {

enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };

struct SynthPart {
    Wave wave = Wave::Sine;
    float startHz = 440;    ///< pitch at the part's start (noise: the low-pass cut-off), Hz
    float endHz = 440;      ///< pitch at its end; the glide is even in octaves, Hz
    float start = 0;        ///< seconds into the effect
    float length = 0.1f;    ///< seconds
    float attack = 0.004f;  ///< seconds to full strength
    float fall = 2;         ///< after the attack the strength falls as (1 - t) to this power
    float gain = 0.3f;      ///< strength at the envelope's top, 0..1
};

class Synth {
public:
    /// The effect of `parts` at the mixer's rate; `seed` makes the noise of an effect the same every run.
    static SoundClip Render(std::span<const SynthPart> parts, uint32_t seed = 1);
};

}  // namespace sf
