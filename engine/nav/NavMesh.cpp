/*
 * Turns a floor rectangle and box obstacles into a one-tile Detour mesh and answers distance, path
 * and connection queries on it. Bake looks for the inputs in a process-wide list in memory, then
 * on disk, and only then runs the Recast stages; all three routes end in FromData, which gives
 * each NavMesh its own copy of the tile. The list has no lock, so baking and clearing it belong on
 * one thread at a time. The queries snap their points to the nearest polygon first and report
 * failure when none is near.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBakeCache.h"

namespace sf {

namespace {

// Detour tiles hold at most six vertices per polygon, and dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;
// Size of the search's node pool. A search that runs out of nodes ends with a partial path, which
// StraightPath reports as no path.
constexpr int kQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;

// Recast objects must go back through Recast's own free functions, not delete. With one overload
// per type, RcPtr releases whatever exists at each early return in Bake.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T> using RcPtr = std::unique_ptr<T, RecastFree>;

// Returns the null mesh itself, so a failing stage can log and leave in one statement.
std::unique_ptr<NavMesh> Fail(const char* stage) {
    Log::ErrorF("NavMesh bake failed: ", stage);
    return nullptr;
}

// Bakes kept by their inputs: a level baked once (the content check bakes every level as the
// game starts) installs its mesh at level load by copying the Detour data, without baking again
// inside the frame that builds the level. A changed input is a different key, so an edited
// level bakes afresh.
struct CachedBake {
    std::vector<unsigned char> key;   ///< the inputs, byte for byte
    std::vector<unsigned char> data;  ///< the Detour tile
    int polygons = 0;
};
constexpr std::size_t kCachedBakes = 32;  // more than the levels a game ships

std::vector<CachedBake>& Cache() {
    static std::vector<CachedBake> cache;  // newest last
    return cache;
}

// Drops the oldest entry when full: the 33rd bake pushes out the first. A hit does not move an
// entry back, so the order is that of insertion. Bake calls this only after its lookup missed,
// which keeps keys unique.
void Remember(CachedBake bake) {
    std::vector<CachedBake>& cache = Cache();
    if (cache.size() >= kCachedBakes) cache.erase(cache.begin());
    cache.push_back(std::move(bake));
}

// Copies the raw bytes of the value, so T must be trivially copyable and free of padding;
// otherwise equal inputs could give different keys.
template <typename T> void Append(std::vector<unsigned char>& key, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof(T));
}

// The obstacle count needs no field of its own: floor and settings take a fixed 20 + 40 bytes and
// each box 28, so two boxes make a key of 116 bytes. The order of the boxes counts, and the same
// boxes listed differently are baked again.
std::vector<unsigned char> KeyOf(const NavMeshFloor& floor, std::span<const NavMeshObstacle> obstacles,
                                 const NavMeshBuildSettings& s) {
    // Every member is a 4-byte float or int: no padding bytes of unknown value in the key.
    static_assert(sizeof(NavMeshFloor) == 5 * 4 && sizeof(NavMeshObstacle) == 7 * 4 &&
                  sizeof(NavMeshBuildSettings) == 10 * 4);
    std::vector<unsigned char> key;
    key.reserve(sizeof floor + sizeof s + obstacles.size() * sizeof(NavMeshObstacle));
    Append(key, floor);
    Append(key, s);
    for (const NavMeshObstacle& o : obstacles) Append(key, o);
    return key;
}

}  // namespace

// The query points into the mesh, so it goes first. Both calls accept null, which lets FromData
// drop a half-built object. Freeing the mesh also frees its tile, handed over with
// DT_TILE_FREE_DATA.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshFloor& floor, std::span<const NavMeshObstacle> obstacles,
                                       const NavMeshBuildSettings& s) {
    // Taken before the cache lookups, so a mesh from a cache reports the time of its lookup and
    // copy.
    const auto start = std::chrono::steady_clock::now();
    // The cell sizes are divisors below, and an empty floor would give a grid without cells.
    if (floor.size.x <= 0 || floor.size.y <= 0 || s.cellSize <= 0 || s.cellHeight <= 0)
        return Fail("empty floor or cell size");
    std::vector<unsigned char> key = KeyOf(floor, obstacles, s);
    // Whole keys are compared, not hashes, so two different inputs can't be taken for each other.
    for (const CachedBake& cached : Cache())
        if (cached.key == key) return FromData(cached.data, cached.polygons, s, start);
    // A bake kept on disk by an earlier run (when a folder is set); a file that fails a check
    // is baked afresh and written again.
    if (!NavMeshBakeCache::folder().empty()) {
        CachedBake kept;
        std::string reason;
        if (NavMeshBakeCache::Load(key, kept.data, kept.polygons, reason)) {
            // FromData copies the tile, so the loaded bytes are still here to be remembered. The
            // key is moved out only on success; after a refusal the log line and the fresh bake
            // still need it.
            std::unique_ptr<NavMesh> mesh = FromData(kept.data, kept.polygons, s, start);
            if (mesh) {
                kept.key = std::move(key);
                Remember(std::move(kept));
                return mesh;
            }
            reason = "Detour refused it";
        }
        // An empty reason means there was simply no file, which is normal on a first run and not
        // logged.
        if (!reason.empty())
            Log::InfoF("navigation cache ", NavMeshBakeCache::PathFor(key), " ignored (", reason, "); baking again");
    }

    // What follows decides the bytes of the tile: a change to it bumps
    // NavMeshBakeCache::kFormatVersion, so tiles kept on disk by older builds are baked again.
    const float minX = floor.center.x - floor.size.x * 0.5f, maxX = floor.center.x + floor.size.x * 0.5f;
    const float minZ = floor.center.z - floor.size.y * 0.5f, maxZ = floor.center.z + floor.size.y * 0.5f;
    const float y = floor.center.y;
    // Two triangles facing up. Recast's surface is the top of the voxel the floor falls in,
    // one cell above it: lowering the floor by a cell puts agents' feet on the floor itself.
    const float fy = y - s.cellHeight;
    const float verts[] = {minX, fy, minZ, minX, fy, maxZ, maxX, fy, maxZ, maxX, fy, minZ};
    // The winding makes both normals point up (+y). Reversed, the slope test would leave the floor
    // unwalkable.
    const int tris[] = {0, 1, 2, 0, 2, 3};
    // Starts as unwalkable; rcMarkWalkableTriangles only raises the triangles that pass the slope
    // test.
    unsigned char areas[2] = {0, 0};

    // The grid must reach above the tallest box and leave an agent's height over the floor.
    float top = y + s.agentHeight;
    for (const NavMeshObstacle& o : obstacles) top = std::max(top, o.center.y + o.size.y * 0.5f);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding never favours the agent. A
    // radius of 0.5 m with 0.2 m cells is 2.5 cells, hence 3, and 0.6 m is kept free.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Recast wants areas in cells, the settings give the side of a square: 8 becomes 64 cells, or
    // 2.56 m² with 0.2 m cells.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = minX;
    // The margin keeps the floor, lowered by one cell, inside the grid; this holds while
    // cellHeight is below a metre.
    cfg.bmin[1] = y - 1;
    cfg.bmin[2] = minZ;
    cfg.bmax[0] = maxX;
    cfg.bmax[1] = top + 1;
    cfg.bmax[2] = maxZ;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's own logging and timers; the stage name given to Fail is what gets
    // reported.
    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield");
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
    // Only the floor becomes spans. The boxes are never rasterized, so no mesh appears on top of
    // them.
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb)) return Fail("rasterize");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compact heightfield");
    // The compact field holds all that later stages read, so the voxels can be released early.
    solid.reset();

    // Obstacles cut holes in the floor before erosion, so the agent radius is kept free
    // around them as well as along the floor's edge.
    for (const NavMeshObstacle& o : obstacles) {
        const float c = std::cos(o.yaw * kDeg2Rad), sn = std::sin(o.yaw * kDeg2Rad);
        const float hx = o.size.x * 0.5f, hz = o.size.z * 0.5f;
        float poly[12];
        const float corners[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
        // Rotates each corner about the box centre. With size x 4, z 2 and yaw 90, corner (2, 1)
        // lands at (1, -2): the box now spans 2 m in x and 4 m in z.
        for (int i = 0; i < 4; ++i) {
            // Positive yaw turns +z towards +x.
            poly[i * 3 + 0] = o.center.x + corners[i][0] * c + corners[i][1] * sn;
            poly[i * 3 + 1] = o.center.y;
            poly[i * 3 + 2] = o.center.z - corners[i][0] * sn + corners[i][1] * c;
        }
        const float bottom = o.center.y - o.size.y * 0.5f;
        // The range starts an agent's height below the box, so a box hanging too low blocks the
        // floor under it. With a 2 m agent, a bottom at 1.5 m reaches down to -0.5 and cuts a
        // floor at 0; a bottom at 3 m reaches only 1 and leaves it walkable.
        rcMarkConvexPolyArea(&ctx, poly, 4, bottom - s.agentHeight, o.center.y + o.size.y * 0.5f, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erode");
    // rcBuildRegions grows its regions from these distances, so this comes first, and after
    // erosion so that they match the final area.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("contours");
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return Fail("polygon mesh");
    // Recast does not treat an empty mesh as an error; boxes covering the whole floor lead here.
    if (pmesh->npolys == 0) return Fail("no walkable area left");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh");
    // Detour's default filter walks only polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike their namesakes in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("detour data");

    CachedBake baked;
    baked.key = std::move(key);
    // The tile comes from Detour's allocator; it is copied into the vector and returned with
    // dtFree.
    baked.data.assign(data, data + dataSize);
    baked.polygons = pmesh->npolys;
    dtFree(data);
    std::unique_ptr<NavMesh> mesh = FromData(baked.data, baked.polygons, s, start);
    // Only a tile Detour has accepted is kept. A failed write to disk is just logged, and Store
    // runs before Remember because that moves the bytes away.
    if (mesh) {
        std::string reason;
        if (!NavMeshBakeCache::folder().empty() &&
            !NavMeshBakeCache::Store(baked.key, baked.data, baked.polygons, reason))
            Log::InfoF("navigation cache not kept: ", reason);
        Remember(std::move(baked));
    }
    return mesh;
}

// Shared last step of fresh and cached bakes. On failure the partly filled mesh is released by its
// destructor.
std::unique_ptr<NavMesh> NavMesh::FromData(const std::vector<unsigned char>& tile, int polygons,
                                           const NavMeshBuildSettings& s, std::chrono::steady_clock::time_point start) {
    // Detour owns (and frees) the copy it is given.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return Fail("detour data");
    std::copy(tile.begin(), tile.end(), data);
    // The constructor is private, which std::make_unique can't reach.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = s;
    mesh->_polygonCount = polygons;
    mesh->_mesh = dtAllocNavMesh();
    if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        if (!mesh->_mesh) dtFree(data);
        return Fail("detour mesh");
    }
    mesh->_query = dtAllocNavMeshQuery();
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh, kQueryNodes))) return Fail("detour query");
    mesh->_bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return mesh;
}

// Empties the list in memory only: files in a set cache folder remain and can still serve the next
// Bake. Existing meshes own their tiles and are unaffected.
void NavMesh::ClearBakeCache() { Cache().clear(); }

bool NavMesh::SamplePosition(Vec3 p, float maxDistance, Vec3& hit) const {
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const float pos[3] = {p.x, p.y, p.z};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing is a success with a zero ref in Detour, so both are tested. `hit` is left
    // untouched on every false return.
    if (dtStatusFailed(_query->findNearestPoly(pos, extents, &filter, &ref, nearest)) || !ref) return false;
    // Detour searches a box, whose corners lie further than maxDistance.
    Vec3 found{nearest[0], nearest[1], nearest[2]};
    // With maxDistance 1, a point 0.9 off in both x and z lies inside the box but 1.27 m away, and
    // is rejected.
    if (Vec3::Distance(found, p) > maxDistance) return false;
    hit = found;
    return true;
}

bool NavMesh::AreConnected(Vec3 a, Vec3 b, float maxDistance) const {
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    dtQueryFilter filter;
    dtPolyRef from = 0, to = 0;
    float nearest[3];
    _query->findNearestPoly(pa, extents, &filter, &from, nearest);
    _query->findNearestPoly(pb, extents, &filter, &to, nearest);
    // A ref stays 0 when no polygon was found, so this covers a miss at either end.
    if (!from || !to) return false;
    if (from == to) return true;
    // Used as a stack. The order of visits doesn't matter, since only reachability is asked.
    std::vector<dtPolyRef> open{from};
    std::unordered_set<dtPolyRef> seen{from};
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(_mesh->getTileAndPolyByRef(ref, &tile, &poly))) continue;
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef next = tile->links[i].ref;
            // Skips empty links and polygons seen before. Each polygon is pushed at most once, so
            // the flood ends even where links form loops.
            if (!next || !seen.insert(next).second) continue;
            if (next == to) return true;
            open.push_back(next);
        }
    }
    return false;
}

float NavMesh::PathLength(Vec3 from, Vec3 to) const {
    const std::vector<Vec3> corners = StraightPath(from, to);
    // No walk is -1, which keeps it apart from a length of 0.
    if (corners.empty()) return -1;
    float length = 0;
    // Corners (0,0,0), (3,0,0), (3,0,4) add up to 3 + 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
}

std::vector<Vec3> NavMesh::StraightPath(Vec3 from, Vec3 to) const {
    // Limits both the polygons crossed and the corners returned. A walk over more polygons comes
    // back empty, although AreConnected may still say the ends are joined.
    constexpr int kMaxPolys = 256;
    const float extents[3] = {2, 2, 2};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    _query->findNearestPoly(a, extents, &filter, &startRef, start);
    _query->findNearestPoly(b, extents, &filter, &endRef, end);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    // findPath also succeeds with a partial path towards the closest polygon it reached, so the
    // last polygon must be the goal's.
    if (dtStatusFailed(_query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPolys)) ||
        polyCount == 0 || polys[polyCount - 1] != endRef)
        return {};
    float straight[kMaxPolys * 3];
    int count = 0;
    // Pulls the polygon corridor into its corner points. The two nulls decline the optional flags
    // and refs; if the call fails, count stays 0 and the result is empty.
    _query->findStraightPath(start, end, polys, polyCount, straight, nullptr, nullptr, &count, kMaxPolys);
    std::vector<Vec3> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return corners;
}

}  // namespace sf
