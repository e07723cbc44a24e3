// A courier's upgradable values (speed, capacity, damage, fire speed) worked out from its saved
// upgrade levels, and the purchases that raise them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "game/economy/Enums.h"
#include "game/upgrades/Upgrade.h"

namespace sf {

class IGunModelSwitch;
class IUpgradesPanel;

class UpgradableParameters : public Component {
public:
    static constexpr const char* kSpeedSuffix = "Speed";
    static constexpr const char* kSpeedWCargoSuffix = "SpeedWCargo";
    static constexpr const char* kCapacitySuffix = "Capacity";
    static constexpr const char* kDamageSuffix = "Damage";
    static constexpr const char* kFireSpeedSuffix = "FireSpeed";

    /// Authored: this object's own copies of the five lines (an Upgrade holds the saved level
    /// of the last owner that bound it, so lines are never shared). Given after creation, the
    /// values are worked out again; the courier's stack slots are built at its start from
    /// MaxCapacity, so lines must arrive before then.
    void SetUpgrades(Upgrade speed, Upgrade speedWithCargo, Upgrade capacity, Upgrade damage, Upgrade fireSpeed);

    /// Authored on the character only (assistants have no panel): the station's panel, whose
    /// three line buttons buy here and which is refreshed before the first frame, after every
    /// purchase and on every change of the money total. Given after the start, it hooks in at once.
    template <typename Panel> void SetPanel(Panel* panel) { SetPanel(panel, panel); }
    void SetPanel(IUpgradesPanel* panel, Component* panelComponent);
    /// Authored: the character's gun model switch, on its own object; told the damage level.
    void SetDamageUpgradeView(IGunModelSwitch* view) { _damageUpgradeView = view; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    float Speed() const { return _speed; }
    float SpeedWCargo() const { return _speedWCargo; }
    int32_t Capacity() const { return _capacity; }
    /// Stack slots prepared at start; fixed on creation, later capacity purchases leave it.
    int32_t MaxCapacity() const { return _maxCapacity; }
    int32_t Damage() const { return _damage; }
    float FireSpeed() const { return _fireSpeed; }

    // Purchases: each pays the line's current cost from the wallet first and does nothing
    // when the money is short. The level bounds are the upgrades panel's business.
    void UpgradeSpeed();
    void UpgradeCapacity();
    void UpgradeDamage();

    const Upgrade& SpeedLine() const { return _speedLevel; }
    const Upgrade& SpeedWithCargoLine() const { return _speedWithCargoLevel; }
    const Upgrade& CapacityLine() const { return _capacityLevel; }
    const Upgrade& DamageLine() const { return _damageLevel; }
    const Upgrade& FireSpeedLine() const { return _fireSpeedLevel; }

private:
    /// Binds the lines to their saved levels and works the values out from them.
    void Bind();
    bool Pay(const Upgrade& line) const;
    static void TraceBought(const char* line, const Upgrade& upgrade);
    IUpgradesPanel* Panel() const { return _panelLife ? _panel : nullptr; }
    void RefreshPanel();
    void Subscribe();
    void MoneyChanged(ResourceType type, int32_t total);

    Upgrade _speedLevel;
    Upgrade _speedWithCargoLevel;
    Upgrade _capacityLevel;
    Upgrade _damageLevel;
    Upgrade _fireSpeedLevel;

    float _speed = 0;
    float _speedWCargo = 0;
    int32_t _capacity = 0;
    int32_t _maxCapacity = 0;
    int32_t _damage = 0;
    float _fireSpeed = 0;
    bool _bound = false;
    bool _started = false;

    IUpgradesPanel* _panel = nullptr;
    Ref<Component> _panelLife;  ///< whether _panel still exists
    IGunModelSwitch* _damageUpgradeView = nullptr;
    /// The panel's three buttons and the wallet, while enabled and started.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
