/*
 * Maps between a camera pose's picture and the world in both directions, using only its arguments.
 * Corners casts a ray through each screen corner down to y = 0, and OffMap compares those ground
 * points with a map rectangle. OnPicture goes the other way and projects a world point.
 */
#include "game/common/ViewFootprint.h"

#include <cmath>

namespace sf {

ViewPose ViewFootprint::LookingAt(Vec3 position, Vec3 lookAt, float fieldOfView, float aspect) {
    return {position, Quat::LookRotation(lookAt - position, Vec3::Up()), fieldOfView, aspect};
}

bool ViewFootprint::Corners(const ViewPose& view, std::array<Vec2, 4>& corners) {
    const float t = std::tan(view.fieldOfView * kDeg2Rad * 0.5f);
    const Vec2 ndc[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        const Vec3 dir = view.rotation * Vec3{ndc[i].x * t * view.aspect, ndc[i].y * t, 1.0f};
        // A ray that is level or rising never meets the floor below the camera.
        if (dir.y > -1e-4f || view.position.y <= 0) {
            // The entry still gets a defined value, the camera's own x and z, and the loop goes on
            // so that all four are filled.
            all = false;
            corners[i] = {view.position.x, view.position.z};
            continue;
        }
        // From height 20 with dir.y = -0.5, k is 40, so a dir.x of 0.25 lands 10 units to the
        // side.
        const float k = -view.position.y / dir.y;
        corners[i] = {view.position.x + dir.x * k, view.position.z + dir.z * k};
    }
    return all;
}

bool ViewFootprint::OnPicture(const ViewPose& view, Vec3 world, Vec2& picture) {
    const Vec3 d = world - view.position;
    const float depth = Vec3::Dot(d, view.rotation * Vec3::Forward());
    if (depth <= 1e-4f) return false;
    const float t = std::tan(view.fieldOfView * kDeg2Rad * 0.5f);
    // Divides by half the picture's extent at that depth: at depth 10 with t = 0.5 the half-height
    // is 5, so a point 2.5 above the axis gives y = 0.5.
    picture = {Vec3::Dot(d, view.rotation * Vec3::Right()) / (depth * t * view.aspect),
               Vec3::Dot(d, view.rotation * Vec3::Up()) / (depth * t)};
    return true;
}

int ViewFootprint::OffMap(const ViewPose& view, float halfWidth, float halfDepth, Vec2& corner) {
    std::array<Vec2, 4> corners;
    // Sky wins over any corner past the edge, and corner keeps the caller's value here, as it does
    // when all is map.
    if (!Corners(view, corners)) return kSky;
    for (int i = 0; i < 4; ++i) {
        // A hair of slack: a corner exactly on the edge shows no backdrop.
        if (std::abs(corners[i].x) > halfWidth + 0.05f || std::abs(corners[i].y) > halfDepth + 0.05f) {
            corner = corners[i];
            return i;
        }
    }
    return -1;
}

}  // namespace sf
