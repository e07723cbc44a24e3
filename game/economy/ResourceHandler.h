// The wallet: one running total per resource kind, saved only when asked, with events for every
// change. Static for the whole run; StaticState resets it so each test starts clean.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/economy/Enums.h"
#include "game/economy/ResourceData.h"
#include "game/saves/IntDataValueSavable.h"

namespace sf {

class ResourceHandler {
public:
    ResourceHandler() = delete;

    static constexpr std::string_view kBadAddedValue = "ArgumentOutOfRange_BadAddedValue";
    static constexpr std::string_view kBadSubtractedValue = "ArgumentOutOfRange_BadSubtractedValue";

    /// A total was announced as loaded: kind and total.
    static inline Event<ResourceType, int32_t> OnValueSet;
    /// An amount was added: kind and the amount added.
    static inline Event<ResourceType, int32_t> OnValueAdded;
    /// An amount was taken: kind and the amount taken.
    static inline Event<ResourceType, int32_t> OnValueSubtracted;
    /// A total changed: kind and the new total.
    static inline Event<ResourceType, int32_t> OnValueChanged;

    /// Adds `addedValue` (0 is fine); a negative amount logs kBadAddedValue and changes nothing. A
    /// total that would pass the largest int stops there (logged), and the events carry what was
    /// really added.
    static void AddResource(ResourceType type, int32_t addedValue, bool autoSave);
    /// Takes `subtractValue` if the total covers it; false and no change otherwise. A negative
    /// amount logs kBadSubtractedValue, changes nothing and returns false.
    static bool TrySubtractResource(ResourceType type, int32_t subtractValue, bool autoSave);
    /// The current total, read from the store on first use; a negative saved total reads as 0.
    static int32_t GetResourceCount(ResourceType type);
    /// The total last written to the store (0 when none, or a negative one), whatever the wallet
    /// holds in memory now.
    static int32_t SavedResourceCount(ResourceType type);
    /// Writes every kind used so far to the store (without flushing it to disk).
    static void SaveData();
    /// Writes that kind if it has been used; otherwise nothing.
    static void SaveData(ResourceType type);
    /// Announces every listed kind's total through OnValueSet, in list order.
    static void LoadAllData();
    /// Takes every listed kind's whole total away and saves it.
    static void ResetAllData();

    /// The list of kinds that LoadAllData and ResetAllData walk: the counter panel's list. The
    /// panel hands it over when it wakes and takes it back (nullptr) when it goes; the list must
    /// outlive its use here.
    static void SetAllResourceData(const std::vector<const ResourceData*>* allResourceData);

private:
    static IntDataValueSavable& Entry(ResourceType type);
    /// The entry's value, with a negative one (a damaged save) repaired to 0.
    static int32_t Total(ResourceType type);
    static void LoadData(ResourceType type);
    static void Reset();

    static inline std::map<ResourceType, std::unique_ptr<IntDataValueSavable>> resources;
    static inline const std::vector<const ResourceData*>* _allResourceData = nullptr;
    static const bool _registered;
};

}  // namespace sf
