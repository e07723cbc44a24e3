// Builders of the wallet's counter panel: the panel on its own screen canvas (top left), the
// template of one counter (an icon and a number on a plate) and the template of a flying icon
// copy.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

namespace sf {

class ResourceData;

class ResourceViewTemplates {
public:
    ResourceViewTemplates() = delete;

    struct Settings {
        bool resourceFly = true;
        bool autoHide = false;
        int32_t maxSpawnCount = 15;
        int32_t minAddedValueAtOneTime = 10;
        float randomRadius = 100;  ///< reference units
        int sortingOrder = 20;     ///< above the windows: coins fly in over the victory window
    };

    /// A root "ResourceView" listing `allResourceData` (data assets that outlive it).
    static Template ResourceViewTemplate(std::vector<const ResourceData*> allResourceData, const Settings& settings);
    static Template ResourceViewTemplate(std::vector<const ResourceData*> allResourceData);
    /// One counter; counters stack downwards under their parent.
    static Template ElementTemplate();
    /// One flying icon copy.
    static Template IconCopyTemplate();
};

}  // namespace sf
