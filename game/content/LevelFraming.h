// Whether a level's views read on a portrait phone: the win and loss view shows every base
// building and nothing beyond the floor, the follow view fits on the map (so it can be kept on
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

    /// Share of the half picture a building's centre may reach from the middle (it keeps a margin).
    static constexpr float kBuildingMargin = 0.92f;

    /// Faults of a level whose map, base, cameras and camera switches are read.
    static std::vector<Fault> Check(const LevelData& level);
};

}  // namespace sf
