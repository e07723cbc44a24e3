/*
 * Turns a world point into a marker position held inside the screen. ToScreen projects the point,
 * Bounds derives pixel limits from the marker's size and canvas scale, KeepBelow can then lower
 * the top of the left columns, and Pin clamps to the result. EdgeAngle works on an already pinned
 * position, so it needs the same bounds that Pin was given. Nothing is stored between calls.
 */
#include "game/common/ScreenPin.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sf {

Vec3 ScreenPin::BehindCameraCorrection(Vec3 point, Vec3 cameraPosition, Vec3 cameraForward) {
    const Vec3 d = point - cameraPosition;
    // A point on the camera itself has no direction; the zero vector avoids a division by zero and
    // takes the correction branch below.
    const Vec3 n = d.Length() <= 0.00001f ? Vec3{} : d.Normalized();
    if (Vec3::Dot(cameraForward, n) > 0) return point;
    // Takes away the forward part of d and one hundredth more: a depth of -10 becomes -10 + 10.1 =
    // 0.1, while the sideways part stays as it was.
    return cameraPosition + d - cameraForward * (1.01f * Vec3::Dot(cameraForward, d));
}

Vec3 ScreenPin::ToScreen(const Camera& camera, Vec3 world) {
    return camera.WorldToScreenPoint(BehindCameraCorrection(world, camera.position(), camera.forward()));
}

float ScreenPin::ClampLowFirst(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

Vec3 ScreenPin::Pin(Vec3 screen, float yShift, const ScreenBounds& b) {
    const float x = ClampLowFirst(screen.x, b.xMin, b.xMax);
    // The top limit depends on the column, so it is looked up with the clamped x, where the marker
    // really ends up.
    return {x, ClampLowFirst(screen.y + yShift, b.yMin, b.TopAt(x)), screen.z};
}

float ScreenPin::EdgeAngle(Vec3 position, const ScreenBounds& b, float topTolerance) {
    // The sides are tested before the top, so a marker in a top corner points sideways.
    if (position.x <= b.xMin + kEdgeTolerance) return -90;
    if (position.x >= b.xMax) return 90;
    if (position.y >= b.TopAt(position.x) - topTolerance) return 180;
    return 0;
}

void ScreenPin::KeepBelow(ScreenBounds& b, const Rect& block, float width, float height, float gap) {
    // A marker's visible part reaches half its size round its point; right of the column it
    // clears the block sideways, in the column it stays under it.
    b.stepRight = block.x + block.width + width * 0.5f + gap;
    b.stepTop = block.y - height * 0.5f - gap;
}

ScreenBounds ScreenPin::Bounds(const Transform& marker, const RectTransform* visible, float rightShare) {
    const Vec2 size = visible ? visible->sizeDelta() : Vec2{};
    const float scale = CanvasScale(marker);
    const float width = size.x * scale, height = size.y * scale;
    ScreenBounds b;
    b.xMin = width * kNearMarginShare;
    b.xMax = static_cast<float>(Screen::width()) - width * rightShare;
    b.yMin = height * kNearMarginShare;
    b.yMax = Screen::safeArea().height - kTopMargin * scale;
    return b;
}

float ScreenPin::CanvasScale(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas->scaleFactor();
    return 1;
}

}  // namespace sf
