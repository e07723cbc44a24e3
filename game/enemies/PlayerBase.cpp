#include "game/enemies/PlayerBase.h"

#include "game/enemies/BaseBuilding.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"

namespace sf {

void PlayerBase::SetBuildings(std::vector<BaseBuilding*> buildings) {
    _buildings.assign(buildings.begin(), buildings.end());
}

void PlayerBase::Awake() {
    // Nothing stored yet: start at 700 in memory; only an upgrade writes the value.
    if (_baseHp.Value() == 0) _baseHp.SetValue(kStartHitPoints);
    _currentHP = _baseHp.Value();
}

void PlayerBase::OnEnable() {
    for (auto& building : _buildings)
        if (building) _subscriptions.emplace_back(building->OnTakeDamage.Add(this, &PlayerBase::TakeDamage));
}

// Without this, enabling the component again would subscribe twice and count each hit double.
void PlayerBase::OnDisable() { _subscriptions.clear(); }

int PlayerBase::HitPointsUpgradeCost() { return _baseHp.Value() - kUpgradeCostOffset; }

void PlayerBase::UpgradeBaseHP() {
    _baseHp.SetValue(_baseHp.Value() + kUpgradeStep);
    _baseHp.Save();
}

bool PlayerBase::TryGetTargetForEnemy(TargetForEnemy*& slot, IDamageable*& building) {
    // The first building with a free slot wins, so buildings early in the list fill up before
    // later ones are used.
    for (auto& candidate : _buildings) {
        if (!candidate) continue;
        TargetForEnemy* found = nullptr;
        if (candidate->TryGetTargetForEnemy(found)) {
            slot = found->Occupy();
            building = candidate.Get();
            return true;
        }
    }
    slot = nullptr;
    building = nullptr;
    return false;
}

void PlayerBase::PlayExplosions() {
    for (auto& building : _buildings)
        if (building) building->DestroyAnimation(true);
}

void PlayerBase::TakeDamage(int dmg) {
    // The hit that brings it down may take the bar below zero; after the fall no hit counts, and
    // the buildings tell their attackers to stop.
    if (_isBaseDestroyed) return;
    _currentHP -= dmg;
    Trace::Emit("BaseHit", "hp", _currentHP);
    GameSounds::Play(GameSound::Hit);
    OnHitPointsChanged.Raise(_currentHP);
    if (_currentHP <= 0) {
        _isBaseDestroyed = true;
        for (auto& building : _buildings)
            if (BaseBuilding* b = building.Get()) b->BaseFell();
        Trace::Emit("BaseDestroyed");
        OnBaseDestroyed.Raise();
    }
}

}  // namespace sf
