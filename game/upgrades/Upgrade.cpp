#include "game/upgrades/Upgrade.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"

namespace sf {

Upgrade::Upgrade(const Upgrade& other)
    : MaxLevel(other.MaxLevel),
      StartValue(other.StartValue),
      UpgradeStep(other.UpgradeStep),
      StartCost(other.StartCost),
      CostStep(other.CostStep) {}

Upgrade& Upgrade::operator=(const Upgrade& other) {
    // Without this check, assigning a line to itself would drop its own saved level below.
    if (this == &other) return *this;
    MaxLevel = other.MaxLevel;
    StartValue = other.StartValue;
    UpgradeStep = other.UpgradeStep;
    StartCost = other.StartCost;
    CostStep = other.CostStep;
    // The target lets go of its former level and key, so it must be given to Init again before it
    // can be upgraded.
    CurrentLevel.reset();
    _saveKey.clear();
    return *this;
}

void Upgrade::Init(std::string saveKey) {
    _saveKey = std::move(saveKey);
    CurrentLevel = std::make_unique<IntDataValueSavable>(_saveKey);
}

// Before Init a line stands at level 0: nothing has been bought on a line nobody owns. A saved
// level outside the line (the content lowered its top since, another level's line is shorter, a
// damaged store) reads as the nearest end; the store keeps what it holds.
int32_t Upgrade::Level() const {
    if (!CurrentLevel) return 0;
    return std::clamp(CurrentLevel->Value(), 0, std::max(MaxLevel, 0));
}

// With the default tuning, level 2 costs 100 + 2 * 50 = 200.
int32_t Upgrade::CurrentCost() const { return StartCost + Level() * CostStep; }

float Upgrade::CurrentValue() const { return StartValue + UpgradeStep * static_cast<float>(Level()); }

float Upgrade::MaxValue() const { return StartValue + UpgradeStep * static_cast<float>(MaxLevel); }

bool Upgrade::CanValueBeUpgraded() const { return Level() < MaxLevel; }

bool Upgrade::PlayerHaveEnoughMoneyOnUpgrade(int32_t moneyAmount) const { return moneyAmount >= CurrentCost(); }

void Upgrade::UpgradeValue() {
    SF_ASSERT(CurrentLevel, "upgrading a line that was never bound to a saved level");
    if (!CanValueBeUpgraded()) return;
    CurrentLevel->SetValue(Level() + 1);
    CurrentLevel->Save();
}

}  // namespace sf
