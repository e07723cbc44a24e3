#include "game/upgrades/UpgradableParameters.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"

namespace sf {

void UpgradableParameters::SetUpgrades(Upgrade speed, Upgrade speedWithCargo, Upgrade capacity, Upgrade damage,
                                       Upgrade fireSpeed) {
    _speedLevel = std::move(speed);
    _speedWithCargoLevel = std::move(speedWithCargo);
    _capacityLevel = std::move(capacity);
    _damageLevel = std::move(damage);
    _fireSpeedLevel = std::move(fireSpeed);
    if (_bound) Bind();
}

void UpgradableParameters::Awake() { Bind(); }

void UpgradableParameters::Bind() {
    _bound = true;
    const std::string& name = gameObject().name();
    _speedLevel.Init(name + kSpeedSuffix);
    _capacityLevel.Init(name + kCapacitySuffix);
    _speedWithCargoLevel.Init(name + kSpeedWCargoSuffix);
    _damageLevel.Init(name + kDamageSuffix);
    _fireSpeedLevel.Init(name + kFireSpeedSuffix);

    _speedWCargo = _speedWithCargoLevel.CurrentValue();
    _speed = _speedLevel.CurrentValue();
    _capacity = static_cast<int32_t>(_capacityLevel.CurrentValue());
    _maxCapacity = static_cast<int32_t>(_capacityLevel.MaxValue());
    _damage = static_cast<int32_t>(_damageLevel.CurrentValue());
    _fireSpeed = _fireSpeedLevel.CurrentValue();
}

bool UpgradableParameters::Pay(const Upgrade& line) const {
    // The new level is saved at once, so the wallet that paid for it is saved with it (as a base
    // upgrade does); otherwise quitting before the next wallet save kept both the level and the money.
    return ResourceHandler::TrySubtractResource(ResourceType::Money, line.CurrentCost(), true);
}

void UpgradableParameters::TraceBought(const char* line, const Upgrade& upgrade) {
    Trace::Emit("UpgradeBought", "line", line, "level", upgrade.Level());
}

void UpgradableParameters::UpgradeSpeed() {
    if (!Pay(_speedLevel)) return;
    _speedLevel.UpgradeValue();
    _speed = _speedLevel.CurrentValue();
    _speedWithCargoLevel.UpgradeValue();
    _speedWCargo = _speedWithCargoLevel.CurrentValue();
    MyAnalyticsManager::FunnelEvent("UpgradeSpeed");
    TraceBought(kSpeedSuffix, _speedLevel);
}

void UpgradableParameters::UpgradeCapacity() {
    if (!Pay(_capacityLevel)) return;
    _capacityLevel.UpgradeValue();
    _capacity = static_cast<int32_t>(_capacityLevel.CurrentValue());
    MyAnalyticsManager::FunnelEvent("UpgradeCapacity");
    TraceBought(kCapacitySuffix, _capacityLevel);
}

void UpgradableParameters::UpgradeDamage() {
    if (!Pay(_damageLevel)) return;
    _damageLevel.UpgradeValue();
    _damage = static_cast<int32_t>(_damageLevel.CurrentValue());
    _fireSpeedLevel.UpgradeValue();
    _fireSpeed = _fireSpeedLevel.CurrentValue();
    MyAnalyticsManager::FunnelEvent("UpgradeDamage");
    TraceBought(kDamageSuffix, _damageLevel);
}

}  // namespace sf
