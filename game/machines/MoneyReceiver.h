// A pay zone in front of a machine: while the character stands in it, it charges one item's
// price after a visible fill and coin burst, asks the machine to make the item, and goes on
// buying until the machine is full or the money runs short. Leaving cancels without charging.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"

namespace sf {

class Machine;
class MoneyReceiverView;
class Player;
class PlayerTriggerZone;

class MoneyReceiver : public Component {
public:
    static constexpr float kMoneyFlowTime = 0.8f;  ///< seconds of the coin burst before the charge

    /// A payment cycle began.
    Event<> OnStartCollectMoney;
    /// A payment cycle has taken the money; raised before the machine is asked to produce.
    Event<> OnStopCollectMoney;

    /// While true a visit buys at most one item (the tutorial's zones).
    bool IsTutorialMachine = false;

    /// Switches the zone on: its trigger reports again and the floor display shows.
    void Enable();
    /// Switches the zone off: its trigger reports nothing and the floor display hides.
    void Disable();

    void OnEnable() override;
    void OnDisable() override;

    /// The machine this zone pays for, or nullptr.
    Machine* GetMachine() const { return _machine.Get(); }
    /// The price of one item, as the zone's floor display shows it.
    int32_t Cost() const;
    /// The zone is switched on: its floor display shows and standing in it pays.
    bool IsOpen() const;

    // Authored.
    void SetMachine(Machine* machine);
    /// Seconds the fill takes from empty to full.
    void SetMoneySubtractionDelay(float seconds) { _moneySubtractionDelay = seconds; }
    /// Seconds between the start of a cycle and the start of the fill.
    void SetMoneySubtractionStartDelay(float seconds) { _moneySubtractionStartDelay = seconds; }
    void SetPlayerTrigger(PlayerTriggerZone* trigger);
    void SetView(MoneyReceiverView* view);

private:
    void StartSubtractMoney(Player& player);
    void StopSubtractMoney(Player& player);
    void CancelCycle();
    Routine DelayBeforeBuyRoutine(Ref<Player> player);

    Ref<Machine> _machine;
    float _moneySubtractionDelay = 1;          ///< seconds of the fill
    float _moneySubtractionStartDelay = 0.5f;  ///< seconds before the fill
    Ref<PlayerTriggerZone> _playerTrigger;
    Ref<MoneyReceiverView> _view;
    RoutineHandle _delayBeforeBuyRoutine;  ///< the payment cycle in progress
    /// The trigger's enter and exit (this zone's and its view's), while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
