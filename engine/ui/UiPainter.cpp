/*
 * Turns shapes into triangles in a UiDrawList. Shapes are reduced to triangles that all go through
 * Emit, which clips them against the active regions and hands the result to EmitPolygon to append
 * vertices and indices. BeginCommand and EndCommand bracket a run of indices into one draw
 * command, so shapes have to be drawn between them to be covered by it. Soft edges are made from
 * geometry: a solid core with a thin border fading to zero alpha.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

// Clipping a convex polygon by one plane adds at most one vertex, so a triangle ends with at most
// 3 plus the number of planes; one more slot is spare.
constexpr int kMaxClipped = 3 + UiPainter::kMaxPlanesPerRegion + 1;

// Zero or positive means the point is on the kept side.
float Side(const ClipPlane& pl, Vec2 p) { return pl.a * p.x + pl.b * p.y + pl.c; }

Color LerpColor(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Keeps the colour and drops only the alpha; with straight alpha blending, fading towards black
// instead would leave a dark rim.
Color Transparent(Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

UiPainter::UiPainter(UiDrawList& out, const UiTexture* texture, Vec2 whiteUv)
    : _out(out), _texture(texture), _whiteUv(whiteUv) {}

void UiPainter::BeginCommand(bool worldSpace, const Mat4& model) {
    EndCommand();
    UiDrawCommand cmd;
    cmd.texture = _texture;
    cmd.firstIndex = static_cast<uint32_t>(_out.indices.size());
    cmd.worldSpace = worldSpace;
    cmd.model = model;
    _out.commands.push_back(cmd);
    // Kept as an index because a pointer would dangle once the vector grows.
    _command = static_cast<int>(_out.commands.size()) - 1;
}

void UiPainter::EndCommand() {
    if (_command < 0) return;
    UiDrawCommand& cmd = _out.commands[static_cast<size_t>(_command)];
    cmd.indexCount = static_cast<uint32_t>(_out.indices.size()) - cmd.firstIndex;
    // A command that drew nothing is removed. It is the last in the list, since BeginCommand
    // closes the open command before pushing another.
    if (cmd.indexCount == 0) _out.commands.pop_back();
    _command = -1;
}

// Copies the planes, so the caller's array may be temporary. A point is inside a region when it is
// on the kept side of all its planes, and the regions together form a union. Emit draws once per
// region, so regions that overlap would blend their common part twice. Regions past kMaxRegions
// and planes past kMaxPlanesPerRegion are ignored.
void UiPainter::AddClipRegion(const ClipPlane* planes, int count) {
    if (_regionCount >= kMaxRegions) return;
    Region& r = _regions[_regionCount++];
    r.count = std::min(count, kMaxPlanesPerRegion);
    for (int i = 0; i < r.count; ++i) r.planes[i] = planes[i];
}

int UiPainter::SegmentsFor(float radius) {
    // Aims at about 6 units of circumference per segment: radius 50 gives 314.2 / 6, rounded up to
    // 53. Radius 5 would give 6 and is raised to 12.
    int n = static_cast<int>(std::ceil(2.0f * kPi * std::fabs(radius) / 6.0f));
    return std::clamp(n, 12, 96);
}

// Writes a fan around the first vertex, which covers the polygon correctly only if it is convex.
// Clipping can leave fewer than three vertices, and those are dropped.
void UiPainter::EmitPolygon(const PV* poly, int n) {
    if (n < 3) return;
    auto base = static_cast<uint32_t>(_out.vertices.size());
    for (int i = 0; i < n; ++i) {
        UiVertex v;
        v.x = poly[i].p.x;
        v.y = poly[i].p.y;
        v.u = poly[i].uv.x;
        v.v = poly[i].uv.y;
        v.rgba = PackColor(poly[i].c);
        _out.vertices.push_back(v);
    }
    for (int i = 1; i + 1 < n; ++i) {
        _out.indices.push_back(base);
        _out.indices.push_back(base + static_cast<uint32_t>(i));
        _out.indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
}

void UiPainter::Emit(const PV& a, const PV& b, const PV& c) {
    if (_regionCount == 0) {
        PV tri[3] = {a, b, c};
        EmitPolygon(tri, 3);
        return;
    }
    for (int r = 0; r < _regionCount; ++r) {
        // Sutherland-Hodgman against each plane of the region.
        PV buf[2][kMaxClipped];
        int n = 3;
        buf[0][0] = a;
        buf[0][1] = b;
        buf[0][2] = c;
        // The two buffers swap roles after each plane: the output of one is the input of the next.
        int cur = 0;
        for (int k = 0; k < _regions[r].count && n >= 3; ++k) {
            const ClipPlane& pl = _regions[r].planes[k];
            const PV* in = buf[cur];
            PV* out = buf[1 - cur];
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const PV& p = in[i];
                const PV& q = in[(i + 1) % n];
                float sp = Side(pl, p.p), sq = Side(pl, q.p);
                if (sp >= 0 && m < kMaxClipped) out[m++] = p;
                if ((sp >= 0) != (sq >= 0) && m < kMaxClipped) {
                    // Exactly one of sp and sq is negative here, so the divisor cannot be zero.
                    // With sp = 3 and sq = -1, t is 0.75 and the new vertex lies three quarters of
                    // the way to q. Texture coordinates and colour are interpolated too, so glyphs
                    // and faded edges continue unchanged up to the cut.
                    float t = sp / (sp - sq);
                    out[m++] = {p.p + (q.p - p.p) * t, p.uv + (q.uv - p.uv) * t, LerpColor(p.c, q.c, t)};
                }
            }
            n = m;
            cur = 1 - cur;
        }
        EmitPolygon(buf[cur], n);
    }
}

void UiPainter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    Emit(White(a, ca), White(b, cb), White(c, cc));
}

// Drawn without a feather, so the edges stay exactly on the rectangle's bounds.
void UiPainter::FillRect(Rect r, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height}, p3{r.x, r.y + r.height};
    Triangle(p0, p1, p2, color, color, color);
    Triangle(p0, p2, p3, color, color, color);
}

// Points must run counter-clockwise (y up) around a convex outline: the edge normals below point
// outwards only in that order, and clockwise points would swap the solid core and the fade. Points
// beyond kMaxPolygonPoints are left out.
void UiPainter::ConvexPolygon(const Vec2* points, int count, Color color) {
    if (count < 3) return;
    count = std::min(count, kMaxPolygonPoints);
    // Shrink the feather for shapes only a few units across.
    Vec2 lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    // Half the shorter extent is the limit: a shape 20 by 1 gets a feather of at most 0.5.
    float f = std::min(feather, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    if (f <= 1e-4f) {
        for (int i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color, color, color);
        return;
    }
    // The solid part ends half a feather inside the outline, the fade half a feather outside,
    // so the covered area stays that of the outline.
    Vec2 inner[kMaxPolygonPoints], outer[kMaxPolygonPoints];
    for (int i = 0; i < count; ++i) {
        Vec2 prev = points[(i + count - 1) % count], p = points[i], next = points[(i + 1) % count];
        Vec2 e0 = (p - prev).Normalized(), e1 = (next - p).Normalized();
        Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
        float d = 1.0f + Vec2::Dot(n0, n1);
        // Moving a corner along the miter shifts both adjoining edges by the same distance: at a
        // right angle with normals (0, -1) and (1, 0), d is 1 and the miter is (1, -1). At very
        // sharp corners d nears zero and the division would throw the point far out, so the length
        // is fixed at 2.
        Vec2 miter = d > 0.25f ? (n0 + n1) / d : (n0 + n1).Normalized() * 2.0f;
        inner[i] = p - miter * (0.5f * f);
        outer[i] = p + miter * (0.5f * f);
    }
    Color clear = Transparent(color);
    for (int i = 1; i + 1 < count; ++i) Triangle(inner[0], inner[i], inner[i + 1], color, color, color);
    // One quad per edge joins the core to the outer ring, with alpha falling from the colour's own
    // to zero.
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        Triangle(inner[i], outer[i], outer[j], color, clear, clear);
        Triangle(inner[i], outer[j], inner[j], color, clear, color);
    }
}

void UiPainter::Ellipse(Vec2 centre, Vec2 radii, Color color) {
    if (radii.x <= 0 || radii.y <= 0) return;
    // The longer radius sets the segment count, so the flatter direction gets at least as many as
    // it needs.
    int n = std::min(SegmentsFor(std::max(radii.x, radii.y)), kMaxPolygonPoints);
    Vec2 pts[kMaxPolygonPoints];
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        // Increasing angles give the counter-clockwise order ConvexPolygon expects.
        pts[i] = {centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)};
    }
    ConvexPolygon(pts, n, color);
}

// Draws a band between angles a0 and a1, in radians counter-clockwise from +x. The thickness is
// measured inwards from radii, and a1 must be greater than a0 or nothing is drawn.
void UiPainter::Arc(Vec2 centre, Vec2 radii, float thickness, float a0, float a1, Color color) {
    if (radii.x <= 0 || radii.y <= 0 || thickness <= 0 || a1 <= a0) return;
    thickness = std::min(thickness, std::min(radii.x, radii.y));
    float turn = (a1 - a0) / (2.0f * kPi);
    // A partial arc takes its share of the full circle's segments: a quarter turn at radius 50
    // uses 53 x 0.25, rounded up to 14.
    int n =
        std::max(2, static_cast<int>(std::ceil(static_cast<float>(SegmentsFor(std::max(radii.x, radii.y))) * turn)));
    float f = std::min(feather, 0.5f * thickness);
    Color clear = Transparent(color);
    // Radii of the four edges: fade out, solid outer, solid inner, fade in.
    float h = 0.5f * f;
    auto at = [&](float a, float inset) {
        return Vec2{centre.x + (radii.x - inset) * std::cos(a), centre.y + (radii.y - inset) * std::sin(a)};
    };
    for (int i = 0; i < n; ++i) {
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
        // Insets run inwards from the outer edge. With thickness 12 and f = 1 the solid band lies
        // between 0.5 and 11.5, and the fades reach out to -0.5 and in to 12.5.
        Vec2 so0 = at(t0, h), so1 = at(t1, h), si0 = at(t0, thickness - h), si1 = at(t1, thickness - h);
        Triangle(si0, so0, so1, color, color, color);
        Triangle(si0, so1, si1, color, color, color);
        if (f > 1e-4f) {
            Vec2 fo0 = at(t0, -h), fo1 = at(t1, -h), fi0 = at(t0, thickness + h), fi1 = at(t1, thickness + h);
            Triangle(so0, fo0, fo1, color, clear, clear);
            Triangle(so0, fo1, so1, color, clear, color);
            Triangle(fi0, si0, si1, clear, color, color);
            Triangle(fi0, si1, fi1, clear, color, clear);
        }
    }
}

void UiPainter::RoundedRect(Rect r, float radius, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    // Past half the shorter side the corners would overlap: the shape becomes a pill or circle.
    radius = std::min(radius, 0.5f * std::min(r.width, r.height));
    // A corner this small would not show, and a zero or negative radius also ends here as a plain
    // rectangle.
    if (radius <= 0.5f) {
        FillRect(r, color);
        return;
    }
    constexpr int kMaxPerCorner = 24;
    // Radius 24 gives 26 segments for the circle and so 6 per corner. The upper limit also keeps
    // the index within quarter.
    int per = std::clamp(SegmentsFor(radius) / 4, 2, kMaxPerCorner);
    // Corner centres sit the half-lengths of the straight sides away from the middle. Those
    // are never negative, so when a side vanishes its two corners meet exactly instead of
    // rounding past each other.
    float hx = std::max(0.0f, 0.5f * r.width - radius), hy = std::max(0.0f, 0.5f * r.height - radius);
    Vec2 mid{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    Vec2 centres[4] = {
        {mid.x + hx, mid.y - hy}, {mid.x + hx, mid.y + hy}, {mid.x - hx, mid.y + hy}, {mid.x - hx, mid.y - hy}};
    // One quarter turn of directions, exact at both ends so the sides stay axis-aligned;
    // the other corners swap and negate it, which is exact too.
    Vec2 quarter[kMaxPerCorner + 1];
    for (int i = 0; i <= per; ++i) {
        float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(per);
        quarter[i] = {std::cos(a), std::sin(a)};
    }
    quarter[0] = {1, 0};
    quarter[per] = {0, 1};
    // Four corners of up to 25 points need room for 100, so kMaxPolygonPoints must not go below
    // that.
    Vec2 pts[kMaxPolygonPoints];
    int n = 0;
    // A side shorter than this (or none) is dropped: a repeated point has no edge direction,
    // and the feather's inset points on either side of it would cross.
    constexpr float kMinSide = 1e-3f;
    auto add = [&](Vec2 p) {
        if (n > 0 && (p - pts[n - 1]).SqrLength() < kMinSide * kMinSide) return;
        pts[n++] = p;
    };
    // Corners go lower right, upper right, upper left, lower left, each turning counter-clockwise,
    // so the joined outline has the order ConvexPolygon needs. Corner 1 uses the quarter turn as
    // it is.
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= per; ++i) {
            Vec2 d = quarter[i];
            // Corner c spans the quarter starting at (c - 1) quarter turns from +x.
            switch (c) {
                case 0: d = {d.y, -d.x}; break;
                case 2: d = {-d.y, d.x}; break;
                case 3: d = {-d.x, -d.y}; break;
                default: break;
            }
            add(centres[c] + d * radius);
        }
    }
    // add compares only neighbours, so the closing pair is checked here: for a full circle the
    // last point of corner 3 falls on the first point of corner 0.
    if (n > 1 && (pts[n - 1] - pts[0]).SqrLength() < kMinSide * kMinSide) --n;
    ConvexPolygon(pts, n, color);
}

void UiPainter::Line(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 d = (b - a).Normalized();
    // Coinciding end points give no direction to build the width from, so nothing is drawn.
    if (d.SqrLength() == 0 || width <= 0) return;
    Vec2 n = Vec2{-d.y, d.x} * (0.5f * width);
    // The ends are flat and stop at a and b; this order is counter-clockwise for any direction of
    // the line.
    Vec2 pts[4] = {a - n, b - n, b + n, a + n};
    ConvexPolygon(pts, 4, color);
}

void UiPainter::TexturedQuad(Rect r, float u0, float v0, float u1, float v1, Color color) {
    // v0 belongs to the top edge: texture rows run downwards, the screen upwards.
    PV p0{{r.x, r.y}, {u0, v1}, color}, p1{{r.x + r.width, r.y}, {u1, v1}, color};
    PV p2{{r.x + r.width, r.y + r.height}, {u1, v0}, color}, p3{{r.x, r.y + r.height}, {u0, v0}, color};
    // Goes straight to Emit because Triangle would replace the texture coordinates with those of
    // the white texel.
    Emit(p0, p1, p2);
    Emit(p0, p2, p3);
}

}  // namespace sf
