// Enumerations of the economy: the wallet's resource kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sf {

class Enums {
public:
    Enums() = delete;

    /// The wallet's kinds. Only Money is earned or spent; the others exist for further counters.
    enum class ResourceType : int32_t { Money = 0, Resource2 = 1, Resource3 = 2 };

    /// Every kind, in value order.
    static constexpr std::array<ResourceType, 3> kResourceTypes = {ResourceType::Money, ResourceType::Resource2,
                                                                   ResourceType::Resource3};

    /// The kind's enumeration name ("Money"); it is also the kind's save key.
    static constexpr std::string_view Name(ResourceType type) {
        switch (type) {
            case ResourceType::Money: return "Money";
            case ResourceType::Resource2: return "Resource2";
            case ResourceType::Resource3: return "Resource3";
        }
        return "";
    }
    /// The kind named `name`; false when there is none.
    static constexpr bool TryParse(std::string_view name, ResourceType& out) {
        for (ResourceType t : kResourceTypes)
            if (Name(t) == name) {
                out = t;
                return true;
            }
        return false;
    }
};

using ResourceType = Enums::ResourceType;

}  // namespace sf
