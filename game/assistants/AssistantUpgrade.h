// Hiring of the assistant on the same object: keeps the saved hired flag (shared by every level's
// assistant of the same object name), switches the assistant on or off before the first frame,
// and buys it with money when the upgrade station asks. The level builder hands all of the
// level's (ProductionSide::assistants) to the station's panel, which offers them in turn.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/saves/BoolDataValueSavable.h"

namespace sf {

class IUpgradable;

class AssistantUpgrade : public Component {
public:
    /// Saved under the object's name followed by this.
    static constexpr const char* kUnlockedSuffix = "_isUnlocked";

    /// Raised once when a purchase succeeds (after the flag and the wallet are saved and the
    /// assistant is switched on); the station refreshes its row on it.
    Event<> OnUnlocked;

    /// Buys the assistant: takes UpgradeCost money from the wallet, saves the flag and the
    /// wallet together, switches the assistant on and shows it. Does nothing when the money is
    /// short or it is already hired.
    void Unlock();

    /// Hiring price in money.
    int32_t UpgradeCost() const { return _upgradeCost; }
    /// The saved hired flag (read from the store on first use).
    bool IsUnlocked() const;
    /// The saved value itself; valid from Awake.
    BoolDataValueSavable& UnlockedValue() const { return *_isUnlocked; }

    void Awake() override;
    void Start() override;

    // Authored.
    /// Money, price of hiring.
    void SetUpgradeCost(int32_t cost) { _upgradeCost = cost; }

private:
    void SetUnlockToTrue();
    void EnableUpgrade();

    IUpgradable* _upgradeObject = nullptr;  ///< the assistant on this object
    int32_t _upgradeCost = 200;             ///< money
    std::unique_ptr<BoolDataValueSavable> _isUnlocked;
};

}  // namespace sf
