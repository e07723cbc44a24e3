/*
 * Keeps one running total per resource kind in a map of savable entries, each created on first
 * use. Adding and subtracting both read the current amount through Total, which turns a negative
 * value into 0 before the arithmetic. The change is stored before its events are raised, so
 * listeners that query the wallet find the new amount, and it is saved last and only on request.
 * The list of kinds is borrowed; loading or resetting everything does nothing until one has been
 * set.
 */
#include "game/economy/ResourceHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"

namespace sf {

const bool ResourceHandler::_registered = StaticState::Register(&ResourceHandler::Reset);

// Destroys the entries without calling Save and drops all subscribers, so listeners must subscribe
// again afterwards.
void ResourceHandler::Reset() {
    resources.clear();
    _allResourceData = nullptr;
    OnValueSet.Clear();
    OnValueAdded.Clear();
    OnValueSubtracted.Clear();
    OnValueChanged.Clear();
}

// The enumeration name becomes the save key. The map holds pointers, so a returned reference
// survives later insertions, but not Reset.
IntDataValueSavable& ResourceHandler::Entry(ResourceType type) {
    auto it = resources.find(type);
    if (it == resources.end())
        it = resources.emplace(type, std::make_unique<IntDataValueSavable>(std::string(Enums::Name(type)))).first;
    return *it->second;
}

// Builds the key itself instead of calling Entry, which would create an entry that SaveData() then
// writes.
int32_t ResourceHandler::SavedResourceCount(ResourceType type) {
    const std::string key = std::string(IntDataValueSavable::kKeyPrefix) + std::string(Enums::Name(type));
    return std::max(PlayerPrefs::GetInt(key, 0), 0);
}

int32_t ResourceHandler::Total(ResourceType type) {
    IntDataValueSavable& entry = Entry(type);
    const int32_t total = entry.Value();
    if (total >= 0) return total;
    // Only a damaged or hand-edited save gets here; a negative total would block every purchase.
    Log::ErrorF("wallet: the saved ", Enums::Name(type), " total is negative (", total, "); it counts as 0");
    entry.SetValue(0);
    return 0;
}

void ResourceHandler::AddResource(ResourceType type, int32_t addedValue, bool autoSave) {
    if (addedValue < 0) {
        Log::Error(kBadAddedValue);
        return;
    }
    const int32_t before = Total(type);
    // A total stops at the largest int: wrapping would turn a rich wallet negative, and save it so.
    constexpr int32_t kMaxTotal = std::numeric_limits<int32_t>::max();
    // Comparing with the room left avoids overflowing the check itself. From 2147483600 there is
    // room for 47, so adding 100 becomes adding 47.
    if (addedValue > kMaxTotal - before) {
        Log::ErrorF("wallet: adding ", addedValue, " to the ", Enums::Name(type), " total of ", before,
                    " would overflow; the total stops at ", kMaxTotal);
        addedValue = kMaxTotal - before;
    }
    const int32_t total = before + addedValue;
    Entry(type).SetValue(total);
    if (type == ResourceType::Money) Trace::Emit("Money", "total", total, "delta", addedValue);
    if (addedValue > 0) GameSounds::Play(GameSound::CoinLanded);
    OnValueAdded.Raise(type, addedValue);
    OnValueChanged.Raise(type, total);
    if (autoSave) SaveData(type);
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int32_t subtractValue, bool autoSave) {
    if (subtractValue < 0) {
        Log::Error(kBadSubtractedValue);
        return false;
    }
    const int32_t before = Total(type);
    // Neither value is negative here, so the subtraction cannot wrap. A total of 50 covers a price
    // of 50 and ends at 0; a price of 51 is refused.
    if (subtractValue > before) return false;
    const int32_t total = before - subtractValue;
    Entry(type).SetValue(total);
    if (type == ResourceType::Money) Trace::Emit("Money", "total", total, "delta", -subtractValue);
    if (subtractValue > 0) GameSounds::Play(GameSound::Pay);
    OnValueSubtracted.Raise(type, subtractValue);
    OnValueChanged.Raise(type, total);
    if (autoSave) SaveData(type);
    return true;
}

int32_t ResourceHandler::GetResourceCount(ResourceType type) { return Total(type); }

void ResourceHandler::SaveData() {
    for (auto& [type, entry] : resources) entry->Save();
}

void ResourceHandler::SaveData(ResourceType type) {
    auto it = resources.find(type);
    if (it != resources.end()) it->second->Save();
}

void ResourceHandler::LoadData(ResourceType type) {
    // Creates the entry even with no listener, so a later SaveData() includes this kind.
    Entry(type);
    // The store is read only when someone listens.
    if (OnValueSet.HasSubscribers()) OnValueSet.Raise(type, Total(type));
}

void ResourceHandler::LoadAllData() {
    if (!_allResourceData) return;
    for (const ResourceData* data : *_allResourceData)
        if (data) LoadData(data->Type());
}

void ResourceHandler::ResetAllData() {
    if (!_allResourceData) return;
    // Going through the subtraction raises the usual events. A kind listed twice simply has 0
    // taken the second time.
    for (const ResourceData* data : *_allResourceData)
        if (data) TrySubtractResource(data->Type(), GetResourceCount(data->Type()), true);
}

void ResourceHandler::SetAllResourceData(const std::vector<const ResourceData*>* allResourceData) {
    _allResourceData = allResourceData;
}

}  // namespace sf
