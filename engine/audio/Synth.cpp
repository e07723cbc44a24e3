#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace sf {

float SoundClip::seconds() const { return static_cast<float>(samples.size()) / Mixer::kSampleRate; }

namespace {

constexpr float kTwoPi = 6.28318530718f;

/// The envelope at `t` seconds into a part of `length` seconds.
float Envelope(const SynthPart& p, float t) {
    if (t < p.attack) return t / p.attack;
    const float rest = std::max(p.length - p.attack, 1e-6f);
    const float x = std::clamp(1.0f - (t - p.attack) / rest, 0.0f, 1.0f);
    return std::pow(x, p.fall);
}

}  // namespace

SoundClip Synth::Render(std::span<const SynthPart> parts, uint32_t seed) {
    float end = 0;
    for (const SynthPart& p : parts) end = std::max(end, p.start + p.length);
    SoundClip clip;
    clip.samples.assign(static_cast<size_t>(std::ceil(end * Mixer::kSampleRate)), 0.0f);
    // The noise has its own generator: the game's random numbers must not move for a sound.
    uint32_t state = seed * 747796405u + 2891336453u;
    const float dt = 1.0f / Mixer::kSampleRate;
    for (const SynthPart& p : parts) {
        if (p.length <= 0) continue;
        const size_t first = static_cast<size_t>(p.start * Mixer::kSampleRate);
        const size_t count = static_cast<size_t>(p.length * Mixer::kSampleRate);
        const float ratio = std::max(p.endHz, 1.0f) / std::max(p.startHz, 1.0f);
        // A held note: pow(1, x) is exactly 1, so its glide is skipped with the same samples.
        const bool glides = ratio != 1.0f;
        float phase = 0, low = 0;
        for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const float t = static_cast<float>(i) * dt;
            const float hz = std::max(p.startHz, 1.0f) * (glides ? std::pow(ratio, t / p.length) : 1.0f);
            float v = 0;
            if (p.wave == Wave::Noise) {
                state = state * 1664525u + 1013904223u;
                const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
                // One-pole low-pass: the cut-off glides like a tone's pitch.
                const float a = 1.0f - std::exp(-kTwoPi * hz * dt);
                low += (white - low) * a;
                v = low;
            } else {
                phase += hz * dt;
                phase -= std::floor(phase);
                switch (p.wave) {
                    case Wave::Sine: v = std::sin(kTwoPi * phase); break;
                    case Wave::Square: v = phase < 0.5f ? 0.6f : -0.6f; break;
                    case Wave::Triangle: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
                    case Wave::Saw: v = 0.7f * (2.0f * phase - 1.0f); break;
                    case Wave::Noise: break;
                }
            }
            clip.samples[first + i] += v * p.gain * Envelope(p, t);
        }
    }
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

}  // namespace sf
