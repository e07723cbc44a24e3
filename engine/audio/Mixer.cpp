/*
 * Keeps the clips and the voices playing them, and sums those voices into the buffer an output
 * asks for. Play adds or replaces voices, Render advances them and drops the finished ones; both
 * use _rendered as the clock, which moves only as samples are pulled. One mutex guards all of this
 * state, so the game and the output may call from different threads.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sf {

Mixer& Mixer::Shared() {
    static Mixer mixer;
    return mixer;
}

Mixer::ClipId Mixer::Add(SoundClip clip) {
    std::lock_guard lock(_mutex);
    _clips.push_back({std::move(clip)});
    return static_cast<ClipId>(_clips.size() - 1);
}

int Mixer::clipCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_clips.size());
}

void Mixer::Reset() {
    std::lock_guard lock(_mutex);
    _clips.clear();
    _voices.clear();
    _rendered = 0;
    _paused = false;
}

void Mixer::Play(ClipId clip, float volume) {
    std::lock_guard lock(_mutex);
    if (!_open || _paused || clip < 0 || clip >= static_cast<ClipId>(_clips.size())) return;
    Clip& c = _clips[static_cast<size_t>(clip)];
    if (c.sound.samples.empty()) return;
    // The gap is about 1680 samples (0.035 s at 48000). Two plays of a clip between two Render
    // calls see the same _rendered, so the second is dropped.
    if (_rendered - c.lastStart < static_cast<int64_t>(kRestartGap * kSampleRate)) return;
    c.lastStart = _rendered;
    if (_voices.capacity() < kMaxVoices) _voices.reserve(kMaxVoices);

    // Over a cap the oldest voice (of this clip, or of all) makes way: the newest event is heard.
    Voice* oldestOfClip = nullptr;
    int ofClip = 0;
    for (Voice& v : _voices)
        if (v.clip == clip) {
            ++ofClip;
            if (!oldestOfClip || v.startedAt < oldestOfClip->startedAt) oldestOfClip = &v;
        }
    Voice fresh{clip, 0, std::clamp(volume, 0.0f, 1.0f), _rendered};
    // Overwriting a slot keeps the voice count unchanged. With voices of this clip started at 0,
    // 2000 and 4000, a play at 6000 replaces the one from 0.
    if (ofClip >= kMaxVoicesPerClip) {
        *oldestOfClip = fresh;
        return;
    }
    if (static_cast<int>(_voices.size()) >= kMaxVoices) {
        *std::min_element(_voices.begin(), _voices.end(),
                          [](const Voice& a, const Voice& b) { return a.startedAt < b.startedAt; }) = fresh;
        return;
    }
    _voices.push_back(fresh);
}

void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

int Mixer::voiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void Mixer::SetOutputOpen(bool open) {
    std::lock_guard lock(_mutex);
    _open = open;
    if (!open) _voices.clear();
}

bool Mixer::outputOpen() const {
    std::lock_guard lock(_mutex);
    return _open;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

int64_t Mixer::renderedSamples() const {
    std::lock_guard lock(_mutex);
    return _rendered;
}

void Mixer::Render(float* out, int count) {
    std::fill(out, out + std::max(count, 0), 0.0f);
    std::lock_guard lock(_mutex);
    // The buffer is already zeroed, so a pause yields silence, and neither the voices nor the
    // clock advance.
    if (_paused || count <= 0) return;
    for (Voice& v : _voices) {
        const std::vector<float>& s = _clips[static_cast<size_t>(v.clip)].sound.samples;
        // With count 512 and 200 samples left, n is 200 and the voice adds nothing to the rest.
        // The subtraction cannot wrap: Play refuses empty clips and finished voices are erased
        // below.
        const size_t n = std::min(static_cast<size_t>(count), s.size() - v.position);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * v.volume;
        v.position += n;
    }
    std::erase_if(_voices, [this](const Voice& v) {
        return v.position >= _clips[static_cast<size_t>(v.clip)].sound.samples.size();
    });
    // A soft knee instead of a hard clip: the sum of many voices bends rather than cracks.
    for (int i = 0; i < count; ++i) out[i] = std::tanh(out[i] * kMasterGain);
    _rendered += count;
}

}  // namespace sf
