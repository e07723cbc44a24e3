// The developer commands of the game, for the developer overlay (F1) and input scripts alike:
// money, level, goto, kill_enemies and quit. Each acts on the active scene through the game's
// normal paths (the wallet, the level manager, the damage path, the character).
#pragma once

#include <functional>
#include <string_view>

namespace sf {

class Scene;

class DeveloperCommands {
public:
    DeveloperCommands() = delete;

    /// Registers the commands with their descriptions, parameters and handlers; `quit` ends
    /// the run. Installing again replaces them.
    static void Install(std::function<void()> quit);
    /// Takes the commands out of the list again.
    static void Uninstall();

    /// Adds `amount` to the wallet and saves it to disk; false (and nothing changes) for a
    /// negative amount.
    static bool AddMoney(int amount);
    /// Loads the level with that index (clamped to the list), as the next level load would.
    /// False when there is no level manager, the index is negative, or the content refuses the
    /// load; the saved level index changes only when the level loads.
    static bool LoadLevel(Scene& scene, int index);
    /// Puts the character on the named active object; false when either is missing.
    static bool GoTo(Scene& scene, std::string_view objectName);
    /// Buys the next level of "speed", "capacity" or "damage" for the character, paid as at the
    /// upgrade station; false (with the reason logged) when there is no such line, it is at its
    /// last level or the wallet is short.
    static bool BuyUpgrade(Scene& scene, std::string_view line);
    /// Every living enemy takes a killing hit; returns how many.
    static int KillEnemies(Scene& scene);

    // Commands and the level's state.
    /// The level has been won or lost: its end window is up, or the base has fallen and the
    /// loss sequence runs. goto, upgrade, hire and kill_enemies are refused then (a kill would
    /// start the next wave behind the window); level, money and quit still work.
    static bool IsLevelOver(const Scene& scene);
    /// goto without a name: puts the character on the level's first pay zone; false when the
    /// level has none.
    static bool GoToFirstPayZone(Scene& scene);
    /// Hires the assistant of that object name, paid as at the upgrade station; false (with the
    /// reason logged) when there is none, it is hired already or the wallet is short.
    static bool Hire(Scene& scene, std::string_view assistantName);

    // Scripted commands: an input script waits for this before its first line applies.
    /// The game can take commands: the main scene's level manager has a level loaded.
    static bool IsReady(const Scene& scene);

    // Developer panel: its previous / next level buttons.
    /// Loads the level `step` places from the one being played (-1 the previous, +1 the next)
    /// through LoadLevel, wrapping round past either end of the list; false as LoadLevel.
    static bool StepLevel(Scene& scene, int step);
};

}  // namespace sf
