// Assembles flat-shaded meshes: triangles and quads get one face normal each, and parts of
// other meshes can be appended under a transform, so a whole model becomes one mesh that
// instanced drawing can repeat.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace sf {

class MeshBuilder {
public:
    /// Colour given to the vertices added from now on.
    void SetColor(Color c) { _color = c; }
    Color color() const { return _color; }

    /// A triangle whose front (the side its normal points to) sees a, b, c in the order
    /// that makes Cross(b - a, c - a) point outwards.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {0, 1});
    /// A planar quad a-b-c-d with the same outward rule (normal = Cross(b - a, c - a)).
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1}, Vec2 ud = {0, 1});
    /// Appends `mesh` moved by `transform`; with `recolor` its vertices take this builder's colour.
    /// A morph target of the part comes along (parts without one keep their shape at weight 1).
    void Append(const Mesh& mesh, const Mat4& transform = Mat4::Identity(), bool recolor = false);

    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    std::vector<MeshVertex>& vertices() { return _vertices; }
    std::vector<uint32_t>& indices() { return _indices; }

    std::shared_ptr<Mesh> Build();

private:
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Vec3> _morph;  ///< parallel to _vertices once any part brings a morph target
    Color _color;
};

}  // namespace sf
