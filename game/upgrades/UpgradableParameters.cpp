#include "game/upgrades/UpgradableParameters.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"
#include "game/upgrades/IGunModelSwitch.h"
#include "game/upgrades/IUpgradesPanel.h"

namespace sf {

void UpgradableParameters::SetUpgrades(Upgrade speed, Upgrade speedWithCargo, Upgrade capacity, Upgrade damage,
                                       Upgrade fireSpeed) {
    _speedLevel = std::move(speed);
    _speedWithCargoLevel = std::move(speedWithCargo);
    _capacityLevel = std::move(capacity);
    _damageLevel = std::move(damage);
    _fireSpeedLevel = std::move(fireSpeed);
    // Lines that arrive after Awake come without this object's save keys, so they are bound again
    // and the copied values recomputed.
    if (_bound) Bind();
}

void UpgradableParameters::Awake() { Bind(); }

void UpgradableParameters::SetPanel(IUpgradesPanel* panel, Component* panelComponent) {
    _panel = panel;
    _panelLife = panelComponent;
    // Dropped before the early return, so the former panel's buttons stop buying here even when
    // the new panel is null or this component is disabled.
    _subscriptions.clear();
    // Given after the start: hook in at once, as the start would have.
    if (!_started || !IsActiveAndEnabled() || !Panel()) return;
    RefreshPanel();
    Subscribe();
    if (_damageUpgradeView) _damageUpgradeView->SetLevel(_damageLevel.Level());
}

void UpgradableParameters::Start() {
    _started = true;
    if (!Panel()) return;
    RefreshPanel();
    Subscribe();
    if (_damageUpgradeView) _damageUpgradeView->SetLevel(_damageLevel.Level());
}

// An enable that comes before Start does nothing here, because Start does the same work itself.
void UpgradableParameters::OnEnable() {
    // Switched on again after its start: listen again, and catch up with what changed meanwhile.
    if (!_started || !Panel()) return;
    Subscribe();
    RefreshPanel();
}

void UpgradableParameters::OnDisable() { _subscriptions.clear(); }

void UpgradableParameters::Subscribe() {
    IUpgradesPanel* panel = Panel();
    // Clearing first keeps one connection per event however often this runs; a second one would
    // charge twice for a single press. Callers check Panel() beforehand, as the pointer is used
    // unchecked below.
    _subscriptions.clear();
    _subscriptions.emplace_back(panel->OnPressSpeedUpgradeButton.Add(this, &UpgradableParameters::UpgradeSpeed));
    _subscriptions.emplace_back(panel->OnPressCapacityUpgradeButton.Add(this, &UpgradableParameters::UpgradeCapacity));
    _subscriptions.emplace_back(panel->OnPressDamageUpgradeButton.Add(this, &UpgradableParameters::UpgradeDamage));
    _subscriptions.emplace_back(ResourceHandler::OnValueChanged.Add(this, &UpgradableParameters::MoneyChanged));
}

void UpgradableParameters::MoneyChanged(ResourceType type, int32_t) {
    if (type == ResourceType::Money) RefreshPanel();
}

void UpgradableParameters::RefreshPanel() {
    // The panel can be destroyed before this component, so its existence is checked on each
    // refresh.
    if (IUpgradesPanel* panel = Panel()) panel->RefreshPanel(_speedLevel, _capacityLevel, _damageLevel);
}

void UpgradableParameters::Bind() {
    _bound = true;
    const std::string& name = gameObject().name();
    // The save key is the object's name plus a suffix: "Hero" gives "HeroSpeed". Renaming the
    // object therefore points it at different saved levels, and two objects with one name use the
    // same keys.
    _speedLevel.Init(name + kSpeedSuffix);
    _capacityLevel.Init(name + kCapacitySuffix);
    _speedWithCargoLevel.Init(name + kSpeedWCargoSuffix);
    _damageLevel.Init(name + kDamageSuffix);
    _fireSpeedLevel.Init(name + kFireSpeedSuffix);

    _speedWCargo = _speedWithCargoLevel.CurrentValue();
    _speed = _speedLevel.CurrentValue();
    // The cast drops the fraction, so a value of 4.5 gives a capacity of 4.
    _capacity = static_cast<int32_t>(_capacityLevel.CurrentValue());
    _maxCapacity = static_cast<int32_t>(_capacityLevel.MaxValue());
    _damage = static_cast<int32_t>(_damageLevel.CurrentValue());
    _fireSpeed = _fireSpeedLevel.CurrentValue();
}

bool UpgradableParameters::Pay(const Upgrade& line) const {
    // A line at its top has nothing to sell; the panel keeps its button off, this keeps the money.
    if (!line.CanValueBeUpgraded()) return false;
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
    // On disk at once: a game killed before the next flush lost both the purchase and the payment.
    PlayerPrefs::Save();
    RefreshPanel();
    MyAnalyticsManager::FunnelEvent("UpgradeSpeed");
    TraceBought(kSpeedSuffix, _speedLevel);
}

void UpgradableParameters::UpgradeCapacity() {
    if (!Pay(_capacityLevel)) return;
    _capacityLevel.UpgradeValue();
    _capacity = static_cast<int32_t>(_capacityLevel.CurrentValue());
    PlayerPrefs::Save();  // on disk at once, as for speed
    RefreshPanel();
    MyAnalyticsManager::FunnelEvent("UpgradeCapacity");
    TraceBought(kCapacitySuffix, _capacityLevel);
}

void UpgradableParameters::UpgradeDamage() {
    if (!Pay(_damageLevel)) return;
    _damageLevel.UpgradeValue();
    _damage = static_cast<int32_t>(_damageLevel.CurrentValue());
    if (_damageUpgradeView) _damageUpgradeView->SetLevel(_damageLevel.Level());
    _fireSpeedLevel.UpgradeValue();
    _fireSpeed = _fireSpeedLevel.CurrentValue();
    PlayerPrefs::Save();  // on disk at once, as for speed
    RefreshPanel();
    MyAnalyticsManager::FunnelEvent("UpgradeDamage");
    TraceBought(kDamageSuffix, _damageLevel);
}

}  // namespace sf
