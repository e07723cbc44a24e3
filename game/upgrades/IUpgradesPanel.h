// What the character's parameters need of the upgrade station's panel, which lives in a higher
// folder: its three line buttons and the refresh of its prices, levels and button states.
#pragma once

#include "engine/core/Event.h"

namespace sf {

class Upgrade;

class IUpgradesPanel {
public:
    virtual ~IUpgradesPanel() = default;

    /// The speed button was pressed.
    Event<> OnPressSpeedUpgradeButton;
    /// The capacity button was pressed.
    Event<> OnPressCapacityUpgradeButton;
    /// The damage button was pressed.
    Event<> OnPressDamageUpgradeButton;

    /// Prices, level labels and button states from the three lines and the money total.
    virtual void RefreshPanel(const Upgrade& speedLevel, const Upgrade& capacityLevel, const Upgrade& damageLevel) = 0;
};

}  // namespace sf
