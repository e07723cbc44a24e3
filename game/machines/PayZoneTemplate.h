// Object template of a pay zone: a square pad on the floor in front of its machine showing what
// it buys (the item's icon) and the price beside a coin, with a green gauge sweeping across it
// while a payment runs; a trigger volume reports the character, and the pad grows while the
// character stands on it. The builder hands the zone its machine.
#pragma once

#include "engine/core/Scene.h"
#include "game/data/LevelData.h"
#include "game/ui/GameIcons.h"

namespace sf {

class Image;
class Text;

class PayZoneTemplate {
public:
    PayZoneTemplate() = delete;

    static constexpr float kSize = 2.6f;  ///< metres, the pad's side and the volume's
    static constexpr float kCanvasUnitsPerMetre = 100;

    /// The zone `data` describes, buying what `icon` shows; its MoneyReceiver still needs its
    /// machine (SetMachine) before it wakes.
    static Template Make(const LevelData::PayZone& data, GameIcon icon);

    /// Parts of a built zone, found by name.
    static Image* Gauge(GameObject& zone);
    static Text* Price(GameObject& zone);
};

}  // namespace sf
