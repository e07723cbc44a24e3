/*
 * Turns shape parameters into meshes along one path: a builder adjusts its arguments where needed,
 * then hands Cached a key and a lambda that runs only when that key is new. The lambdas compute
 * corner points and mostly pass them with a rough outward direction to QuadOut or TriOut, which
 * choose the winding before MeshBuilder adds the faces. Sphere and Capsule share Revolve, while
 * flat round ends come from CapFan. The cache holds strong pointers and nothing here removes
 * entries, so editing a returned mesh changes what later callers receive.
 */
#include "engine/render/Meshes.h"

#include <array>
#include <functional>
#include <map>

#include "engine/render/MeshBuilder.h"

namespace sf {

namespace {

// The kind is the first key element, which keeps a cylinder and a cone of equal radius, height and
// segments apart.
enum class Kind : int { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Disc, Plane, Torus };
using Key = std::array<float, 12>;

std::map<Key, std::shared_ptr<Mesh>>& Cache() {
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    return cache;
}

// The key must hold every value that `build` uses to shape the mesh; one left out would make two
// different shapes share the first one built. Unused places are filled with 0 by the callers.
std::shared_ptr<Mesh> Cached(Kind kind, std::array<float, 7> params, Color c,
                             const std::function<void(MeshBuilder&)>& build) {
    Key key{static_cast<float>(kind),
            params[0],
            params[1],
            params[2],
            params[3],
            params[4],
            params[5],
            params[6],
            c.r,
            c.g,
            c.b,
            c.a};
    auto& cache = Cache();
    // Floats are compared exactly, so sizes that differ only by rounding get separate meshes.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MeshBuilder b;
    b.SetColor(c);
    build(b);
    auto mesh = b.Build();
    cache.emplace(key, mesh);
    return mesh;
}

// Quads and triangles whose outward side is known from a hint direction: the builders below
// think in shapes, not in winding.
void QuadOut(MeshBuilder& b, Vec3 a, Vec3 p, Vec3 c, Vec3 d, Vec3 out, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
             Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
    // The cross product of the first three corners gives the normal the given order would produce.
    // If those corners are nearly in line, the other half of the quad decides instead. The limit
    // is on the squared length, so it means a cross product shorter than 1e-7.
    Vec3 n = Vec3::Cross(p - a, c - a);
    if (n.SqrLength() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    // Turning the quad keeps `a` first and swaps `p` with `d`. Their texture coordinates swap too,
    // so each corner keeps its own.
    if (Vec3::Dot(n, out) >= 0)
        b.Quad(a, p, c, d, ua, ub, uc, ud);
    else
        b.Quad(a, d, c, p, ua, ud, uc, ub);
}
// The same winding test for one triangle, turned by swapping `p` and `c` together with their
// texture coordinates.
void TriOut(MeshBuilder& b, Vec3 a, Vec3 p, Vec3 c, Vec3 out, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {0, 1}) {
    if (Vec3::Dot(Vec3::Cross(p - a, c - a), out) >= 0)
        b.Triangle(a, p, c, ua, ub, uc);
    else
        b.Triangle(a, c, p, ua, uc, ub);
}

// Angle 0 lies on +z and a quarter turn on +x: Ring(2, kPi / 2, 1) is about (2, 1, 0).
Vec3 Ring(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// A latitude-longitude surface of revolution: profile[i] = (radius, y) from the bottom pole
// to the top pole (radius 0 at the poles), swept around y.
void Revolve(MeshBuilder& b, const std::vector<Vec2>& profile, int segments) {
    // A profile of k points gives k - 1 bands of `segments` facets. A sphere with 8 rings and 12
    // segments has 24 pole triangles and 72 quads, 168 triangles in all.
    const float step = 2 * kPi / static_cast<float>(segments);
    const float n = static_cast<float>(profile.size() - 1);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 lo = profile[i], hi = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            // The last facet ends at a full turn instead of going back to angle 0. Its corners
            // have their own vertices with u = 1, so the texture does not run backwards across the
            // seam.
            float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            Vec3 p00 = Ring(lo.x, a0, lo.y), p01 = Ring(lo.x, a1, lo.y);
            Vec3 p10 = Ring(hi.x, a0, hi.y), p11 = Ring(hi.x, a1, hi.y);
            Vec3 mid = (p00 + p01 + p10 + p11) * 0.25f;
            // Every band of a convex profile faces away from the axis.
            Vec3 out{mid.x, 0, mid.z};
            // Near the poles the outward hint is mostly vertical.
            if (lo.x < 1e-6f) out = out + Vec3{0, -1, 0};
            if (hi.x < 1e-6f) out = out + Vec3{0, 1, 0};
            float u0 = static_cast<float>(s) / static_cast<float>(segments),
                  u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            float v0 = static_cast<float>(i) / n, v1 = static_cast<float>(i + 1) / n;
            // At a pole the band's two corners on that side coincide, so one triangle replaces the
            // quad.
            if (lo.x < 1e-6f)
                TriOut(b, p00, p11, p10, out, {u0, v0}, {u1, v1}, {u0, v1});
            else if (hi.x < 1e-6f)
                TriOut(b, p00, p01, p10, out, {u0, v0}, {u1, v0}, {u0, v1});
            else
                QuadOut(b, p00, p01, p11, p10, out, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
}

// A fan around the centre; `up` picks the hint and so the side the cap faces.
void CapFan(MeshBuilder& b, float radius, float y, int segments, bool up) {
    const float step = 2 * kPi / static_cast<float>(segments);
    Vec3 c{0, y, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
        Vec3 p0 = Ring(radius, a0, y), p1 = Ring(radius, a1, y);
        // Maps the cap's square surround to 0..1: the centre gets (0.5, 0.5) and the point at x =
        // radius gets (1, 0.5).
        auto uv = [&](Vec3 p) { return Vec2{p.x / (2 * radius) + 0.5f, p.z / (2 * radius) + 0.5f}; };
        TriOut(b, c, p0, p1, {0, up ? 1.0f : -1.0f, 0}, uv(c), uv(p0), uv(p1));
    }
}

}  // namespace

int Meshes::cachedCount() { return static_cast<int>(Cache().size()); }

std::shared_ptr<Mesh> Meshes::Box(Vec3 size, Color color) {
    return Cached(Kind::Box, {size.x, size.y, size.z, 0, 0, 0, 0}, color, [&](MeshBuilder& b) {
        Vec3 h = size * 0.5f;
        // Six faces with four vertices each, 24 in all, so the edges stay sharp. The axis indexing
        // relies on x, y and z lying next to each other in Vec3.
        for (int axis = 0; axis < 3; ++axis)
            for (float sgn : {-1.0f, 1.0f}) {
                // The face's normal axis and two in-plane axes.
                Vec3 n{}, u{}, v{};
                (&n.x)[axis] = sgn;
                (&u.x)[(axis + 1) % 3] = 1;
                (&v.x)[(axis + 2) % 3] = 1;
                // For size (2, 4, 6) and the +x face, c is (1, 0, 0), du (0, 2, 0) and dv (0, 0,
                // 3), which gives the corners (1, ±2, ±3). The same corner order on the -x face
                // would point inwards, and QuadOut turns it.
                Vec3 c = Vec3::Scale(n, h);
                Vec3 du = Vec3::Scale(u, h), dv = Vec3::Scale(v, h);
                QuadOut(b, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
            }
    });
}

std::shared_ptr<Mesh> Meshes::RoundedBox(Vec3 size, float radius, Color color, int segments) {
    Vec3 h = size * 0.5f;
    // A radius above half the shortest side would make the rounded ends overlap. Limiting it
    // before the key is made also lets a unit cube asked for with radius 0.8 or 0.5 share one
    // mesh.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    // Without a radius the request goes to Box and uses its cache entry, whatever `segments` was.
    if (radius <= 0) return Box(size, color);
    return Cached(Kind::RoundedBox, {size.x, size.y, size.z, radius, static_cast<float>(segments), 0, 0}, color,
                  [&](MeshBuilder& b) {
                      // Sample each axis: flat middle plus `segments` angular steps over each rounded end.
                      auto samples = [&](float half) {
                          // With half 1, radius 0.25 and 2 segments the samples are -1, -0.854,
                          // -0.75, 0.75, 0.854 and 1. The tangent spaces them so that, once pushed
                          // onto the rounding, they stand at even angles from 0 to 45 degrees. The
                          // neighbouring face covers the other 45 degrees, and both meet at the
                          // same edge points.
                          std::vector<float> s;
                          float inner = half - radius;
                          for (int k = segments; k >= 0; --k)
                              s.push_back(-inner - radius * std::tan(kPi / 4 * static_cast<float>(k) /
                                                                     static_cast<float>(segments)));
                          for (int k = 0; k <= segments; ++k)
                              s.push_back(inner + radius * std::tan(kPi / 4 * static_cast<float>(k) /
                                                                    static_cast<float>(segments)));
                          return s;
                      };
                      std::array<std::vector<float>, 3> axisSamples{samples(h.x), samples(h.y), samples(h.z)};
                      Vec3 inner = h - Vec3{radius, radius, radius};
                      // A point of the box's surface pushed onto the rounded surface.
                      auto round = [&](Vec3 p) {
                          // The nearest point of the inner box is the centre of the rounding. On a
                          // cube of size 2 with radius 0.25, (1, 0.854, 0) has the centre (0.75,
                          // 0.75, 0) and moves to about (0.981, 0.846, 0). Points over the flat
                          // middle stay where they are.
                          Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                                  std::clamp(p.z, -inner.z, inner.z)};
                          // Never zero here: the face's own coordinate lies a full radius outside
                          // the inner box.
                          Vec3 d = p - in;
                          return in + d.Normalized() * radius;
                      };
                      for (int axis = 0; axis < 3; ++axis)
                          for (float sgn : {-1.0f, 1.0f}) {
                              int ua = (axis + 1) % 3, va = (axis + 2) % 3;
                              const auto& us = axisSamples[static_cast<size_t>(ua)];
                              const auto& vs = axisSamples[static_cast<size_t>(va)];
                              auto at = [&](size_t i, size_t j) {
                                  Vec3 p{};
                                  (&p.x)[axis] = sgn * (&h.x)[axis];
                                  (&p.x)[ua] = us[i];
                                  (&p.x)[va] = vs[j];
                                  return round(p);
                              };
                              for (size_t i = 0; i + 1 < us.size(); ++i)
                                  for (size_t j = 0; j + 1 < vs.size(); ++j) {
                                      Vec3 a = at(i, j), p = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                                      // The box is convex and centred on the origin, so the
                                      // facet's middle point also serves as its outward direction.
                                      Vec3 out = (a + p + c + d) * 0.25f;
                                      // When the radius equals half a side, the two middle samples
                                      // coincide and the strip between them has no width.
                                      if (Vec3::Distance(a, p) < 1e-6f || Vec3::Distance(a, d) < 1e-6f) continue;
                                      QuadOut(b, a, p, c, d, out);
                                  }
                          }
                  });
}

std::shared_ptr<Mesh> Meshes::Cylinder(float radius, float height, Color color, int segments) {
    // Fewer than three sides enclose no area. Raising the count before the key is made lets
    // requests for 1 and 3 segments share a mesh.
    segments = std::max(segments, 3);
    return Cached(Kind::Cylinder, {radius, height, static_cast<float>(segments), 0, 0, 0, 0}, color,
                  [&](MeshBuilder& b) {
                      float y0 = -height * 0.5f, y1 = height * 0.5f;
                      const float step = 2 * kPi / static_cast<float>(segments);
                      for (int s = 0; s < segments; ++s) {
                          float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
                          // The direction at the middle of the facet, which is the flat side's own
                          // normal.
                          Vec3 out = Ring(1, (a0 + a1) * 0.5f, 0);
                          float u0 = static_cast<float>(s) / static_cast<float>(segments),
                                u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
                          QuadOut(b, Ring(radius, a0, y0), Ring(radius, a1, y0), Ring(radius, a1, y1),
                                  Ring(radius, a0, y1), out, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
                      }
                      // The caps add their own rim vertices, so the edge between side and cap
                      // stays hard.
                      CapFan(b, radius, y1, segments, true);
                      CapFan(b, radius, y0, segments, false);
                  });
}

std::shared_ptr<Mesh> Meshes::Cone(float radius, float height, Color color, int segments) {
    segments = std::max(segments, 3);
    return Cached(Kind::Cone, {radius, height, static_cast<float>(segments), 0, 0, 0, 0}, color, [&](MeshBuilder& b) {
        float y0 = -height * 0.5f, y1 = height * 0.5f;
        const float step = 2 * kPi / static_cast<float>(segments);
        Vec3 tip{0, y1, 0};
        for (int s = 0; s < segments; ++s) {
            float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            // The side's normal rises by radius / height for each unit outwards: 0.5 for radius 1
            // and height 2. The lower limit keeps a height of 0 from dividing by zero.
            Vec3 out = Ring(1, (a0 + a1) * 0.5f, 0) + Vec3{0, radius / std::max(height, 1e-6f), 0};
            TriOut(b, Ring(radius, a0, y0), Ring(radius, a1, y0), tip, out);
        }
        CapFan(b, radius, y0, segments, false);
    });
}

std::shared_ptr<Mesh> Meshes::Sphere(float radius, Color color, int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings are the least that leave one circle between the poles.
    rings = std::max(rings, 2);
    return Cached(Kind::Sphere, {radius, static_cast<float>(segments), static_cast<float>(rings), 0, 0, 0, 0}, color,
                  [&](MeshBuilder& b) {
                      std::vector<Vec2> profile;
                      for (int i = 0; i <= rings; ++i) {
                          float t = kPi * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the bottom pole
                          profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
                      }
                      // The sine of a rounded pi is not exactly 0, so both ends are pinned to the
                      // axis for the pole triangles to meet in a point.
                      profile.front().x = profile.back().x = 0;
                      Revolve(b, profile, segments);
                  });
}

std::shared_ptr<Mesh> Meshes::Capsule(float radius, float height, Color color, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // At the smallest height, `half` is 0 and the caps meet with practically no wall between them.
    height = std::max(height, 2 * radius);
    return Cached(Kind::Capsule, {radius, height, static_cast<float>(segments), static_cast<float>(capRings), 0, 0, 0},
                  color, [&](MeshBuilder& b) {
                      float half = height * 0.5f - radius;  // half length of the straight part
                      // The lower cap ends at (radius, -half) and the upper one starts at (radius,
                      // half), so Revolve's band between these two points becomes the straight
                      // wall. Radius 0.5 and height 2 put the caps at y from -1 to -0.5 and from
                      // 0.5 to 1.
                      std::vector<Vec2> profile;
                      for (int i = 0; i <= capRings; ++i) {
                          float t = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
                          profile.push_back({radius * std::sin(t), -half - radius * std::cos(t)});
                      }
                      for (int i = 0; i <= capRings; ++i) {
                          float t = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
                          profile.push_back({radius * std::cos(t), half + radius * std::sin(t)});
                      }
                      profile.front().x = profile.back().x = 0;
                      Revolve(b, profile, segments);
                  });
}

std::shared_ptr<Mesh> Meshes::Disc(float radius, Color color, int segments) {
    segments = std::max(segments, 3);
    // One upward fan, with no faces towards -y.
    return Cached(Kind::Disc, {radius, static_cast<float>(segments), 0, 0, 0, 0, 0}, color,
                  [&](MeshBuilder& b) { CapFan(b, radius, 0, segments, true); });
}

std::shared_ptr<Mesh> Meshes::Plane(Vec2 size, Color color) {
    return Cached(Kind::Plane, {size.x, size.y, 0, 0, 0, 0, 0}, color, [&](MeshBuilder& b) {
        float x = size.x * 0.5f, z = size.y * 0.5f;
        // The second component of `size` runs along z, and so does v.
        QuadOut(b, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, Vec3::Up(), {0, 0}, {1, 0}, {1, 1}, {0, 1});
    });
}

std::shared_ptr<Mesh> Meshes::Torus(float radius, float tube, Color color, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    return Cached(Kind::Torus, {radius, tube, static_cast<float>(segments), static_cast<float>(sides), 0, 0, 0}, color,
                  [&](MeshBuilder& b) {
                      // `s` steps around the y axis and `k` around the tube, starting at its outer
                      // side and going over the top. With radius 2 and tube 0.5, the distance from
                      // the axis goes from 2.5 outside to 1.5 inside.
                      auto at = [&](int s, int k) {
                          float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                          float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
                          Vec3 dir = Ring(1, a, 0);
                          return dir * (radius + tube * std::cos(t)) + Vec3{0, tube * std::sin(t), 0};
                      };
                      for (int s = 0; s < segments; ++s)
                          for (int k = 0; k < sides; ++k) {
                              Vec3 a = at(s, k), p = at(s + 1, k), c = at(s + 1, k + 1), d = at(s, k + 1);
                              float am = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
                              // The hint is measured from the tube's middle circle, because the
                              // inner half of the surface faces the y axis and a direction away
                              // from that axis would turn it inside out.
                              Vec3 center = Ring(radius, am, 0);
                              QuadOut(b, a, p, c, d, (a + p + c + d) * 0.25f - center);
                          }
                  });
}

}  // namespace sf
