#include "game/assistants/AssistantUpgrade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/assistants/IUpgradable.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"

namespace sf {

void AssistantUpgrade::Awake() {
    _upgradeObject = GetComponent<IUpgradable>();
    _isUnlocked = std::make_unique<BoolDataValueSavable>(gameObject().name() + kUnlockedSuffix);
}

void AssistantUpgrade::Start() {
    if (!_upgradeObject) {
        Log::ErrorF("AssistantUpgrade on ", gameObject().name(), ": no assistant on the object to switch");
        return;
    }
    const bool hired = IsUnlocked();
    _upgradeObject->SetComponentEnableState(hired);
    _upgradeObject->SetViewEnableState(hired);
}

bool AssistantUpgrade::IsUnlocked() const { return _isUnlocked && _isUnlocked->Value(); }

void AssistantUpgrade::Unlock() {
    // Hired for good: a second call must not charge again.
    if (!_isUnlocked || IsUnlocked()) return;
    // The flag is saved at once, so the wallet that paid is saved with it; otherwise a stop
    // before the next wallet save kept both the assistant and the money.
    if (!ResourceHandler::TrySubtractResource(ResourceType::Money, _upgradeCost, true)) return;
    SetUnlockToTrue();
    // On disk at once: a game killed before the next flush lost both the hire and the payment.
    PlayerPrefs::Save();
    EnableUpgrade();
    Trace::Emit("AssistantHired", "assistant", gameObject().name(), "cost", _upgradeCost);
    OnUnlocked.Raise();
}

void AssistantUpgrade::SetUnlockToTrue() {
    _isUnlocked->SetValue(true);
    _isUnlocked->Save();
    MyAnalyticsManager::FunnelEvent("Buy_" + gameObject().name());
}

void AssistantUpgrade::EnableUpgrade() {
    if (!_upgradeObject) return;
    _upgradeObject->SetComponentEnableState(true);
    _upgradeObject->SetViewEnableState(true);
}

}  // namespace sf
