// Builder of the developer panel: a small screen canvas in the bottom-right corner, clear of
// the game's own controls, with the frame counter, the previous / next level buttons and the
// hide-all-interface button ("PreviousLevelButton", "NextLevelButton", "HideAllUIButton", so
// scripts can press them). The panel starts closed; DevPanel opens it on request.
#pragma once

#include "engine/core/Scene.h"

namespace sf {

class DevPanelTemplate {
public:
    DevPanelTemplate() = delete;

    /// Above the windows and the counters, so its buttons stay reachable over a dimmed window.
    static constexpr int kSortingOrder = 30;

    /// A root "DevPanel".
    static Template Make();
};

}  // namespace sf
