// Decides which level comes next, creates it, destroys the previous one, and turns the current
// level's own end events into the three events the game flow listens to.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/RandomNoRepeat.h"

namespace sf {

class Level;

class LevelManagerBase : public Component {
public:
    /// The current level was won and the level number has already advanced.
    Event<> OnLevelCompleted;
    /// The current level was lost.
    Event<> OnLevelNotPassed;
    /// The new level has announced that it is ready.
    Event<> OnLevelLoaded;

    /// The level now in the scene, or nullptr.
    Level* CurrentLevel() const { return _currentLevel.Get(); }

    /// Both load the level at the saved level index; `id` has no effect.
    virtual void LoadLevel() = 0;
    virtual void LoadLevel(int id) = 0;
    /// Removes the current level: at once when `editor`, at the end of the frame otherwise.
    virtual void UnloadLevel(bool editor) = 0;
    /// Advances the saved progress after a win.
    virtual void IncreaseLevelNumber() = 0;

    void NotifyOnLevelCompleted() { OnLevelCompleted.Raise(); }
    void NotifyOnLevelNotPassed() { OnLevelNotPassed.Raise(); }
    void NotifyOnLevelLoaded() { OnLevelLoaded.Raise(); }

    int currentLevelIndex() const { return _currentLevelIndex; }
    const RandomNoRepeat& randomLevelNumber() const { return _randomLevelNumber; }

    /// Asks the load check (true when there is none).
    bool CanLoadLevel() const { return !_loadCheck || _loadCheck(); }

    // Authored.
    /// Asked before every load; false refuses the load and the current level stays as it is
    /// (the content no longer validates). Without a check every load goes ahead.
    void SetLoadCheck(std::function<bool()> check) { _loadCheck = std::move(check); }
    /// After the last level, further levels are picked at random instead of looping.
    void SetLevelRandomizerAfterAllLevelsCompleted(bool value) { _levelRandomizerAfterAllLevelsCompleted = value; }
    bool levelRandomizerAfterAllLevelsCompleted() const { return _levelRandomizerAfterAllLevelsCompleted; }

protected:
    Ref<Level> _currentLevel;
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    int _currentLevelIndex = 0;
    RandomNoRepeat _randomLevelNumber;
    std::function<bool()> _loadCheck;
};

}  // namespace sf
