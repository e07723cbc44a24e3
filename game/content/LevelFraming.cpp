/*
 * Tests a level's camera views against its geometry as a portrait picture would show them, and
 * collects a fault for each view that fails. The base view, the follow view and the camera
 * switches are tested in turn, and a fault in one does not stop the rest. ViewFootprint does the
 * projecting: from picture corners to the ground for map limits, and from world points to the
 * picture for framing. On the picture, 0 is the middle and 1 the edge.
 */
#include "game/content/LevelFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "game/common/ViewFootprint.h"

namespace sf {
namespace {

// Indexed by the corner number that ViewFootprint::OffMap returns, so the order must match its
// numbering.
constexpr const char* kCornerNames[4] = {"bottom left", "bottom right", "top right", "top left"};

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// The first corner of the portrait picture beyond the floor, as a reason; empty when all are on it.
std::string OffMap(const LevelData& level, const ViewPose& view) {
    Vec2 at;
    // Half sizes, as the map is centred on the origin.
    const int corner = ViewFootprint::OffMap(view, level.map.width / 2, level.map.depth / 2, at);
    // Sky is ruled out first, so that its code is neither taken for "no corner" nor used as an
    // index below.
    if (corner == ViewFootprint::kSky) return "the view at 540 x 960 looks above the horizon (sky shows)";
    if (corner < 0) return {};
    // `at` is a ground point: its y is the world's z.
    return "the view at 540 x 960 shows ground off the map: its " + std::string(kCornerNames[corner]) +
           " corner meets the ground at (" + Num(at.x) + ", " + Num(at.y) + ")";
}

}  // namespace

std::vector<LevelFraming::Fault> LevelFraming::Check(const LevelData& level) {
    std::vector<Fault> faults;
    // Shared by the views below, so their footprints can be compared with the same map.
    const float fov = 40;

    const ViewPose base = ViewFootprint::LookingAt(level.cameras.basePosition, level.cameras.baseLookAt, fov,
                                                   ViewFootprint::kPortraitAspect);
    if (std::string off = OffMap(level, base); !off.empty()) faults.push_back({"/cameras/baseCamera", off});
    for (const LevelData::Building& b : level.buildings) {
        // The whole building, walls to roof: a view that holds only its middle cuts off the ends.
        const float a = b.rotation * kDeg2Rad, c = std::cos(a), s = std::sin(a);
        float worst = 0;
        bool behind = false;
        for (float ax : {-0.5f, 0.5f})
            for (float az : {-0.5f, 0.5f})
                for (float y : {0.0f, b.size.y}) {
                    const float lx = ax * b.size.x, lz = az * b.size.z;
                    const Vec3 corner = b.position + Vec3{c * lx + s * lz, y, -s * lx + c * lz};
                    Vec2 p;
                    // A corner that cannot be projected has no usable p, so it only sets the flag;
                    // the message then speaks of that instead of a percentage.
                    if (!ViewFootprint::OnPicture(base, corner, p)) {
                        behind = true;
                        continue;
                    }
                    // The larger of the two axes counts, over the eight corners. A corner at (0.5,
                    // -0.95) makes it 0.95, above the margin of 0.92, and the message says 95.0%.
                    worst = std::max({worst, std::abs(p.x), std::abs(p.y)});
                }
        if (behind || worst > kBuildingMargin)
            faults.push_back({"/cameras/baseCamera",
                              "the building \"" + b.name + "\" is not in the win and loss view at 540 x 960" +
                                  (behind ? std::string(" (it is behind the camera)")
                                          : ": it reaches " + Num(worst * 100) + "% of the half picture, at most " +
                                                Num(kBuildingMargin * 100) + "% is framed")});
    }

    // The follow view is moved to stay on the map, which only works when it is smaller than the map.
    const Vec3 offset = level.cameras.followOffset;
    // Looks at the origin from the offset, so the result gives the size of the visible ground,
    // wherever the followed target stands.
    const ViewPose follow = ViewFootprint::LookingAt(offset, {}, fov, ViewFootprint::kPortraitAspect);
    std::array<Vec2, 4> corners;
    if (!ViewFootprint::Corners(follow, corners)) {
        faults.push_back({"/cameras/follow/offset", "the follow view at 540 x 960 looks above the horizon"});
    } else {
        // Starts from the first corner, not from 0, so the box spans only real corners. Vec2's y
        // holds the ground's z here.
        float xMin = corners[0].x, xMax = xMin, zMin = corners[0].y, zMax = zMin;
        for (const Vec2& c : corners) {
            xMin = std::min(xMin, c.x);
            xMax = std::max(xMax, c.x);
            zMin = std::min(zMin, c.y);
            zMax = std::max(zMax, c.y);
        }
        // Only the extents are compared, not the place: a view 20 wide fits a map 20 wide, and
        // 20.1 does not.
        if (xMax - xMin > level.map.width || zMax - zMin > level.map.depth)
            faults.push_back({"/cameras/follow/offset", "the follow view at 540 x 960 covers " + Num(xMax - xMin) +
                                                            " x " + Num(zMax - zMin) + " of ground, more than the " +
                                                            Num(level.map.width) + " x " + Num(level.map.depth) +
                                                            " map"});
    }

    for (std::size_t i = 0; i < level.cameraSwitches.size(); ++i) {
        const LevelData::CameraSwitch& s = level.cameraSwitches[i];
        const ViewPose view =
            ViewFootprint::LookingAt(s.cameraPosition, s.cameraLookAt, fov, ViewFootprint::kPortraitAspect);
        // The index in the path is the switch's place in the level's list. One switch can give two
        // faults, for ground off the map and for its own place out of view.
        if (std::string off = OffMap(level, view); !off.empty())
            faults.push_back({"/cameras/switches/" + std::to_string(i) + "/camera", off});
        Vec2 p;
        // Tested without a margin, unlike the buildings: a point right on the edge, at 1, still
        // counts as seen.
        if (!ViewFootprint::OnPicture(view, s.position, p) || std::abs(p.x) > 1 || std::abs(p.y) > 1)
            faults.push_back({"/cameras/switches/" + std::to_string(i) + "/camera",
                              "the switch's own place is not in its view, so the character would vanish"});
    }
    return faults;
}

}  // namespace sf
