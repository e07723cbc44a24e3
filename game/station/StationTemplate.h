// Object template of the upgrade station: a small striped kiosk with a gear sign, the pad in
// front of it on the floor (a gear and an up arrow, growing while the character stands on it)
// whose trigger opens the shop window, and that window on a screen canvas of its own: five rows
// (speed, capacity, damage, the assistant, the base's hit points), each with its icon, its level
// or caption, and a buy button showing the price or "MAX", plus a close button. Buttons are
// named after the panel's fields ("SpeedButton", ..., "CloseButton").
#pragma once

#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

class StationTemplate {
public:
    StationTemplate() = delete;

    static constexpr const char* kName = "UpgradeStation";
    static constexpr const char* kWindowName = "UpgradesWindow";
    static constexpr float kPadSize = 2.6f;        ///< metres, the pad's side and the trigger's
    static constexpr int kWindowSortingOrder = 5;  ///< above the level's canvas, below the game's windows

    /// The station `data` places, its root on the pad. Its UpgradesPanel still needs the base and
    /// the assistant purchase, and the character's parameters need the panel (the level builder's).
    static Template Make(const LevelData::Station& data);
};

}  // namespace sf
