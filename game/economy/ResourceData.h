// A resource kind as a level shows it: its wallet kind, icon and mesh (a data asset).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/economy/Enums.h"

namespace sf {

class ResourceData {
public:
    ResourceData() = default;
    /// `resourceIcon` and `resourceMesh` name procedural looks that the interface and templates draw.
    ResourceData(ResourceType type, int32_t price, std::string resourceIcon, std::string resourceMesh)
        : _type(type), _price(price), _resourceIcon(std::move(resourceIcon)), _resourceMesh(std::move(resourceMesh)) {}

    ResourceType Type() const { return _type; }
    /// Icon of the kind on its counter and on the icons that fly into it.
    const std::string& ResourceIcon() const { return _resourceIcon; }
    const std::string& ResourceMesh() const { return _resourceMesh; }

private:
    ResourceType _type = ResourceType::Money;
    int32_t _price = 0;  ///< authored; nothing reads it yet
    std::string _resourceIcon;
    std::string _resourceMesh;
};

}  // namespace sf
