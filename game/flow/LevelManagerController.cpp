/*
 * Resolves which level manager the scene runs and hands it to callers through Current. Awake
 * publishes the authored type in the static BaseType, then finds or adds the manager on this
 * object; Initialize repeats the lookup when the field is empty.
 */
#include "game/flow/LevelManagerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/flow/PrefabBasedLevelManager.h"

namespace sf {

const bool LevelManagerController::_registered = StaticState::Register(&LevelManagerController::Reset);

void LevelManagerController::Reset() { BaseType = LevelManagerBaseType::Prefabs; }

void LevelManagerController::SetPrefabBasedLevelManager(PrefabBasedLevelManager* manager) {
    _prefabBasedLevelManager = manager;
}

LevelManagerBase* LevelManagerController::Current() const { return _current.Get(); }

void LevelManagerController::Awake() {
    BaseType = _baseType;
    CheckComponents();
}

void LevelManagerController::CheckComponents() {
    // Choosing Scenes only logs an error: the template-based manager is still set up below, so
    // Current has a manager either way.
    if (BaseType == LevelManagerBaseType::Scenes)
        Log::Error("level manager: one scene per level is not built into this game; levels come from templates");
    PrefabBasedLevelManager* manager = GetComponent<PrefabBasedLevelManager>();
    if (!manager) manager = gameObject().AddComponent<PrefabBasedLevelManager>();
    // Replaces a manager authored from elsewhere with the one on this object.
    _prefabBasedLevelManager = manager;
    _current = manager;
}

void LevelManagerController::Initialize() {
    if (!_prefabBasedLevelManager) _prefabBasedLevelManager = GetComponent<PrefabBasedLevelManager>();
    _current = _prefabBasedLevelManager.Get();
}

}  // namespace sf
