// A navigation mesh baked with Recast from a floor rectangle and solid box obstacles, and
// queried through Detour. One tile; the level builder bakes it when a level loads (a level
// the content check has baked already comes from the bake cache).
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace sf {

/// The walkable floor: a rectangle on the plane y = center.y.
struct NavMeshFloor {
    Vec3 center{};
    Vec2 size{40, 40};  ///< metres along x and z
};

/// A solid box that agents walk around.
struct NavMeshObstacle {
    Vec3 center{};
    Vec3 size{1, 1, 1};  ///< metres
    float yaw = 0;       ///< degrees about the vertical axis
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;             ///< metres kept free along obstacles and the floor's edge
    float agentHeight = 2.0f;             ///< metres; a box whose bottom is lower than this above the floor blocks
    float agentMaxClimb = 0.4f;           ///< metres
    float agentMaxSlope = 45;             ///< degrees
    float cellSize = 0.2f;                ///< metres, voxel edge on the ground
    float cellHeight = 0.1f;              ///< metres, voxel height
    float maxEdgeLength = 12;             ///< metres, longest polygon edge along a border
    float maxSimplificationError = 1.3f;  ///< cells, how far borders may stray from the voxels
    int minRegionSize = 8;                ///< cells (side of a square); smaller islands are dropped
    int mergeRegionSize = 20;             ///< cells (side of a square); smaller regions merge into neighbours
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes the floor minus the obstacles (grown by the agent radius). Returns nullptr and
    /// logs the failing stage when baking fails. The last few bakes are kept by their inputs:
    /// baking the same floor, obstacles and settings again only copies the kept mesh. With a
    /// NavMeshBakeCache folder set, bakes are kept on disk too, and read back in later runs.
    static std::unique_ptr<NavMesh> Bake(const NavMeshFloor& floor, std::span<const NavMeshObstacle> obstacles,
                                         const NavMeshBuildSettings& settings = {});
    /// Forgets the kept bakes (the next Bake of anything bakes afresh).
    static void ClearBakeCache();

    const NavMeshBuildSettings& settings() const { return _settings; }
    /// Wall-clock time the bake took.
    double bakeMilliseconds() const { return _bakeMilliseconds; }
    int polygonCount() const { return _polygonCount; }

    /// The nearest point of the mesh within `maxDistance` (on each axis) of `p`.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3& hit) const;
    /// Length of the shortest walk from `from` to `to` along the mesh (both snapped onto it
    /// within 2 m), or -1 when there is none.
    float PathLength(Vec3 from, Vec3 to) const;
    /// The corners of the shortest walk from `from` to `to` (both snapped as for PathLength),
    /// start and end included; empty when there is none.
    std::vector<Vec3> StraightPath(Vec3 from, Vec3 to) const;
    /// Whether the polygons nearest `a` and `b` (each within `maxDistance`) are joined by the
    /// mesh, however long the walk: a flood over the polygons' links, not a path search that a
    /// long detour could cut short. False when either is not near the mesh.
    bool AreConnected(Vec3 a, Vec3 b, float maxDistance) const;

    dtNavMesh* detour() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }

private:
    NavMesh() = default;
    static std::unique_ptr<NavMesh> FromData(const std::vector<unsigned char>& tile, int polygons,
                                             const NavMeshBuildSettings& s,
                                             std::chrono::steady_clock::time_point start);
    NavMeshBuildSettings _settings;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    double _bakeMilliseconds = 0;
    int _polygonCount = 0;
};

}  // namespace sf
