// One upgrade line: linear cost and value formulas over a saved level (a data asset).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/saves/IntDataValueSavable.h"

namespace sf {

class Upgrade {
public:
    int32_t MaxLevel = 5;     ///< purchases possible; the level runs 0..MaxLevel
    float StartValue = 1;     ///< value at level 0
    float UpgradeStep = 1;    ///< value added per level
    int32_t StartCost = 100;  ///< money, price of the first purchase
    int32_t CostStep = 50;    ///< money added to the price per level

    Upgrade() = default;
    // A copy takes the tuning only: the saved level belongs to the owner that Inits it.
    Upgrade(const Upgrade& other);
    Upgrade& operator=(const Upgrade& other);
    Upgrade(Upgrade&&) noexcept = default;
    Upgrade& operator=(Upgrade&&) noexcept = default;

    /// Binds the line to its saved level under `saveKey` (read from the store on first use).
    void Init(std::string saveKey);
    bool IsInitialized() const { return CurrentLevel != nullptr; }
    const std::string& SaveKey() const { return _saveKey; }

    /// The saved level; valid after Init.
    std::unique_ptr<IntDataValueSavable> CurrentLevel;

    /// The saved level, read within 0..MaxLevel.
    int32_t Level() const;
    /// Price of the next purchase.
    int32_t CurrentCost() const;
    float CurrentValue() const;
    float MaxValue() const;
    bool CanValueBeUpgraded() const;
    bool PlayerHaveEnoughMoneyOnUpgrade(int32_t moneyAmount) const;
    /// One level up, written to the store (not flushed); nothing at the top level.
    void UpgradeValue();

private:
    std::string _saveKey;
};

}  // namespace sf
