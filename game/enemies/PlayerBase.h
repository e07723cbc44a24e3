// The player's base: buildings sharing one pool of hit points. It hands out the buildings'
// attack slots in authored order, takes every building's damage off its hit points, and
// falls once when they reach zero. Its maximum is a saved, upgradable value.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "game/saves/IntDataValueSavable.h"

namespace sf {

class BaseBuilding;
class IDamageable;
class TargetForEnemy;

class PlayerBase : public Component {
public:
    static constexpr int kStartHitPoints = 700;     ///< maximum before any upgrade
    static constexpr int kUpgradeStep = 100;        ///< maximum gained per upgrade
    static constexpr int kUpgradeCostOffset = 500;  ///< cost = maximum - this

    /// Raised once, when the hit points first reach 0 or less.
    Event<> OnBaseDestroyed;
    /// Raised on every hit with the new current hit points.
    Event<int> OnHitPointsChanged;

    int HitPoints() const { return _currentHP; }
    /// 700 -> 200, 800 -> 300, ...
    int HitPointsUpgradeCost();
    /// Raises and saves the maximum; the running level keeps its hit points.
    void UpgradeBaseHP();
    /// Reserves the first free slot, building by building in authored order.
    bool TryGetTargetForEnemy(TargetForEnemy*& slot, IDamageable*& building);
    /// Every building plays its fall (the loss).
    void PlayExplosions();

    // Authored.
    void SetBuildings(std::vector<BaseBuilding*> buildings);
    int SavedMaximum() { return _baseHp.Value(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeDamage(int dmg);

    std::vector<Ref<BaseBuilding>> _buildings;
    IntDataValueSavable _baseHp{"BaseHP"};
    int _currentHP = 0;
    bool _isBaseDestroyed = false;
    /// The buildings' damage, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
