/*
 * Answers what a disc on the ground would collide with in a level. The constructor flattens the
 * level into two lists: solid shapes, as turned boxes or discs, and lanes, the straight lines
 * enemies walk. DiscConflicts then measures the disc's centre against both and words each hit as a
 * reason. Lanes of the same way must stay next to each other in the list, because that is how
 * repeats are dropped.
 */
#include "game/content/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/content/ContentFaults.h"

namespace sf {

LevelLayout::LevelLayout(const LevelData& level) {
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const LevelData::Obstacle& o = level.obstacles[i];
        _shapes.push_back({Kind::Obstacle, "the obstacle " + ContentFaults::Child("/obstacles", i), o.position,
                           o.size.x / 2, o.size.z / 2, o.rotation});
    }
    for (const LevelData::Building& b : level.buildings)
        _shapes.push_back({Kind::Building, "the building " + ContentFaults::Quote(b.name), b.position, b.size.x / 2,
                           b.size.z / 2, b.rotation});
    for (const LevelData::Machine& m : level.machines) {
        // Body, belt and output tiles: the box round them all in the machine's own frame.
        const Quat turn = Quat::Euler(0, m.rotation, 0);
        const Quat back = turn.Inverse();
        // Starts as the body alone and grows with each output tile, so a machine without outputs
        // keeps its body box.
        float lowX = -kMachineBodyHalfX, highX = kMachineBodyHalfX;
        float lowZ = -kMachineBodyHalfZ, highZ = kMachineBodyHalfZ;
        for (const Vec3& p : m.outputPoints) {
            // Into the machine's frame, with its position and turn undone, so the box stays tight
            // for a turned machine.
            const Vec3 local = back * (p - m.position);
            lowX = std::min(lowX, local.x - kOutputTileHalf);
            highX = std::max(highX, local.x + kOutputTileHalf);
            lowZ = std::min(lowZ, local.z - kOutputTileHalf);
            highZ = std::max(highZ, local.z + kOutputTileHalf);
        }
        // Outputs on one side push the middle away from the machine's position: a box from -1 to 3
        // along x has its centre at 1 and a half size of 2. The offset is turned back into the
        // world.
        const Vec3 centre = m.position + turn * Vec3{(lowX + highX) / 2, 0, (lowZ + highZ) / 2};
        _shapes.push_back({Kind::Machine, "the machine " + ContentFaults::Quote(m.name), centre, (highX - lowX) / 2,
                           (highZ - lowZ) / 2, m.rotation});
    }
    for (const LevelData::PayZone& z : level.payZones)
        _shapes.push_back(
            {Kind::PayZone, "the pay zone " + ContentFaults::Quote(z.name), z.position, kPayPadHalf, kPayPadHalf, 0});
    // The positive radius at the end marks a disc; the zero half sizes are then not used.
    if (level.bin.exists) _shapes.push_back({Kind::Bin, "the bin", level.bin.position, 0, 0, 0, kBinRadius});
    // Upgrade station: its pad and the kiosk behind it.
    if (level.station.exists) {
        const LevelData::Station& st = level.station;
        _shapes.push_back(
            {Kind::StationPad, "the upgrade station's pad", st.position, kPayPadHalf, kPayPadHalf, st.rotation});
        const Vec3 kiosk = st.position + Quat::Euler(0, st.rotation, 0) * Vec3{0, 0, LevelData::kStationKioskDistance};
        _shapes.push_back(
            {Kind::StationKiosk, "the upgrade station's kiosk", kiosk, kKioskHalfX, kKioskHalfZ, st.rotation});
    }

    // Enemies walk their route, then from its end to whichever attack slot they were given.
    std::size_t way = 0;
    for (std::size_t r = 0; r < level.routes.size(); ++r) {
        const std::vector<LevelData::WayPoint>& points = level.routes[r].waypoints;
        // A route without points has no end to walk from. One with a single point adds no lane
        // along itself but still leads to the slots.
        if (points.empty()) continue;
        const std::string route = ContentFaults::Child("/routes", r);
        for (std::size_t i = 1; i < points.size(); ++i)
            _lanes.push_back({"along " + route, points[i - 1].position, points[i].position, way});
        ++way;
        for (const LevelData::Building& b : level.buildings)
            for (const LevelData::AttackSlot& slot : b.slots)
                _lanes.push_back(
                    {"from the end of " + route + " to the base", points.back().position, slot.position, way});
        ++way;
    }
}

std::vector<LevelLayout::Conflict> LevelLayout::DiscConflicts(Vec3 centre, float radius) const {
    std::vector<Conflict> out;
    for (const Shape& s : _shapes)
        if (Distance(centre, s) < radius) out.push_back({s.kind, "overlaps " + s.what});
    char clearance[32];
    std::snprintf(clearance, sizeof clearance, "%g", static_cast<double>(kTrafficClearance));
    const Lane* reported = nullptr;
    for (const Lane& lane : _lanes) {
        // Skips the further lanes of a way already reported, so a disc near a bend, or near
        // several slot lines, gives one reason. Comparing with the last report is enough because
        // the constructor adds a way's lanes together.
        if (reported && reported->way == lane.way) continue;
        if (SegmentDistance(centre, lane.from, lane.to) >= radius + kTrafficClearance) continue;
        out.push_back({Kind::EnemyWay, "lies in the enemies' way " + lane.what + " (keep its edge " + clearance +
                                           " units from the line they walk)"});
        reported = &lane;
    }
    return out;
}

// Distance from the point to the shape's edge, 0 inside. For a box the point is turned into the
// box's frame and height is left out.
float LevelLayout::Distance(Vec3 point, const Shape& shape) {
    if (shape.radius > 0) return std::max(Vec3::Distance(point, shape.centre) - shape.radius, 0.0f);
    const Vec3 local = Quat::Euler(0, shape.rotation, 0).Inverse() * (point - shape.centre);
    // How far the point is past each side: half sizes 2 and 1 with a local point at x 5, z 5 give
    // 3 and 4, so the distance is 5.
    const float dx = std::max(std::abs(local.x) - shape.halfX, 0.0f);
    const float dz = std::max(std::abs(local.z) - shape.halfZ, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

float LevelLayout::SegmentDistance(Vec3 point, Vec3 from, Vec3 to) {
    const Vec3 along = to - from;
    const float lengthSq = Vec3::Dot(along, along);
    // Share of the way along the segment where the nearest point lies, clamped to its ends. From x
    // 0 to x 10, a point at x 4, z 3 gives 0.4 and distance 3; one at x 13, z 4 is held at 1 and
    // gives 5. Two equal ends give 0, avoiding a division by zero.
    const float t = lengthSq > 0 ? std::clamp(Vec3::Dot(point - from, along) / lengthSq, 0.0f, 1.0f) : 0;
    return Vec3::Distance(point, from + along * t);
}

}  // namespace sf
