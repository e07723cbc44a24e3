// A level's walkable ground as the level builder bakes it (the floor minus obstacles and
// buildings), and the check that enemies can play it: the mesh bakes, and from each route's
// start point every later waypoint and every attack slot can be walked to; and that the bin
// stands off the ways items are carried. A level that
// passes the other checks but fails this one would load and then stall.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "game/content/ContentFaults.h"
#include "game/data/LevelData.h"

namespace sf {

class LevelNavigation {
public:
    LevelNavigation() = delete;

    static NavMeshFloor Floor(const LevelData& level);
    static std::vector<NavMeshObstacle> Obstacles(const LevelData& level);

    /// Bakes the level's mesh and adds a fault (file: place: reason) for a mesh that cannot be
    /// baked, a route point or attack slot off the walkable ground, or one cut off from its
    /// route's start point. Returns true when there is none.
    static bool Check(const LevelData& level, ContentFaults& faults);

    /// How near walkable ground a point must be: an enemy counts a point as reached within
    /// 1.3 m of it, and keeps its own radius off the mesh's edge.
    static constexpr float kReach = 1.0f;

private:
    /// A fault when the bin stands within reach of the shortest walk from a machine's output
    /// points to a deploy zone.
    static void CheckBinAside(const LevelData& level, const NavMesh& mesh, ContentFaults& faults);
};

}  // namespace sf
