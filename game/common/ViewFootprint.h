// Where a camera's picture meets the ground (y = 0): the rays through the screen's corners cut
// with the floor's plane, and where a world point lands on that picture. The content check
// uses it to keep the level's views on the map; the follow view uses it to stay there.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace sf {

/// A camera as a pose: where it stands, how it is turned, how wide it sees.
struct ViewPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 40;          ///< vertical, degrees
    float aspect = 540.0f / 960.0f;  ///< width over height
};

class ViewFootprint {
public:
    ViewFootprint() = delete;

    /// The phone's portrait picture the levels are framed for.
    static constexpr float kPortraitAspect = 540.0f / 960.0f;

    /// A pose looking from `position` at `lookAt` (world up kept up).
    static ViewPose LookingAt(Vec3 position, Vec3 lookAt, float fieldOfView, float aspect);
    /// Ground points (x, z in a Vec2) under the corners: bottom left, bottom right, top right, top
    /// left. False when a corner's ray never comes down to the ground (the sky shows there).
    static bool Corners(const ViewPose& view, std::array<Vec2, 4>& corners);
    /// The point on the picture, each axis -1..1 when on screen (y up); false when behind the camera.
    static bool OnPicture(const ViewPose& view, Vec3 world, Vec2& picture);

    /// Whether the picture shows ground past a map of `halfWidth` x `halfDepth` about the origin
    /// (or sky): the first corner beyond it (0..3, as Corners), 4 for sky, -1 when it all is map.
    /// `corner` gets where that corner meets the ground.
    static int OffMap(const ViewPose& view, float halfWidth, float halfDepth, Vec2& corner);
    static constexpr int kSky = 4;
};

}  // namespace sf
