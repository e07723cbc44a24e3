#include "game/content/LevelNavigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/content/LevelLayout.h"

namespace sf {

namespace {

std::string Place(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.z));
    return buf;
}

// How far the nearest walkable ground is, for the message; searched up to `limit` metres.
std::string Distance(const NavMesh& mesh, Vec3 p, float limit) {
    Vec3 hit;
    if (!mesh.SamplePosition(p, limit, hit)) return "more than " + Log::Concat(limit) + " m away";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m away", static_cast<double>(Vec3::Distance(hit, p)));
    return buf;
}

}  // namespace

NavMeshFloor LevelNavigation::Floor(const LevelData& level) {
    NavMeshFloor floor;
    floor.center = {0, 0, 0};
    floor.size = {level.map.width, level.map.depth};
    return floor;
}

std::vector<NavMeshObstacle> LevelNavigation::Obstacles(const LevelData& level) {
    std::vector<NavMeshObstacle> out;
    out.reserve(level.obstacles.size() + level.buildings.size());
    for (const LevelData::Obstacle& o : level.obstacles)
        out.push_back({o.position + Vec3{0, o.size.y * 0.5f, 0}, o.size, o.rotation});
    for (const LevelData::Building& b : level.buildings)
        out.push_back({b.position + Vec3{0, b.size.y * 0.5f, 0}, b.size, b.rotation});
    return out;
}

bool LevelNavigation::Check(const LevelData& level, ContentFaults& faults) {
    const int before = faults.count();
    std::unique_ptr<NavMesh> mesh;
    {
        // The bake's own log line names a Recast stage; the fault below says what it means.
        LogCapture quiet;
        mesh = NavMesh::Bake(Floor(level), Obstacles(level));
    }
    if (!mesh) {
        faults.Add("/obstacles",
                   "the navigation mesh cannot be baked: the obstacles and buildings leave no walkable "
                   "ground, so enemies could not walk");
        return false;
    }
    constexpr float kSearch = 10;  ///< metres searched for the nearest ground, for messages only
    // A point off the map is the loader's fault already; saying it is off the ground too is noise.
    auto onMap = [&](Vec3 p) {
        return std::fabs(p.x) <= level.map.width * 0.5f && std::fabs(p.z) <= level.map.depth * 0.5f;
    };
    auto offGround = [&](Vec3 p, const std::string& path, const std::string& what) {
        faults.Add(path, what + " " + Place(p) +
                             " is not on walkable ground (inside an obstacle or a building, or at the map's edge; "
                             "the nearest walkable ground is " +
                             Distance(*mesh, p, kSearch) + ")");
    };
    auto cutOff = [&](Vec3 p, const std::string& path, const std::string& what, std::size_t route) {
        faults.Add(path, what + " " + Place(p) + " cannot be walked to from the start point " +
                             Place(level.routes[route].waypoints[0].position) + " of route " + std::to_string(route) +
                             " (obstacles or buildings wall it off)");
    };
    auto pointPath = [](std::size_t route, std::size_t i) {
        return ContentFaults::Child(
            ContentFaults::Child(ContentFaults::Child(ContentFaults::Child("/routes", route), "waypoints"), i),
            "position");
    };

    // Where each route's enemies stand when they appear; a route that starts off the ground
    // reaches nothing, so only its start is reported.
    std::vector<bool> started(level.routes.size(), false);
    std::vector<Vec3> starts(level.routes.size());
    for (std::size_t r = 0; r < level.routes.size(); ++r) {
        const auto& points = level.routes[r].waypoints;
        if (points.empty()) continue;
        if (!onMap(points[0].position)) continue;
        started[r] = mesh->SamplePosition(points[0].position, kReach, starts[r]);
        if (!started[r]) {
            offGround(points[0].position, pointPath(r, 0), "the start point");
            continue;
        }
        for (std::size_t i = 1; i < points.size(); ++i) {
            Vec3 hit;
            if (!onMap(points[i].position)) continue;
            if (!mesh->SamplePosition(points[i].position, kReach, hit))
                offGround(points[i].position, pointPath(r, i), "the waypoint");
            else if (!mesh->AreConnected(starts[r], hit, kReach))
                cutOff(points[i].position, pointPath(r, i), "the waypoint", r);
        }
    }
    // Any route's enemies may be sent to any slot: each slot must be reachable from every start.
    for (std::size_t b = 0; b < level.buildings.size(); ++b) {
        for (std::size_t s = 0; s < level.buildings[b].slots.size(); ++s) {
            const Vec3 p = level.buildings[b].slots[s].position;
            const std::string path = ContentFaults::Child(
                ContentFaults::Child(ContentFaults::Child(ContentFaults::Child("/base/buildings", b), "slots"), s),
                "position");
            Vec3 hit;
            if (!onMap(p)) continue;
            if (!mesh->SamplePosition(p, kReach, hit)) {
                offGround(p, path, "the attack slot");
                continue;
            }
            for (std::size_t r = 0; r < level.routes.size(); ++r)
                if (started[r] && !mesh->AreConnected(starts[r], hit, kReach)) {
                    cutOff(p, path, "the attack slot", r);
                    break;  // one fault a slot
                }
        }
    }
    CheckBinAside(level, *mesh, faults);
    return faults.count() == before;
}

// A character carrying from a machine to a deploy zone walks about the shortest way; were the
// bin within reach of it, a stop on the way (a turn, a look at the map) would cost the stack.
void LevelNavigation::CheckBinAside(const LevelData& level, const NavMesh& mesh, ContentFaults& faults) {
    if (!level.bin.exists) return;
    const Vec3 bin = level.bin.position;
    for (const LevelData::Machine& machine : level.machines) {
        if (machine.outputPoints.empty()) continue;
        Vec3 from{};
        for (Vec3 p : machine.outputPoints) from += p;
        from = from / static_cast<float>(machine.outputPoints.size());
        for (std::size_t z = 0; z < level.deployZones.size(); ++z) {
            std::vector<Vec3> path;
            mesh.FindPath(from, level.deployZones[z].position, path);
            for (Vec3& corner : path) corner.y = 0;
            float nearest = Vec3::Distance(bin, from);
            for (std::size_t i = 1; i < path.size(); ++i)
                nearest = std::min(nearest, LevelLayout::SegmentDistance(bin, path[i - 1], path[i]));
            if (nearest >= LevelLayout::kBinReach) continue;
            char distance[32];
            std::snprintf(distance, sizeof distance, "%.1f", static_cast<double>(nearest));
            faults.Add("/bin/position", "the bin " + Place(bin) + " is " + distance +
                                            " m from the way from the machine " + ContentFaults::Quote(machine.name) +
                                            " to deploy zone " + std::to_string(z) + " " +
                                            Place(level.deployZones[z].position) +
                                            "; a character carrying along it would reach the bin (keep it " +
                                            Log::Concat(LevelLayout::kBinReach) + " m off the way)");
            return;  // one fault is enough to say where the bin may not stand
        }
    }
}

}  // namespace sf
