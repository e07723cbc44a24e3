// Chooses the level manager of the scene by its authored type and makes sure exactly that one
// exists on its object. Only the template-based manager is built into this game.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/LevelManagerBaseType.h"

namespace sf {

class LevelManagerBase;
class PrefabBasedLevelManager;

class LevelManagerController : public Component {
public:
    /// Mirrors the authored type of the live controller.
    static inline LevelManagerBaseType BaseType = LevelManagerBaseType::Prefabs;

    /// The active manager.
    LevelManagerBase* Current() const;
    /// Sets the active manager (looked up on this object when the field is empty).
    void Initialize();

    // Authored.
    void SetBaseType(LevelManagerBaseType type) { _baseType = type; }
    void SetPrefabBasedLevelManager(PrefabBasedLevelManager* manager);

    void Awake() override;

private:
    void CheckComponents();
    static void Reset();

    LevelManagerBaseType _baseType = LevelManagerBaseType::Prefabs;
    Ref<PrefabBasedLevelManager> _prefabBasedLevelManager;
    Ref<LevelManagerBase> _current;
    static const bool _registered;
};

}  // namespace sf
