// The level's enemies, one pool per kind, built up front from the waves' enemy settings.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/common/ComponentPoolDictionary.h"
#include "game/data/EnemyType.h"

namespace sf {

class Enemy;
struct EnemySettings;

class EnemyPool : public Component {
public:
    EnemyPool();
    ~EnemyPool() override;

    /// One pool per entry, in list order; a later entry of the same kind replaces the earlier
    /// pool, so that kind is built from the last such settings.
    void Init(const std::vector<const EnemySettings*>& settingsList);
    /// Route points (the slot included) each enemy made from now on has room for, so a pooled
    /// enemy's first life in play allocates nothing.
    void SetRouteCapacity(size_t points) { _routeCapacity = points; }
    /// An enemy of that kind: a parked one switched on, or a new one.
    Enemy* Take(EnemyType type);

private:
    Enemy* Create(const EnemySettings& settings);

    std::unique_ptr<ComponentPoolDictionary<EnemyType, Enemy>> _poolDictionary;
    size_t _routeCapacity = 0;
};

}  // namespace sf
