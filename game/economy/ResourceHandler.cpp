#include "game/economy/ResourceHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/services/Trace.h"

namespace sf {

const bool ResourceHandler::_registered = StaticState::Register(&ResourceHandler::Reset);

void ResourceHandler::Reset() {
    resources.clear();
    _allResourceData = nullptr;
    OnValueSet.Clear();
    OnValueAdded.Clear();
    OnValueSubtracted.Clear();
    OnValueChanged.Clear();
}

IntDataValueSavable& ResourceHandler::Entry(ResourceType type) {
    auto it = resources.find(type);
    if (it == resources.end())
        it = resources.emplace(type, std::make_unique<IntDataValueSavable>(std::string(Enums::Name(type)))).first;
    return *it->second;
}

void ResourceHandler::AddResource(ResourceType type, int32_t addedValue, bool autoSave) {
    if (addedValue < 0) {
        Log::Error(kBadAddedValue);
        return;
    }
    IntDataValueSavable& entry = Entry(type);
    const int32_t total = entry.Value() + addedValue;
    entry.SetValue(total);
    if (type == ResourceType::Money) Trace::Emit("Money", "total", total, "delta", addedValue);
    OnValueAdded.Raise(type, addedValue);
    OnValueChanged.Raise(type, total);
    if (autoSave) SaveData(type);
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int32_t subtractValue, bool autoSave) {
    if (subtractValue < 0) {
        Log::Error(kBadSubtractedValue);
        return false;
    }
    IntDataValueSavable& entry = Entry(type);
    const int32_t total = entry.Value() - subtractValue;
    if (total < 0) return false;
    entry.SetValue(total);
    if (type == ResourceType::Money) Trace::Emit("Money", "total", total, "delta", -subtractValue);
    OnValueSubtracted.Raise(type, subtractValue);
    OnValueChanged.Raise(type, total);
    if (autoSave) SaveData(type);
    return true;
}

int32_t ResourceHandler::GetResourceCount(ResourceType type) { return Entry(type).Value(); }

void ResourceHandler::SaveData() {
    for (auto& [type, entry] : resources) entry->Save();
}

void ResourceHandler::SaveData(ResourceType type) {
    auto it = resources.find(type);
    if (it != resources.end()) it->second->Save();
}

void ResourceHandler::LoadData(ResourceType type) {
    IntDataValueSavable& entry = Entry(type);
    // The store is read only when someone listens.
    if (OnValueSet.HasSubscribers()) OnValueSet.Raise(type, entry.Value());
}

void ResourceHandler::LoadAllData() {
    if (!_allResourceData) return;
    for (const ResourceData* data : *_allResourceData)
        if (data) LoadData(data->Type());
}

void ResourceHandler::ResetAllData() {
    if (!_allResourceData) return;
    for (const ResourceData* data : *_allResourceData)
        if (data) TrySubtractResource(data->Type(), GetResourceCount(data->Type()), true);
}

void ResourceHandler::SetAllResourceData(const std::vector<const ResourceData*>* allResourceData) {
    _allResourceData = allResourceData;
}

}  // namespace sf
