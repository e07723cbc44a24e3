/*
 * Turns discs, rings and ribbons into triangles for the draw list lent between Begin and End. A
 * shape first asks Ready(), then works out its points in local space, moves them through _current
 * as it adds them, and joins them by the indices AddVertex returned. All state is static, so there
 * is one matrix stack and one recording at a time.
 */
#include "engine/render/Draw.h"

#include "engine/core/Log.h"
#include "engine/render/ImmediateDrawList.h"
#include "engine/ui/UiDrawList.h"

namespace sf {

namespace {

// Two unit vectors spanning the plane perpendicular to n.
void Basis(Vec3 n, Vec3& u, Vec3& v) {
    n = n.Normalized();
    if (n.SqrLength() == 0) n = Vec3::Up();
    // The helper must not be nearly parallel to n, or the cross product would shrink towards zero.
    // For n = (0, 1, 0) the helper is Right, giving u = (0, 0, 1) and v = (1, 0, 0).
    Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    u = Vec3::Cross(helper, n).Normalized();
    v = Vec3::Cross(n, u);
}

}  // namespace

// Resets the stack too, since PushMatrix does not ask Ready() and may have run outside a
// recording.
void Draw::Begin(ImmediateDrawList* list) {
    _list = list;
    _depth = 0;
    _current = Mat4::Identity();
}

void Draw::End() {
    if (_depth != 0) {
        Log::Error("Draw: a listener left matrices pushed; the stack was reset");
        _depth = 0;
    }
    _list = nullptr;
    _current = Mat4::Identity();
}

bool Draw::Ready() {
    if (_list) return true;
    if (!_warned) {
        Log::Error("Draw: shapes are drawn only inside a \"camera begins rendering\" listener; ignored");
        _warned = true;
    }
    return false;
}

const Mat4& Draw::matrix() { return _current; }

void Draw::PushMatrix(const Mat4& m) {
    if (_depth >= kMaxMatrixDepth) {
        Log::Error("Draw: matrix stack is full; PushMatrix ignored");
        return;
    }
    // The parent is saved before multiplying, so PopMatrix restores it exactly and needs no
    // inverse.
    _stack[_depth++] = _current;
    _current = _current * m;
}

void Draw::PopMatrix() {
    if (_depth == 0) {
        Log::Error("Draw: PopMatrix without PushMatrix; ignored");
        return;
    }
    _current = _stack[--_depth];
}

void Draw::Disc(Vec3 center, Vec3 normal, float radius, Color color, CompareFunction depthTest, BlendMode blend) {
    if (!Ready() || radius <= 0) return;
    Vec3 u, v;
    Basis(normal, u, v);
    uint32_t rgba = PackColor(color);
    _list->Begin(depthTest, blend);
    uint32_t c = _list->AddVertex(_current.MultiplyPoint(center), rgba);
    uint32_t first = 0, prev = 0;
    // The extra last pass adds no vertex: it closes the fan with the first rim vertex. With 64
    // segments that makes 65 vertices, centre included, and 64 triangles.
    for (int i = 0; i <= kCircleSegments; ++i) {
        if (i == kCircleSegments) {
            _list->AddTriangle(c, prev, first);
            break;
        }
        float a = 2 * kPi * static_cast<float>(i) / kCircleSegments;
        Vec3 p = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        uint32_t idx = _list->AddVertex(_current.MultiplyPoint(p), rgba);
        if (i == 0)
            first = idx;
        else
            _list->AddTriangle(c, prev, idx);
        prev = idx;
    }
}

void Draw::Ring(Vec3 center, Vec3 normal, float radius, float thickness, Color color, CompareFunction depthTest,
                BlendMode blend) {
    if (!Ready() || thickness <= 0) return;
    Vec3 u, v;
    Basis(normal, u, v);
    // A band too thick for its radius is clamped at the centre: radius 0.2 with thickness 1 runs
    // from 0 to 0.7 instead of starting at -0.3.
    float r0 = std::max(radius - thickness * 0.5f, 0.0f), r1 = radius + thickness * 0.5f;
    uint32_t rgba = PackColor(color);
    _list->Begin(depthTest, blend);
    uint32_t first = 0, prevIn = 0, prevOut = 0;
    for (int i = 0; i <= kCircleSegments; ++i) {
        uint32_t in, out;
        if (i == kCircleSegments) {
            in = first;
            // Vertices go in as inner then outer, so the outer partner of first is the next index.
            out = first + 1;
        } else {
            float a = 2 * kPi * static_cast<float>(i) / kCircleSegments;
            Vec3 d = u * std::cos(a) + v * std::sin(a);
            in = _list->AddVertex(_current.MultiplyPoint(center + d * r0), rgba);
            out = _list->AddVertex(_current.MultiplyPoint(center + d * r1), rgba);
            if (i == 0) first = in;
        }
        if (i > 0) {
            _list->AddTriangle(prevIn, prevOut, out);
            _list->AddTriangle(prevIn, out, in);
        }
        prevIn = in;
        prevOut = out;
    }
}

void Draw::Polyline(std::span<const Vec3> points, float width, Color color, bool closed, CompareFunction depthTest,
                    BlendMode blend, Vec3 normal) {
    if (!Ready() || width <= 0) return;
    const size_t n = points.size();
    if (n < 2) return;
    if (closed && n < 3) closed = false;
    normal = normal.Normalized();
    if (normal.SqrLength() == 0) normal = Vec3::Up();
    const float half = width * 0.5f;
    uint32_t rgba = PackColor(color);
    _list->Begin(depthTest, blend);

    auto direction = [&](size_t from, size_t to) { return (points[to] - points[from]).Normalized(); };
    auto side = [&](Vec3 dir) { return Vec3::Cross(normal, dir).Normalized(); };
    uint32_t firstL = 0, prevL = 0, prevR = 0;
    // A closed line takes one more pass to join the last point to the first: four points give k =
    // 0 to 4, and k = 4 reuses the first pair.
    const size_t count = closed ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = k % n;
        uint32_t l, r;
        if (closed && k == n) {
            l = firstL;
            r = firstL + 1;
        } else {
            bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
            // Adding n before subtracting keeps the unsigned index from wrapping below zero: i = 0
            // with n = 4 gives 3.
            Vec3 dPrev = hasPrev ? direction((i + n - 1) % n, i) : Vec3{};
            Vec3 dNext = hasNext ? direction(i, (i + 1) % n) : Vec3{};
            Vec3 offset;
            if (hasPrev && hasNext) {
                Vec3 sPrev = side(dPrev), sNext = side(dNext);
                Vec3 miter = (sPrev + sNext).Normalized();
                // Dividing by this cosine keeps the ribbon's width through the bend: a right-angle
                // turn gives about 0.707, so the corner sits 1.414 half-widths out.
                float cosHalf = Vec3::Dot(miter, sNext);
                // Very sharp turns would spike far out: cap the mitre at twice the width.
                float len = cosHalf > 0.25f ? half / cosHalf : half * 4;
                // A full reversal makes the two sides cancel, leaving no mitre direction, so the
                // next segment's side is used.
                offset = miter.SqrLength() > 0 ? miter * len : sNext * half;
            } else {
                offset = side(hasNext ? dNext : dPrev) * half;
            }
            l = _list->AddVertex(_current.MultiplyPoint(points[i] + offset), rgba);
            r = _list->AddVertex(_current.MultiplyPoint(points[i] - offset), rgba);
            if (k == 0) firstL = l;
        }
        if (k > 0) {
            _list->AddTriangle(prevL, prevR, r);
            _list->AddTriangle(prevL, r, l);
        }
        prevL = l;
        prevR = r;
    }
}

}  // namespace sf
