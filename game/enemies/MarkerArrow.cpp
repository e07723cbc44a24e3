/*
 * Draws a triangle pointing away from the bubble's centre, turned by the followed transform's z
 * angle.
 */
#include "game/enemies/MarkerArrow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiPainter.h"

namespace sf {

Vec2 MarkerArrow::Direction(float degrees) {
    // Down, turned counter-clockwise by the angle (screen y grows upwards).
    const float a = degrees * kDeg2Rad;
    // 0 degrees gives (0, -1), straight down; 90 gives (1, 0), to the right.
    return {std::sin(a), -std::cos(a)};
}

void MarkerArrow::Populate(UiPainter& painter, const UiPaintContext& context) {
    const Rect& r = context.rect;
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float radius = std::min(r.width, r.height) * 0.5f;
    const Vec2 dir = Direction(_turnedBy ? _turnedBy->localEulerAngles().z : 0.0f);
    const Vec2 side{-dir.y, dir.x};
    const Vec2 tip = centre + dir * (radius * kTipDistance);
    const Vec2 base = centre + dir * (radius * 0.9f);
    Color c = _color;
    c.a *= context.alpha;
    // For a radius of 100 the tip is 145 from the centre and the base 90, just inside the bubble's
    // edge.
    const Vec2 pts[3] = {tip, base + side * (radius * 0.42f), base - side * (radius * 0.42f)};
    painter.ConvexPolygon(pts, 3, c);
}

}  // namespace sf
