// The game's sound effects: synthesised once at start-up (no sound files; in a window on a
// thread of their own, beside the rest of the start) and played through
// the shared mixer from the places where the game's events happen. The sound switch in the
// settings panel turns them off; without an output (headless, no sound card) playing costs
// nothing.
#pragma once

#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace sf {

enum class GameSound : uint8_t {
    CoinLanded,  ///< money reached the wallet
    Pay,         ///< money left it (a pay zone, a purchase)
    ItemProduced,
    CannonShot1,  ///< a shot of a level 1 cannon; the next two are levels 2 and 3
    CannonShot2,
    CannonShot3,
    GunShot,
    Hit,  ///< a bullet or a blow landing
    EnemyFell,
    BuildingFell,
    Merge,
    Win,
    Loss,
    Count
};

class GameSounds {
public:
    GameSounds() = delete;

    /// Makes every effect and hands it to the mixer; once per process (later calls do nothing).
    /// A load running in the background is finished first.
    static void Load();
    /// Load on a thread of its own, returning at once: a start in a window makes the effects
    /// while it does everything else. Until they are made, Play plays nothing.
    static void LoadInBackground();
    /// Waits for a load started in the background (returns at once when none runs).
    static void WaitLoaded();
    static bool IsLoaded();
    /// The effect, as synthesised (tests, and Load).
    static SoundClip Make(GameSound sound);
    static const char* NameOf(GameSound sound);

    /// Plays `sound` when the sound switch is on and something listens.
    static void Play(GameSound sound);
    /// The shot of a cannon of `level` (1, 2, 3; higher levels sound as 3).
    static void PlayCannonShot(int level);
};

}  // namespace sf
