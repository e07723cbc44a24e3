/*
 * Runs a repeating purchase while the character stands in a trigger zone. OnEnable ties the
 * trigger's enter and exit to StartSubtractMoney and StopSubtractMoney. Entering starts a routine
 * that waits, fills the gauge, throws coins, and only then takes the money and asks the machine
 * for an item. That routine starts its own successor while the machine has room and the wallet
 * covers the price. _delayBeforeBuyRoutine holds the current cycle so that CancelCycle can stop it
 * on exit.
 */
#include "game/machines/MoneyReceiver.h"

#include "engine/core/Time.h"
#include "game/carrying/ResourceSettings.h"
#include "game/common/Helper.h"
#include "game/economy/ResourceHandler.h"
#include "game/machines/Machine.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/player/Player.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/services/MyVibration.h"

namespace sf {

void MoneyReceiver::SetMachine(Machine* machine) { _machine = machine; }
void MoneyReceiver::SetPlayerTrigger(PlayerTriggerZone* trigger) { _playerTrigger = trigger; }
void MoneyReceiver::SetView(MoneyReceiverView* view) { _view = view; }

void MoneyReceiver::Enable() {
    if (PlayerTriggerZone* trigger = _playerTrigger.Get()) trigger->Enable();
    if (MoneyReceiverView* view = _view.Get()) view->Show(true);
}

void MoneyReceiver::Disable() {
    if (PlayerTriggerZone* trigger = _playerTrigger.Get()) trigger->Disable();
    if (MoneyReceiverView* view = _view.Get()) view->Show(false);
}

void MoneyReceiver::OnEnable() {
    PlayerTriggerZone* trigger = _playerTrigger.Get();
    MoneyReceiverView* view = _view.Get();
    if (trigger) {
        _subscriptions.emplace_back(trigger->OnEnter.Add(this, &MoneyReceiver::StartSubtractMoney));
        _subscriptions.emplace_back(trigger->OnExit.Add(this, &MoneyReceiver::StopSubtractMoney));
        if (view) _subscriptions.emplace_back(trigger->OnExit.Add(view, &MoneyReceiverView::ScaleDown));
    }
    // The view gets its price here, so the machine must be set before the zone is enabled; without
    // one Cost() gives 0.
    if (view) view->Init(trigger, _moneySubtractionDelay, Cost());
}

void MoneyReceiver::OnDisable() { _subscriptions.clear(); }

bool MoneyReceiver::IsOpen() const {
    const PlayerTriggerZone* trigger = _playerTrigger.Get();
    return trigger && !trigger->IsDisabled() && gameObject().activeInHierarchy();
}

int32_t MoneyReceiver::Cost() const {
    const Machine* machine = _machine.Get();
    const ResourceSettings* settings = machine ? machine->Settings() : nullptr;
    return settings ? settings->Cost : 0;
}

void MoneyReceiver::StartSubtractMoney(Player& player) {
    if (MoneyReceiverView* view = _view.Get()) view->ScaleUp();
    Machine* machine = _machine.Get();
    if (!machine || machine->IsFull()) return;
    // The wallet is looked at only here: money picked up while standing in the zone starts
    // nothing until the character comes in again.
    if (ResourceHandler::GetResourceCount(ResourceType::Money) < Cost()) return;
    // A second enter without an exit would otherwise leave the earlier cycle running with no
    // handle to stop it.
    CancelCycle();
    _delayBeforeBuyRoutine = StartRoutine(DelayBeforeBuyRoutine(&player));
}

void MoneyReceiver::StopSubtractMoney(Player& player) {
    (void)player;
    CancelCycle();
}

void MoneyReceiver::CancelCycle() {
    // Nothing is charged or refunded: money is only taken at the end of a whole cycle.
    if (MoneyReceiverView* view = _view.Get()) {
        view->StopMoneyFlow();
        view->SetFillAmount(0);
    }
    StopRoutine(_delayBeforeBuyRoutine);
}

Routine MoneyReceiver::DelayBeforeBuyRoutine(Ref<Player> player) {
    OnStartCollectMoney.Raise();
    co_await Helper::GetWait(_moneySubtractionStartDelay);

    float progress = 0;
    do {
        // With a 1-second fill and 0.3-second frames the gauge gets 0.3, 0.6, 0.9, then 1.2: the
        // last value can pass 1.
        progress += Time::deltaTime() / _moneySubtractionDelay;
        if (MoneyReceiverView* view = _view.Get()) view->SetFillAmount(progress);
        co_await NextFrame{};
    } while (progress < 1);

    if (MoneyReceiverView* view = _view.Get())
        if (Player* thrower = player.Get()) view->AnimateMoneyFlow(*thrower);
    // With the default delays the charge falls about 0.5 + 1 + 0.8 = 2.3 seconds after entering,
    // so leaving at 2 seconds, coins already thrown, costs nothing.
    co_await Helper::GetWait(kMoneyFlowTime);

    MyVibration::Haptic(MyHapticTypes::LightImpact);
    const int32_t cost = Cost();
    // The wallet was checked when the cycle began; the item is made whatever this answers, and
    // carries what was actually paid.
    const bool paid = ResourceHandler::TrySubtractResource(ResourceType::Money, cost, false);
    OnStopCollectMoney.Raise();
    if (MoneyReceiverView* view = _view.Get()) view->SetFillAmount(0);
    _delayBeforeBuyRoutine = {};

    Machine* machine = _machine.Get();
    // IsFull is asked after TryProduce, so the next cycle depends on the room left once this item
    // is made.
    if (!machine || !machine->TryProduce(paid ? cost : 0) || machine->IsFull() || IsTutorialMachine) co_return;
    // At a price of 50, a wallet of 120 buys twice (120, 70) and stops at 20.
    if (ResourceHandler::GetResourceCount(ResourceType::Money) >= cost)
        _delayBeforeBuyRoutine = StartRoutine(DelayBeforeBuyRoutine(player));
}

}  // namespace sf
