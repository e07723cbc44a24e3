// The upgrade station's shop window: opens while the character stands in its zone, shows the
// prices and levels of the three upgrade lines, the assistant and the base's hit points, greys
// out what the money cannot buy and forwards the presses.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "game/upgrades/IUpgradesPanel.h"

namespace sf {

class AssistantUpgrade;
class GameObject;
class MyButton;
class Player;
class PlayerBase;
class PlayerTriggerZone;
class Text;
class Upgrade;

class UpgradesPanel : public Component, public IUpgradesPanel {
public:
    // OnPressSpeedUpgradeButton, OnPressCapacityUpgradeButton and OnPressDamageUpgradeButton
    // come from IUpgradesPanel.
    /// Any of the five purchase buttons was pressed.
    Event<> OnPressAnyButton;
    /// The window was closed.
    Event<> OnClosePanel;

    void RefreshPanel(const Upgrade& speedLevel, const Upgrade& capacityLevel, const Upgrade& damageLevel) override;

    /// Hides the zone's marker and switches the zone off (the tutorial, until its last step).
    void Disable();
    /// Shows the zone's marker and switches the zone on again, free.
    void Enable();

    bool IsWindowOpen() const;
    /// The station takes visits: stepping on its pad opens the window.
    bool IsOpenForVisits() const;

    void OnEnable() override;
    void OnDisable() override;

    // Authored.
    void SetButtons(MyButton* speed, MyButton* capacity, MyButton* assistant, MyButton* damage, MyButton* baseHp);
    void SetCostLabels(Text* speed, Text* capacity, Text* assistant, Text* damage, Text* baseHp);
    void SetLevelLabels(Text* speed, Text* capacity, Text* damage);
    void SetUpgradeZone(PlayerTriggerZone* zone);
    /// The window.
    void SetUpgradeCanvas(GameObject* canvas);
    /// The zone's visible marker.
    void SetUpgradeTriggerCanvas(GameObject* marker);
    /// The assistant purchase; may be absent on a level without assistants (the row then reads "MAX").
    void SetAssistantUpgrade(AssistantUpgrade* assistantUpgrade);
    /// The level's assistants in file order: the row offers the first one not yet hired, and
    /// the next one once it is.
    void SetAssistantUpgrades(const std::vector<AssistantUpgrade*>& assistantUpgrades);
    void SetPlayerBase(PlayerBase* playerBase);
    void SetCloseButton(MyButton* closeButton);

private:
    void OpenPanel(Player& player);
    void ClosePanelOnExit(Player& player);
    void ClosePanel();
    void PressSpeed();
    void PressCapacity();
    void PressDamage();
    void PressAssistant();
    void PressBaseHp();
    void RefreshAssistant();
    AssistantUpgrade* OfferedAssistant() const;

    Ref<MyButton> _speedButton;
    Ref<MyButton> _capacityButton;
    Ref<MyButton> _assistantButton;
    Ref<MyButton> _damageButton;
    Ref<MyButton> _baseHpButton;
    Ref<Text> _speedCost;
    Ref<Text> _capacityCost;
    Ref<Text> _assistantCost;
    Ref<Text> _damageCost;
    Ref<Text> _baseHpCost;
    Ref<Text> _speedLevelView;
    Ref<Text> _capacityLevelView;
    Ref<Text> _damageLevelView;
    Ref<PlayerTriggerZone> _upgradeZone;
    Ref<GameObject> _upgradeCanvas;
    Ref<GameObject> _upgradeTriggerCanvas;
    std::vector<Ref<AssistantUpgrade>> _assistantUpgrades;
    Ref<PlayerBase> _playerBase;
    Ref<MyButton> _closeButton;
    /// Zone and button subscriptions, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
