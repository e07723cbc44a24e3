// The level manager that creates each level from a template of the level list, under the
// level holder node.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"
#include "game/flow/LevelManagerBase.h"

namespace sf {

class PrefabBasedLevelHolder;
struct PrefabsContainer;

class PrefabBasedLevelManager : public LevelManagerBase {
public:
    static constexpr const char* kNoLevelError = "Не найден компонент Level на подгружаемой сцене.";

    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;
    void IncreaseLevelNumber() override;

    /// The container's level templates (empty without a container).
    const std::vector<Template>& Levels() const;

    // Authored.
    void SetLevelParent(PrefabBasedLevelHolder* levelParent);
    /// A data asset: it must outlive the manager.
    void SetPrefabsContainer(const PrefabsContainer* container) { _prefabsContainer = container; }

    void Start() override;

private:
    void LevelLoaded();
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing();
    void UnsubscribeLevel();

    Ref<PrefabBasedLevelHolder> _levelParent;
    const PrefabsContainer* _prefabsContainer = nullptr;
    // The current level's events. The level lives under the holder, not under the manager, so
    // it may outlive the manager: these end with the manager at the latest.
    ScopedConnection _levelLoaded;
    ScopedConnection _levelCompleted;
    ScopedConnection _levelLosing;
};

}  // namespace sf
