// Whether a level's views read on a portrait phone: the win and loss view shows every base
// building whole and nothing beyond the floor, the follow view fits on the map (so it can be kept on
// it), and a camera switch's view stays on the floor too.
#pragma once

#include <string>
#include <vector>

#include "game/data/LevelData.h"

namespace sf {

class LevelFraming {
public:
    LevelFraming() = delete;

    struct Fault {
        std::string path;  ///< JSON path in the level file
        std::string reason;
    };

    /// Share of the half picture any corner of a building (ground or roof) may reach from the
    /// middle: the whole building shows, with a margin.
    static constexpr float kBuildingMargin = 0.92f;

    /// Faults of a level whose map, base, cameras and camera switches are read.
    static std::vector<Fault> Check(const LevelData& level);
};

}  // namespace sf
