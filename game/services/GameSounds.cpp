#include "game/services/GameSounds.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "game/saves/Settings.h"

namespace sf {

namespace {

constexpr int kCount = static_cast<int>(GameSound::Count);

struct Loaded {
    std::array<Mixer::ClipId, kCount> ids{};
    /// Set once the ids are written (by the thread that made the effects).
    std::atomic<bool> done{false};
};
Loaded g_loaded;

/// The load started in the background, joined when waited for (or, at the latest, at exit).
struct Maker {
    std::thread thread;
    ~Maker() {
        if (thread.joinable()) thread.join();
    }
};
Maker& TheMaker() {
    static Maker maker;
    return maker;
}

SoundClip Parts(std::initializer_list<SynthPart> parts, uint32_t seed) {
    const std::vector<SynthPart> list(parts);
    return Synth::Render(list, seed);
}

// Each part: wave, start pitch, end pitch (Hz), start, length (s), attack (s), fall, gain.
SoundClip Recipe(GameSound sound) {
    using W = Wave;
    switch (sound) {
        case GameSound::CoinLanded:  // two bright blips
            return Parts({{W::Sine, 1320, 1400, 0, 0.06f, 0.002f, 2, 0.22f},
                          {W::Sine, 1760, 1900, 0.05f, 0.09f, 0.002f, 2.5f, 0.22f}},
                         1);
        case GameSound::Pay:  // a falling ding with a rustle
            return Parts({{W::Triangle, 990, 700, 0, 0.12f, 0.003f, 2, 0.28f},
                          {W::Noise, 7000, 3000, 0, 0.05f, 0.002f, 2, 0.06f}},
                         2);
        case GameSound::ItemProduced:  // a rising pop
            return Parts({{W::Square, 330, 560, 0, 0.1f, 0.004f, 1.5f, 0.12f},
                          {W::Sine, 660, 880, 0.06f, 0.1f, 0.003f, 2, 0.2f}},
                         3);
        case GameSound::CannonShot1:  // a light crack and thump
            return Parts(
                {{W::Noise, 3500, 300, 0, 0.16f, 0.001f, 2.5f, 0.45f}, {W::Sine, 170, 60, 0, 0.14f, 0.002f, 2, 0.45f}},
                4);
        case GameSound::CannonShot2:  // lower and longer
            return Parts(
                {{W::Noise, 2500, 200, 0, 0.24f, 0.001f, 2.5f, 0.5f}, {W::Sine, 125, 45, 0, 0.22f, 0.002f, 2, 0.55f}},
                5);
        case GameSound::CannonShot3:  // a boom with a growl under it
            return Parts({{W::Noise, 1800, 120, 0, 0.36f, 0.001f, 2.2f, 0.55f},
                          {W::Sine, 95, 34, 0, 0.32f, 0.002f, 1.8f, 0.6f},
                          {W::Saw, 70, 40, 0, 0.2f, 0.002f, 2, 0.18f}},
                         6);
        case GameSound::GunShot:  // a short snap
            return Parts({{W::Noise, 9000, 1500, 0, 0.06f, 0.0005f, 3, 0.3f},
                          {W::Square, 900, 300, 0, 0.04f, 0.0005f, 2, 0.08f}},
                         7);
        case GameSound::Hit:  // a dull tap
            return Parts(
                {{W::Noise, 2500, 700, 0, 0.05f, 0.001f, 2, 0.25f}, {W::Sine, 300, 140, 0, 0.06f, 0.001f, 2, 0.2f}}, 8);
        case GameSound::EnemyFell:  // a sliding groan and a flop
            return Parts({{W::Triangle, 420, 90, 0, 0.28f, 0.005f, 1.5f, 0.25f},
                          {W::Noise, 700, 120, 0.12f, 0.2f, 0.004f, 2, 0.25f}},
                         9);
        case GameSound::BuildingFell:  // a long rumble
            return Parts(
                {{W::Noise, 1000, 60, 0, 0.9f, 0.004f, 1.5f, 0.6f}, {W::Sine, 72, 30, 0, 0.8f, 0.01f, 1.5f, 0.5f}}, 10);
        case GameSound::Merge:  // a quick rising arpeggio
            return Parts({{W::Sine, 523, 523, 0, 0.1f, 0.003f, 2, 0.22f},
                          {W::Sine, 659, 659, 0.07f, 0.1f, 0.003f, 2, 0.22f},
                          {W::Sine, 784, 784, 0.14f, 0.1f, 0.003f, 2, 0.22f},
                          {W::Triangle, 1047, 1047, 0.21f, 0.22f, 0.003f, 2, 0.25f}},
                         11);
        case GameSound::Win:  // up the major chord, then the chord together
            return Parts({{W::Triangle, 523, 523, 0, 0.14f, 0.004f, 1.5f, 0.25f},
                          {W::Triangle, 659, 659, 0.12f, 0.14f, 0.004f, 1.5f, 0.25f},
                          {W::Triangle, 784, 784, 0.24f, 0.14f, 0.004f, 1.5f, 0.25f},
                          {W::Triangle, 1047, 1047, 0.36f, 0.6f, 0.006f, 1.6f, 0.22f},
                          {W::Sine, 659, 659, 0.36f, 0.6f, 0.006f, 1.6f, 0.14f},
                          {W::Sine, 784, 784, 0.36f, 0.6f, 0.006f, 1.6f, 0.14f}},
                         12);
        case GameSound::Loss:  // three falling notes, the last one sagging
            return Parts({{W::Square, 392, 392, 0, 0.22f, 0.005f, 1.2f, 0.12f},
                          {W::Square, 349, 349, 0.22f, 0.22f, 0.005f, 1.2f, 0.12f},
                          {W::Square, 311, 233, 0.44f, 0.6f, 0.005f, 1.3f, 0.13f},
                          {W::Sine, 156, 117, 0.44f, 0.6f, 0.01f, 1.3f, 0.2f}},
                         13);
        case GameSound::Count: break;
    }
    return {};
}

}  // namespace

const char* GameSounds::NameOf(GameSound sound) {
    switch (sound) {
        case GameSound::CoinLanded: return "CoinLanded";
        case GameSound::Pay: return "Pay";
        case GameSound::ItemProduced: return "ItemProduced";
        case GameSound::CannonShot1: return "CannonShot1";
        case GameSound::CannonShot2: return "CannonShot2";
        case GameSound::CannonShot3: return "CannonShot3";
        case GameSound::GunShot: return "GunShot";
        case GameSound::Hit: return "Hit";
        case GameSound::EnemyFell: return "EnemyFell";
        case GameSound::BuildingFell: return "BuildingFell";
        case GameSound::Merge: return "Merge";
        case GameSound::Win: return "Win";
        case GameSound::Loss: return "Loss";
        case GameSound::Count: break;
    }
    return "?";
}

SoundClip GameSounds::Make(GameSound sound) { return Recipe(sound); }

bool GameSounds::IsLoaded() {
    // A mixer started over (a test) has lost the clips.
    return g_loaded.done.load(std::memory_order_acquire) && Mixer::Shared().clipCount() > g_loaded.ids.back();
}

namespace {
void MakeAll() {
    Mixer& mixer = Mixer::Shared();
    for (int i = 0; i < kCount; ++i)
        g_loaded.ids[static_cast<size_t>(i)] = mixer.Add(Recipe(static_cast<GameSound>(i)));
    g_loaded.done.store(true, std::memory_order_release);
}
}  // namespace

void GameSounds::Load() {
    WaitLoaded();
    if (IsLoaded()) return;
    MakeAll();
}

void GameSounds::LoadInBackground() {
    Maker& maker = TheMaker();
    if (maker.thread.joinable() || IsLoaded()) return;
    maker.thread = std::thread(MakeAll);
}

void GameSounds::WaitLoaded() {
    Maker& maker = TheMaker();
    if (maker.thread.joinable()) maker.thread.join();
}

void GameSounds::Play(GameSound sound) {
    if (sound == GameSound::Count || !g_loaded.done.load(std::memory_order_acquire)) return;
    Mixer& mixer = Mixer::Shared();
    // Checked first: headless, nothing is read from the preferences for a sound.
    if (!mixer.outputOpen() || !Settings::SoundEnabled()) return;
    mixer.Play(g_loaded.ids[static_cast<size_t>(sound)]);
}

void GameSounds::PlayCannonShot(int level) {
    Play(level <= 1 ? GameSound::CannonShot1 : level == 2 ? GameSound::CannonShot2 : GameSound::CannonShot3);
}

}  // namespace sf
