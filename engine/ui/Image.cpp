#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace sf {

namespace {

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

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
        if (fillOrigin == FillOrigin::Right) pl = {1, 0, -(r.x + r.width * (1 - f))};
        else pl = {-1, 0, r.x + r.width * f};
        painter.AddClipRegion(&pl, 1);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == FillOrigin::Top) pl = {0, 1, -(r.y + r.height * (1 - f))};
        else pl = {0, -1, r.y + r.height * f};
        painter.AddClipRegion(&pl, 1);
        return;
    case FillMethod::Radial360: {
        // The sweep is split into wedges of at most a quarter turn, each the intersection of
        // two half-planes through the centre. Angles are measured in the rectangle's own
        // proportions, so a quarter of the sweep is a quarter of any rectangle.
        Vec2 c{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
        float sweep = f * 2.0f * kPi, start = OriginAngle(fillOrigin);
        for (int k = 0; k < 4; ++k) {
            float s0 = 0.5f * kPi * static_cast<float>(k), s1 = std::min(sweep, 0.5f * kPi * static_cast<float>(k + 1));
            if (s1 <= s0) break;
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
    if (fillMethod != FillMethod::None && _fillAmount <= 0) return;
    SetFillClip(painter, r);
    float unit = std::min(std::fabs(ctx.scale.x), std::fabs(ctx.scale.y));
    Vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    switch (shape) {
    case ImageShape::Rect: painter.FillRect(r, c); break;
    case ImageShape::RoundedRect: painter.RoundedRect(r, cornerRadius * unit, c); break;
    case ImageShape::Circle: painter.Ellipse(centre, {0.5f * r.width, 0.5f * r.height}, c); break;
    case ImageShape::Ring:
        painter.Arc(centre, {0.5f * r.width, 0.5f * r.height}, ringThickness * unit, 0, 2.0f * kPi, c);
        break;
    default: DrawIcon(painter, r, c); break;
    }
    painter.ClearClip();
}

void Image::DrawIcon(UiPainter& p, Rect r, Color c) const {
    // Icons are drawn in a unit square (y up) fitted into the rectangle.
    float s = std::min(r.width, r.height);
    Vec2 o{r.x + 0.5f * (r.width - s), r.y + 0.5f * (r.height - s)};
    auto P = [&](float x, float y) { return Vec2{o.x + x * s, o.y + y * s}; };
    auto poly = [&](std::initializer_list<Vec2> unitPoints, Color col) {
        Vec2 pts[16];
        int n = 0;
        for (Vec2 q : unitPoints) pts[n++] = P(q.x, q.y);
        p.ConvexPolygon(pts, n, col);
    };
    auto disc = [&](float x, float y, float rad, Color col) { p.Ellipse(P(x, y), {rad * s, rad * s}, col); };
    auto ring = [&](float x, float y, float rad, float t, Color col, float a0 = 0, float a1 = 2 * kPi) {
        p.Arc(P(x, y), {rad * s, rad * s}, t * s, a0, a1, col);
    };
    auto line = [&](float x0, float y0, float x1, float y1, float w, Color col) { p.Line(P(x0, y0), P(x1, y1), w * s, col); };

    switch (shape) {
    case ImageShape::Coin:
        ring(0.5f, 0.5f, 0.48f, 0.1f, Shade(c, 0.8f));
        disc(0.5f, 0.5f, 0.38f, c);
        line(0.5f, 0.3f, 0.5f, 0.7f, 0.1f, Shade(c, 0.8f));
        break;
    case ImageShape::Bullet: {
        Vec2 tip[9];
        for (int i = 0; i <= 8; ++i) {
            float a = kPi * static_cast<float>(i) / 8.0f;
            tip[i] = P(0.5f + 0.16f * std::cos(a), 0.62f + 0.3f * std::sin(a));
        }
        p.ConvexPolygon(tip, 9, c);
        poly({{0.34f, 0.2f}, {0.66f, 0.2f}, {0.66f, 0.62f}, {0.34f, 0.62f}}, c);
        poly({{0.31f, 0.06f}, {0.69f, 0.06f}, {0.69f, 0.2f}, {0.31f, 0.2f}}, Shade(c, 0.75f));
        break;
    }
    case ImageShape::Cannon:
        line(0.36f, 0.42f, 0.88f, 0.72f, 0.24f, c);
        poly({{0.08f, 0.06f}, {0.72f, 0.06f}, {0.62f, 0.2f}, {0.18f, 0.2f}}, Shade(c, 0.7f));
        disc(0.38f, 0.34f, 0.2f, Shade(c, 0.8f));
        disc(0.38f, 0.34f, 0.07f, c);
        break;
    case ImageShape::Arrow:
        poly({{0.5f, 0.94f}, {0.12f, 0.54f}, {0.88f, 0.54f}}, c);
        poly({{0.36f, 0.06f}, {0.64f, 0.06f}, {0.64f, 0.55f}, {0.36f, 0.55f}}, c);
        break;
    case ImageShape::Gear:
        for (int i = 0; i < 8; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
            Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            Vec2 in = Vec2{0.5f, 0.5f} + d * 0.36f, out = Vec2{0.5f, 0.5f} + d * 0.48f;
            float hw = 0.07f;
            poly({in - n * hw, out - n * hw, out + n * hw, in + n * hw}, c);
        }
        ring(0.5f, 0.5f, 0.37f, 0.2f, c);
        break;
    case ImageShape::Vibration:
        p.RoundedRect({P(0.33f, 0.12f).x, P(0.33f, 0.12f).y, 0.34f * s, 0.76f * s}, 0.06f * s, c);
        poly({{0.38f, 0.24f}, {0.62f, 0.24f}, {0.62f, 0.78f}, {0.38f, 0.78f}}, Shade(c, 0.55f));
        line(0.22f, 0.36f, 0.22f, 0.64f, 0.06f, c);
        line(0.1f, 0.42f, 0.1f, 0.58f, 0.06f, c);
        line(0.78f, 0.36f, 0.78f, 0.64f, 0.06f, c);
        line(0.9f, 0.42f, 0.9f, 0.58f, 0.06f, c);
        break;
    case ImageShape::Check:
        line(0.14f, 0.52f, 0.4f, 0.24f, 0.14f, c);
        line(0.4f, 0.24f, 0.88f, 0.76f, 0.14f, c);
        disc(0.4f, 0.24f, 0.07f, c);
        break;
    case ImageShape::Cross:
        line(0.18f, 0.18f, 0.82f, 0.82f, 0.16f, c);
        line(0.18f, 0.82f, 0.82f, 0.18f, 0.16f, c);
        break;
    case ImageShape::Plus:
        poly({{0.42f, 0.12f}, {0.58f, 0.12f}, {0.58f, 0.88f}, {0.42f, 0.88f}}, c);
        poly({{0.12f, 0.42f}, {0.42f, 0.42f}, {0.42f, 0.58f}, {0.12f, 0.58f}}, c);
        poly({{0.58f, 0.42f}, {0.88f, 0.42f}, {0.88f, 0.58f}, {0.58f, 0.58f}}, c);
        break;
    case ImageShape::Restart: {
        // Three quarters of a circle with an arrowhead at its open end.
        ring(0.5f, 0.5f, 0.38f, 0.12f, c, 0.5f * kPi, 2.0f * kPi);
        Vec2 end = P(0.5f + 0.32f, 0.5f);
        p.ConvexPolygon(std::array<Vec2, 3>{Vec2{end.x - 0.16f * s, end.y}, Vec2{end.x + 0.16f * s, end.y},
                                            Vec2{end.x, end.y + 0.2f * s}}.data(),
                        3, c);
        break;
    }
    case ImageShape::Heart:
        disc(0.32f, 0.62f, 0.2f, c);
        disc(0.68f, 0.62f, 0.2f, c);
        poly({{0.5f, 0.1f}, {0.88f, 0.52f}, {0.5f, 0.62f}, {0.12f, 0.52f}}, c);
        break;
    default: p.FillRect(r, c); break;
    }
}

}  // namespace sf
