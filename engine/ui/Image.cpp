/*
 * Draws a coloured shape into the graphic's rectangle, optionally cut down to a partial fill.
 * Populate rejects whatever would be invisible, sets the clip for the fill, draws the whole shape
 * and clears the clip again. The fill is thus independent of the shape, and a custom drawer is
 * clipped like the built-in ones.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace sf {

namespace {

// Angles run counter-clockwise from the right, with y up.
float OriginAngle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 0.5f * kPi;
        case FillOrigin::Left: return kPi;
        case FillOrigin::Bottom: return 1.5f * kPi;
    }
    return 0;
}

}  // namespace

void Image::SetFillClip(UiPainter& painter, Rect r) const {
    float f = _fillAmount;
    if (fillMethod == FillMethod::None || f >= 1) return;
    ClipPlane pl;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // A plane keeps the points where a*x + b*y + c >= 0. For x = 100, width 200 and a fill
            // of 0.25, filling from the left keeps x <= 150 and from the right x >= 250.
            if (fillOrigin == FillOrigin::Right)
                pl = {1, 0, -(r.x + r.width * (1 - f))};
            else
                pl = {-1, 0, r.x + r.width * f};
            painter.AddClipRegion(&pl, 1);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top)
                pl = {0, 1, -(r.y + r.height * (1 - f))};
            else
                pl = {0, -1, r.y + r.height * f};
            painter.AddClipRegion(&pl, 1);
            return;
        case FillMethod::Radial360: {
            // The sweep is split into wedges of at most a quarter turn, each the intersection of
            // two half-planes through the centre. Angles are measured in the rectangle's own
            // proportions, so a quarter of the sweep is a quarter of any rectangle.
            Vec2 c{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
            float sweep = f * 2.0f * kPi, start = OriginAngle(fillOrigin);
            for (int k = 0; k < 4; ++k) {
                float s0 = 0.5f * kPi * static_cast<float>(k),
                      s1 = std::min(sweep, 0.5f * kPi * static_cast<float>(k + 1));
                // Stops once the sweep is used up. A fill of 0.6 is 216 degrees: wedges 0 to 90,
                // 90 to 180 and 180 to 216, and no fourth.
                if (s1 <= s0) break;
                // Clockwise runs towards smaller angles, so the ends swap to keep lo below hi.
                // From the top, a clockwise quarter covers 0 to 90 degrees, the upper right.
                float lo = fillClockwise ? start - s1 : start + s0;
                float hi = fillClockwise ? start - s0 : start + s1;
                Vec2 dlo{std::cos(lo) * r.width, std::sin(lo) * r.height};
                Vec2 dhi{std::cos(hi) * r.width, std::sin(hi) * r.height};
                ClipPlane planes[2];
                // Counter-clockwise of dlo: cross(dlo, p - c) >= 0.
                planes[0] = {-dlo.y, dlo.x, 0};
                planes[0].c = -(planes[0].a * c.x + planes[0].b * c.y);
                // Clockwise of dhi: cross(p - c, dhi) >= 0.
                planes[1] = {dhi.y, -dhi.x, 0};
                planes[1].c = -(planes[1].a * c.x + planes[1].b * c.y);
                // Each wedge is a region of its own; together they make up the sweep.
                painter.AddClipRegion(planes, 2);
            }
            return;
        }
        case FillMethod::None: return;
    }
}

void Image::Populate(UiPainter& painter, const UiPaintContext& ctx) {
    Rect r = ctx.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Color c = _color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    // Needed before the clip is set: with a fill of 0 the radial loop adds no region, so nothing
    // would hold the shape back.
    if (fillMethod != FillMethod::None && _fillAmount <= 0) return;
    SetFillClip(painter, r);
    // The smaller scale keeps corners and ring thickness even when the axes differ: at (2, 1.5) a
    // radius of 10 becomes 15.
    float unit = std::min(std::fabs(ctx.scale.x), std::fabs(ctx.scale.y));
    Vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    switch (shape) {
        case ImageShape::Rect: painter.FillRect(r, c); break;
        case ImageShape::RoundedRect: painter.RoundedRect(r, cornerRadius * unit, c); break;
        case ImageShape::Circle: painter.Ellipse(centre, {0.5f * r.width, 0.5f * r.height}, c); break;
        case ImageShape::Ring:
            painter.Arc(centre, {0.5f * r.width, 0.5f * r.height}, ringThickness * unit, 0, 2.0f * kPi, c);
            break;
        case ImageShape::Custom:
            if (drawer) drawer(painter, r, c);
            break;
    }
    // The painter outlives this call, so a clip left behind would cut whatever is drawn next.
    painter.ClearClip();
}

}  // namespace sf
