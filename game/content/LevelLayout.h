// The ground a level's objects take up and the lanes its enemies walk: what a newly placed round
// pad may not run into. Content cannot see the templates, so the footprints are the shown sizes,
// a little generous.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/LevelData.h"

namespace sf {

class LevelLayout {
public:
    /// Half sizes of the bigger machine body with its plinth, metres (along its own x and z).
    static constexpr float kMachineBodyHalfX = 1.6f, kMachineBodyHalfZ = 1.4f;
    static constexpr float kOutputTileHalf = 0.55f;  ///< metres, half the side of an output tile
    static constexpr float kPayPadHalf = 1.3f;       ///< metres, half the side of a pay pad
    static constexpr float kBinRadius = 0.7f;        ///< metres, the can's
    /// Metres from the bin's centre at which the character's body (0.45) meets the ring drawn
    /// round the bin (1.5), where it starts handing items over.
    static constexpr float kBinReach = 1.95f;
    /// Half sizes of the upgrade station's kiosk with its awning, metres (along its own x and z).
    static constexpr float kKioskHalfX = 1.5f, kKioskHalfZ = 1.1f;
    /// Metres from a route line an enemy's body may reach: the lane's ±1 and a body of its own.
    static constexpr float kTrafficClearance = 1.5f;

    /// What a disc runs into: checks decide by the kind, the reason is for the fault message.
    enum class Kind { Obstacle, Building, Machine, PayZone, Bin, StationPad, StationKiosk, EnemyWay };
    struct Conflict {
        Kind kind;
        std::string reason;  ///< like "overlaps the machine \"CannonMachine\""
    };

    /// From a level whose base, routes, obstacles, machines, pay zones, bin and station are read.
    explicit LevelLayout(const LevelData& level);

    /// What a disc on the ground runs into, one conflict per object in the level's order; empty
    /// when the disc is clear.
    std::vector<Conflict> DiscConflicts(Vec3 centre, float radius) const;

    /// Ground distance from the point to the segment.
    static float SegmentDistance(Vec3 point, Vec3 from, Vec3 to);

private:
    struct Shape {  ///< a box (centre, half sizes, degrees about the vertical) or, with a radius, a circle
        Kind kind;
        std::string what;
        Vec3 centre;
        float halfX = 0, halfZ = 0, rotation = 0;
        float radius = 0;
    };
    struct Lane {  ///< one straight stretch of the enemies' way
        std::string what;
        Vec3 from, to;
        std::size_t way = 0;  ///< stretches of one way share it: a pad is reported once per way
    };

    /// Ground distance from the point to the shape (0 inside).
    static float Distance(Vec3 point, const Shape& shape);

    std::vector<Shape> _shapes;
    std::vector<Lane> _lanes;
};

}  // namespace sf
