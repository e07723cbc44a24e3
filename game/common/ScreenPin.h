// Keeping a screen-space marker of a world point inside the screen: the projection (also of a
// point behind the camera), the pinning bounds, the clamp and the edge an indicator points at.
// Shared by the route marker and the cannons' bullet-count bubbles.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

class Camera;
class RectTransform;
class Transform;

/// Screen pixels a pinned marker may occupy. Left of `stepRight` the top comes down to
/// `stepTop`: the column under something drawn over the markers at the top left.
struct ScreenBounds {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    float stepRight = -1e30f, stepTop = 0;

    /// The top limit at the screen column `x`.
    float TopAt(float x) const { return x < stepRight && stepTop < yMax ? stepTop : yMax; }
};

class ScreenPin {
public:
    ScreenPin() = delete;

    /// Top margin that keeps markers below the game window's bars and the wave line, reference units.
    static constexpr float kTopMargin = 380.0f;
    /// Left and bottom margins, as a share of the marker's width and height.
    static constexpr float kNearMarginShare = 0.35f;
    /// Within this many pixels of the left bound counts as sitting on the left edge.
    static constexpr float kEdgeTolerance = 0.5f;

    /// A point behind the camera, mirrored to just in front of the camera plane so that its
    /// projection lands on the correct side of the screen instead of flipped.
    static Vec3 BehindCameraCorrection(Vec3 point, Vec3 cameraPosition, Vec3 cameraForward);
    /// Screen point (pixels, z = depth) of a world point, corrected when behind the camera.
    static Vec3 ToScreen(const Camera& camera, Vec3 world);
    /// A value below the minimum becomes the minimum, otherwise one above the maximum the maximum.
    static float ClampLowFirst(float value, float min, float max);
    /// x clamped, y + `yShift` clamped (to the top of x's column), z kept.
    static Vec3 Pin(Vec3 screen, float yShift, const ScreenBounds& bounds);
    /// Turn of an indicator about the screen normal for a marker at `position`: -90 on the
    /// left edge, 90 on the right, 180 at the top of its column (within `topTolerance`
    /// pixels), else 0. There is no bottom case.
    static float EdgeAngle(Vec3 position, const ScreenBounds& bounds, float topTolerance);
    /// Bounds for a marker whose visible rectangle is `visible` (reference units) under the
    /// canvas that holds `marker`: left and bottom 0.35 of its size in, right `rightShare` of
    /// its width in, top kTopMargin below the safe area's top. Every margin is scaled to
    /// pixels by the canvas, so the marker keeps its place on any screen.
    static ScreenBounds Bounds(const Transform& marker, const RectTransform* visible, float rightShare);
    /// Lowers the top of the columns under `block` (screen pixels, at the top left) so that a
    /// marker of `width` x `height` pixels pinned there stays clear of it by `gap`.
    static void KeepBelow(ScreenBounds& bounds, const Rect& block, float width, float height, float gap);
    /// Pixels per reference unit of the nearest canvas at or above `from`; 1 without one.
    static float CanvasScale(const Transform& from);
};

}  // namespace sf
