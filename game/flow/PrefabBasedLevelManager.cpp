#include "game/flow/PrefabBasedLevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/PrefabBasedLevelHolder.h"
#include "game/flow/PrefabsContainer.h"
#include "game/level/Level.h"
#include "game/saves/Statistics.h"
#include "game/services/GameSounds.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"

namespace sf {

void PrefabBasedLevelManager::SetLevelParent(PrefabBasedLevelHolder* levelParent) { _levelParent = levelParent; }

const std::vector<Template>& PrefabBasedLevelManager::Levels() const {
    static const std::vector<Template> kNone;
    return _prefabsContainer ? _prefabsContainer->levels : kNone;
}

void PrefabBasedLevelManager::Start() {
    const int count = static_cast<int>(Levels().size());
    _randomLevelNumber.Init(count);
    MyAnalyticsManager::SetUniqueLevelsCount(count);
    MyAnalyticsManager::SetLevelsRandomizer(_levelRandomizerAfterAllLevelsCompleted);
}

void PrefabBasedLevelManager::LoadLevel(int id) {
    (void)id;  // the saved index decides
    LoadLevel();
}

void PrefabBasedLevelManager::LoadLevel() {
    // Nothing is unloaded or built from content that failed its checks.
    if (!CanLoadLevel()) {
        Log::Error(CurrentLevel() ? "level manager: the level was not loaded; the game stays on its current level"
                                  : "level manager: no level was loaded");
        return;
    }
    UnloadLevel(false);
    _currentLevelIndex = Statistics::CurrentLevelIndex();

    const Template* levelTemplate = nullptr;
    if (_prefabsContainer && _prefabsContainer->isDebug) {
        levelTemplate = &_prefabsContainer->debugLevel;
    } else {
        const int count = static_cast<int>(Levels().size());
        if (count == 0) {
            Log::Error("level manager: the level list is empty");
            return;
        }
        // Levels may have been removed since the index was saved; the store may be damaged.
        if (_currentLevelIndex >= count) _currentLevelIndex = count - 1;
        if (_currentLevelIndex < 0) _currentLevelIndex = 0;
        levelTemplate = &Levels()[static_cast<size_t>(_currentLevelIndex)];
    }

    GameObject* parent = _levelParent ? &_levelParent->gameObject() : nullptr;
    const Vec3 position = parent ? parent->transform().position() : Vec3{};
    GameObject* root = scene().Instantiate(*levelTemplate, position, Quat::Identity(), parent);
    Level* level = root->GetComponent<Level>();
    if (!level) {
        Log::Error(kNoLevelError);
        scene().Destroy(root);
        return;
    }
    _currentLevel = level;
    // The level raises OnLevelLoaded from its Start, which has not run yet.
    _levelLoaded = level->OnLevelLoaded.Add(this, &PrefabBasedLevelManager::LevelLoaded);
}

void PrefabBasedLevelManager::LevelLoaded() {
    Level* level = CurrentLevel();
    if (!level) return;
    _levelLoaded.Disconnect();
    _levelCompleted = level->OnLevelCompleted.Add(this, &PrefabBasedLevelManager::CurrentLevel_OnLevelCompleted);
    _levelLosing = level->OnLevelLosing.Add(this, &PrefabBasedLevelManager::CurrentLevel_OnLevelLosing);
    Trace::Emit("LevelLoaded", "index", _currentLevelIndex, "playerLevel", Statistics::PlayerLevel());
    NotifyOnLevelLoaded();
}

void PrefabBasedLevelManager::UnsubscribeLevel() {
    _levelCompleted.Disconnect();
    _levelLosing.Disconnect();
}

void PrefabBasedLevelManager::CurrentLevel_OnLevelCompleted() {
    // Only the first end of a level counts: a win after a loss (or the reverse) is ignored.
    UnsubscribeLevel();
    IncreaseLevelNumber();
    Trace::Emit("LevelCompleted");
    GameSounds::Play(GameSound::Win);
    NotifyOnLevelCompleted();
}

void PrefabBasedLevelManager::CurrentLevel_OnLevelLosing() {
    UnsubscribeLevel();
    Trace::Emit("LevelLost");
    GameSounds::Play(GameSound::Loss);
    NotifyOnLevelNotPassed();
}

void PrefabBasedLevelManager::UnloadLevel(bool editor) {
    Level* level = CurrentLevel();
    if (!level) return;
    // The old level lives on until the end of the frame; it must not reach the manager any more.
    _levelLoaded.Disconnect();
    UnsubscribeLevel();
    GameObject& root = level->gameObject();
    // The scene destroys at the frame's safe point, but the next level is built at once in the
    // same place: the old one is switched off first, so none of its bodies meets the new
    // level's triggers in this frame's physics (a pay zone built under the old character would
    // wait for an exit that never comes).
    (void)editor;
    root.SetActive(false);
    scene().Destroy(&root);
    _currentLevel.Reset();
}

void PrefabBasedLevelManager::IncreaseLevelNumber() {
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    const int count = static_cast<int>(Levels().size());
    const bool randomize = _levelRandomizerAfterAllLevelsCompleted;
    int index = _currentLevelIndex;
    if (Statistics::AllLevelsCompleted() && randomize) {
        index = _randomLevelNumber.GetAvailable();
    } else if (index > count - 2) {
        // The level just won was the last: loop from index 1, so the tutorial (index 0) is
        // played only once.
        index = randomize ? _randomLevelNumber.GetAvailable() : 1;
        Statistics::SetAllLevelsCompleted(true);
    } else {
        index = index + 1;
    }
    Statistics::SetCurrentLevelIndex(index);
}

}  // namespace sf
