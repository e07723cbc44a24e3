// Procedural low-poly meshes, flat-shaded with one vertex colour. Every builder caches by its
// parameters: asking twice for the same box gives the same Mesh object, so renderers that
// use it are drawn in one instanced draw. All shapes are centred on their origin; the flat
// ones (disc, plane) lie in the XZ plane facing +y.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace sf {

class Meshes {
public:
    static std::shared_ptr<Mesh> Box(Vec3 size, Color color);
    /// A box whose edges are bevelled into `segments` flat steps of `radius`.
    static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, Color color, int segments = 2);
    /// Upright (along y), `height` from bottom to top.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, Color color, int segments = 12);
    /// Base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, Color color, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius, Color color, int segments = 12, int rings = 8);
    /// Upright; `height` is the whole length, caps included (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, Color color, int segments = 12, int capRings = 3);
    static std::shared_ptr<Mesh> Disc(float radius, Color color, int segments = 24);
    /// `size` is x by z; texture coordinates run 0..1 across it.
    static std::shared_ptr<Mesh> Plane(Vec2 size, Color color);
    /// Ring around the y axis: `radius` to the middle of the tube, `tube` the tube's radius.
    static std::shared_ptr<Mesh> Torus(float radius, float tube, Color color, int segments = 16, int sides = 8);

    /// Number of distinct meshes built so far (each parameter set once).
    static int cachedCount();
};

}  // namespace sf
