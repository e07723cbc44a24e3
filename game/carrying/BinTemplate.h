// Object template of the bin: a ribbed metal can with a coin badge on its front (it pays the
// price back) and a hinged lid that the animator's states "trashcan_Open1" and "trashcan" flip
// open and shut. Items fly into the can; the refund lands on the floor in front of it. The
// builder hands the bin the level's money pool.
#pragma once

#include "engine/core/Scene.h"
#include "game/carrying/CourierReach.h"
#include "game/data/LevelData.h"

namespace sf {

class BinTemplate {
public:
    BinTemplate() = delete;

    static constexpr float kRadius = 0.7f;  ///< metres, the can's
    static constexpr float kHeight = 1.3f;  ///< metres, without the lid
    /// Metres: the ring drawn on the ground round the can; the character hands items over
    /// once its body meets it.
    static constexpr float kRimRadius = 1.5f;
    /// Metres of the hand-over volume, sized so that the courier volume meets it at the rim.
    static constexpr float kVolumeRadius = CourierReach::TriggerRadiusForRim(kRimRadius);

    /// A "Bin" placed as `data` says; its Bin still needs the money pool.
    static Template Make(const LevelData::Bin& data);
};

}  // namespace sf
