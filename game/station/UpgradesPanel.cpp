/*
 * Runs the upgrade shop's window: the pad's zone opens and closes it, refreshes write prices,
 * levels and button states into it, and button clicks come back as presses. Speed, capacity and
 * damage presses only raise events, so their purchases are up to the subscribers, and the
 * resulting state returns through RefreshPanel. The assistant and the base's hit points are bought
 * here directly. The zone and the buttons have to be set before OnEnable runs, because it
 * subscribes only to those present at that moment.
 */
#include "game/station/UpgradesPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/PlayerBase.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"
#include "game/ui/MyButton.h"
#include "game/upgrades/Upgrade.h"

namespace sf {

namespace {

constexpr const char* kMax = "MAX";
// The level labels' prefixes, spaces and all, as the art was laid out for them.
constexpr const char* kSpeedPrefix = "速度LVL ";
// A level number is appended directly, so the trailing spaces are part of the visible layout.
constexpr const char* kCapacityPrefix = "容量 LVL   ";
constexpr const char* kDamagePrefix = "伤害 LVL ";

int32_t Money() { return ResourceHandler::GetResourceCount(ResourceType::Money); }

void SetLabel(const Ref<Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

void SetInteractable(const Ref<MyButton>& button, bool value) {
    if (button) button->SetInteractable(value);
}

// A line at its limit shows "MAX", and its cost is then not asked for.
std::string LineCost(const Upgrade& line) {
    return line.CanValueBeUpgraded() ? std::to_string(line.CurrentCost()) : std::string(kMax);
}

// Having exactly the price is enough: 50 money buys a line costing 50 but not one costing 51. A
// line at its limit is refused whatever the money.
bool CanBuy(const Upgrade& line, int32_t money) { return money >= line.CurrentCost() && line.CanValueBeUpgraded(); }

}  // namespace

// Wiring -------------------------------------------------------------------------------------

void UpgradesPanel::SetButtons(MyButton* speed, MyButton* capacity, MyButton* assistant, MyButton* damage,
                               MyButton* baseHp) {
    // The assistant comes before damage in the parameters here and in SetCostLabels. All are of
    // one type, so swapped arguments would compile and wire the wrong rows.
    _speedButton = speed;
    _capacityButton = capacity;
    _assistantButton = assistant;
    _damageButton = damage;
    _baseHpButton = baseHp;
}

void UpgradesPanel::SetCostLabels(Text* speed, Text* capacity, Text* assistant, Text* damage, Text* baseHp) {
    _speedCost = speed;
    _capacityCost = capacity;
    _assistantCost = assistant;
    _damageCost = damage;
    _baseHpCost = baseHp;
}

void UpgradesPanel::SetLevelLabels(Text* speed, Text* capacity, Text* damage) {
    _speedLevelView = speed;
    _capacityLevelView = capacity;
    _damageLevelView = damage;
}

void UpgradesPanel::SetUpgradeZone(PlayerTriggerZone* zone) { _upgradeZone = zone; }
void UpgradesPanel::SetUpgradeCanvas(GameObject* canvas) { _upgradeCanvas = canvas; }
void UpgradesPanel::SetUpgradeTriggerCanvas(GameObject* marker) { _upgradeTriggerCanvas = marker; }
// Replaces the whole list. Null leaves it empty, and the assistant row then reads as sold out.
void UpgradesPanel::SetAssistantUpgrade(AssistantUpgrade* assistantUpgrade) {
    _assistantUpgrades.clear();
    if (assistantUpgrade) _assistantUpgrades.emplace_back(assistantUpgrade);
}

// The order given is the order in which assistants are offered; null entries are left out.
void UpgradesPanel::SetAssistantUpgrades(const std::vector<AssistantUpgrade*>& assistantUpgrades) {
    _assistantUpgrades.clear();
    for (AssistantUpgrade* assistant : assistantUpgrades)
        if (assistant) _assistantUpgrades.emplace_back(assistant);
}

// The first assistant not yet hired; the last one when all are (its row then reads "MAX").
AssistantUpgrade* UpgradesPanel::OfferedAssistant() const {
    // With the first hired and the second and third not, the second is returned. Null comes back
    // only when the list holds no live assistant.
    AssistantUpgrade* last = nullptr;
    for (const Ref<AssistantUpgrade>& ref : _assistantUpgrades) {
        AssistantUpgrade* assistant = ref.Get();
        if (!assistant) continue;
        if (!assistant->IsUnlocked()) return assistant;
        last = assistant;
    }
    return last;
}
void UpgradesPanel::SetPlayerBase(PlayerBase* playerBase) { _playerBase = playerBase; }
void UpgradesPanel::SetCloseButton(MyButton* closeButton) { _closeButton = closeButton; }

void UpgradesPanel::OnEnable() {
    if (_upgradeZone) {
        _subscriptions.emplace_back(_upgradeZone->OnEnter.Add(this, &UpgradesPanel::OpenPanel));
        _subscriptions.emplace_back(_upgradeZone->OnExit.Add(this, &UpgradesPanel::ClosePanelOnExit));
    }
    if (_closeButton) _subscriptions.emplace_back(_closeButton->OnClick.Add(this, &UpgradesPanel::ClosePanel));
    if (_speedButton) _subscriptions.emplace_back(_speedButton->OnClick.Add(this, &UpgradesPanel::PressSpeed));
    if (_capacityButton) _subscriptions.emplace_back(_capacityButton->OnClick.Add(this, &UpgradesPanel::PressCapacity));
    if (_assistantButton)
        _subscriptions.emplace_back(_assistantButton->OnClick.Add(this, &UpgradesPanel::PressAssistant));
    if (_damageButton) _subscriptions.emplace_back(_damageButton->OnClick.Add(this, &UpgradesPanel::PressDamage));
    if (_baseHpButton) _subscriptions.emplace_back(_baseHpButton->OnClick.Add(this, &UpgradesPanel::PressBaseHp));
}

// Emptying the list lets the next OnEnable start afresh instead of piling new entries on the old
// ones.
void UpgradesPanel::OnDisable() { _subscriptions.clear(); }

// Zone and window ----------------------------------------------------------------------------

void UpgradesPanel::Disable() {
    if (_upgradeTriggerCanvas) _upgradeTriggerCanvas->SetActive(false);
    if (_upgradeZone) _upgradeZone->Disable();
}

void UpgradesPanel::Enable() {
    if (_upgradeTriggerCanvas) _upgradeTriggerCanvas->SetActive(true);
    if (_upgradeZone) _upgradeZone->Enable();
}

// The window's own active flag is the only record of it being open, so there is no second state to
// keep in step.
bool UpgradesPanel::IsWindowOpen() const { return _upgradeCanvas && _upgradeCanvas->activeSelf(); }

bool UpgradesPanel::IsOpenForVisits() const { return _upgradeZone && !_upgradeZone->IsDisabled(); }

// The player is not used; the parameter matches the zone's event. The labels are not refreshed
// here and show what the last refresh wrote.
void UpgradesPanel::OpenPanel(Player&) {
    if (!_upgradeCanvas) return;
    _upgradeCanvas->SetActive(true);
    Trace::Emit("WindowShown", "name", _upgradeCanvas->name());
}

// Adapts the zone's exit event, which passes a player, to the close that the button shares.
void UpgradesPanel::ClosePanelOnExit(Player&) { ClosePanel(); }

void UpgradesPanel::ClosePanel() {
    // Raised before the window is hidden, so subscribers still see it as open. It is also raised
    // when the window is already closed: pressing the close button and then leaving the pad raises
    // it twice.
    if (OnClosePanel.HasSubscribers()) OnClosePanel.Raise();
    if (_upgradeCanvas) _upgradeCanvas->SetActive(false);
}

// Prices, levels and states ------------------------------------------------------------------

void UpgradesPanel::RefreshPanel(const Upgrade& speedLevel, const Upgrade& capacityLevel, const Upgrade& damageLevel) {
    const int32_t money = Money();
    SetLabel(_speedCost, LineCost(speedLevel));
    SetLabel(_capacityCost, LineCost(capacityLevel));
    SetLabel(_damageCost, LineCost(damageLevel));
    RefreshAssistant();
    // Without a base the cost is a mere placeholder: the label keeps its text, and the button
    // below tests for the base too, since any money would cover 0.
    const int32_t baseCost = _playerBase ? _playerBase->HitPointsUpgradeCost() : 0;
    if (_playerBase) SetLabel(_baseHpCost, std::to_string(baseCost));

    // Levels count from 0 but are shown from 1: Level() 0 reads "LVL 1".
    SetLabel(_speedLevelView, kSpeedPrefix + std::to_string(speedLevel.Level() + 1));
    SetLabel(_capacityLevelView, kCapacityPrefix + std::to_string(capacityLevel.Level() + 1));
    SetLabel(_damageLevelView, kDamagePrefix + std::to_string(damageLevel.Level() + 1));

    SetInteractable(_baseHpButton, _playerBase && money >= baseCost);
    SetInteractable(_speedButton, CanBuy(speedLevel, money));
    SetInteractable(_capacityButton, CanBuy(capacityLevel, money));
    SetInteractable(_damageButton, CanBuy(damageLevel, money));
}

void UpgradesPanel::RefreshAssistant() {
    // A level without an assistant to hire shows the row as sold out.
    AssistantUpgrade* assistant = OfferedAssistant();
    // A missing assistant counts as hired, which keeps the two lines below from reaching through a
    // null pointer.
    const bool hired = !assistant || assistant->IsUnlocked();
    SetLabel(_assistantCost, hired ? std::string(kMax) : std::to_string(assistant->UpgradeCost()));
    SetInteractable(_assistantButton, !hired && Money() >= assistant->UpgradeCost());
}

// Presses ------------------------------------------------------------------------------------

void UpgradesPanel::PressSpeed() {
    // The line's own event goes first, so subscribers to the general one run after those that
    // handle the purchase.
    OnPressSpeedUpgradeButton.Raise();
    if (OnPressAnyButton.HasSubscribers()) OnPressAnyButton.Raise();
}

void UpgradesPanel::PressCapacity() {
    OnPressCapacityUpgradeButton.Raise();
    if (OnPressAnyButton.HasSubscribers()) OnPressAnyButton.Raise();
}

void UpgradesPanel::PressDamage() {
    OnPressDamageUpgradeButton.Raise();
    if (OnPressAnyButton.HasSubscribers()) OnPressAnyButton.Raise();
}

void UpgradesPanel::PressAssistant() {
    MyAnalyticsManager::FunnelEvent("UnlockAssistant");
    // Unlike the speed, capacity and damage presses, the general event is raised here before the
    // purchase is tried.
    if (OnPressAnyButton.HasSubscribers()) OnPressAnyButton.Raise();
    AssistantUpgrade* assistant = OfferedAssistant();
    if (!assistant) return;
    // Comparing the state before and after Unlock() traces only the press that really hired, not a
    // refused one or one on an assistant already hired.
    const bool wasHired = assistant->IsUnlocked();
    assistant->Unlock();
    if (!wasHired && assistant->IsUnlocked()) Trace::Emit("UpgradeBought", "line", "Assistant", "level", 1);
    // The offer is looked up again, so after a hire the row moves on to the next assistant's
    // price, or to "MAX" after the last.
    RefreshAssistant();
}

void UpgradesPanel::PressBaseHp() {
    if (OnPressAnyButton.HasSubscribers()) OnPressAnyButton.Raise();
    PlayerBase* base = _playerBase.Get();
    if (!base) return;
    // Payment comes first, and a refusal leaves the base untouched. The price must be read before
    // the upgrade, as the cost is asked for anew after it.
    if (!ResourceHandler::TrySubtractResource(ResourceType::Money, base->HitPointsUpgradeCost(), true)) return;
    base->UpgradeBaseHP();
    PlayerPrefs::Save();  // on disk at once, with the wallet that paid
    const int32_t newCost = base->HitPointsUpgradeCost();
    SetLabel(_baseHpCost, std::to_string(newCost));
    // The payment's refresh judged the button by the old, lower price.
    SetInteractable(_baseHpButton, Money() >= newCost);
    // The level is the number of steps above the starting hit points: a maximum two steps higher
    // gives 2.
    Trace::Emit("UpgradeBought", "line", "BaseHP", "level",
                (base->SavedMaximum() - PlayerBase::kStartHitPoints) / PlayerBase::kUpgradeStep);
    MyAnalyticsManager::FunnelEvent("UpgradeUpgradeBaseHp");
}

}  // namespace sf
