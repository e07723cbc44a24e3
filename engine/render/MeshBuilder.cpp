/*
 * Collects vertices and indices in one growing pair of lists and turns them into a Mesh. Triangle
 * and Quad add new corners for their faces instead of reusing earlier ones, so neighbouring faces
 * can keep different normals. Append copies a whole mesh in and keeps the morph list in step with
 * the vertices. Build hands the lists over and leaves the builder empty, though its colour stays
 * set.
 */
#include "engine/render/MeshBuilder.h"

namespace sf {

namespace {
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return Vec3::Cross(b - a, c - a).Normalized(); }
}  // namespace

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vec3 n = FaceNormal(a, b, c);
    if (n.SqrLength() == 0) return;  // degenerate: nothing to see
    auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({a, n, _color, ua});
    _vertices.push_back({b, n, _color, ub});
    _vertices.push_back({c, n, _color, uc});
    _indices.insert(_indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    // When a half has no area, the split path lets Triangle drop just that half. The 0.99999 limit
    // allows about a quarter of a degree between the two normals.
    Vec3 n = FaceNormal(a, b, c), n2 = FaceNormal(a, c, d);
    // A bent quad is two flat faces: each triangle gets its own normal.
    if (n.SqrLength() == 0 || n2.SqrLength() == 0 || Vec3::Dot(n, n2) < 0.99999f) {
        Triangle(a, b, c, ua, ub, uc);
        Triangle(a, c, d, ua, uc, ud);
        return;
    }
    // A flat quad shares the diagonal's corners: with 8 vertices present, it adds 8 to 11 and the
    // indices 8, 9, 10, 8, 10, 11.
    auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({a, n, _color, ua});
    _vertices.push_back({b, n, _color, ub});
    _vertices.push_back({c, n, _color, uc});
    _vertices.push_back({d, n, _color, ud});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Append(const Mesh& mesh, const Mat4& transform, bool recolor) {
    // Normals go through the inverse transpose so squashed parts keep correct lighting.
    Mat4 inv = transform.Inverse();
    // The matrix is indexed column first, so using inv.m[i] as a row multiplies by the transpose.
    auto normalOf = [&](Vec3 n) {
        Vec3 r{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
               inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
               inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
        return r.Normalized();
    };
    // A mirroring transform turns faces inside out; swap the winding back.
    Vec3 cx{transform.m[0][0], transform.m[0][1], transform.m[0][2]};
    Vec3 cy{transform.m[1][0], transform.m[1][1], transform.m[1][2]};
    Vec3 cz{transform.m[2][0], transform.m[2][1], transform.m[2][2]};
    // The triple product is the determinant's sign: scaling by (-1, 1, 1) gives -1, so it counts
    // as mirrored.
    bool mirrored = Vec3::Dot(Vec3::Cross(cx, cy), cz) < 0;
    // Taken before the copy, because the part's indices count from its own first vertex.
    auto base = static_cast<uint32_t>(_vertices.size());
    // Vertices added before (or between) morphing parts stand still at weight 1.
    if (mesh.hasMorphTarget() || !_morph.empty())
        for (size_t i = _morph.size(); i < _vertices.size(); ++i) _morph.push_back(_vertices[i].position);
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const MeshVertex& v = mesh.vertices()[i];
        MeshVertex o = v;
        o.position = transform.MultiplyPoint(v.position);
        o.normal = normalOf(v.normal);
        if (recolor) o.color = _color;
        _vertices.push_back(o);
        if (mesh.hasMorphTarget())
            _morph.push_back(transform.MultiplyPoint(mesh.morphPositions()[i]));
        else if (!_morph.empty())
            _morph.push_back(o.position);
    }
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (mirrored)
            _indices.insert(_indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
        else
            _indices.insert(_indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    // Covers vertices added after the last Append, since the morph target needs one position per
    // vertex.
    if (!_morph.empty())
        for (size_t i = _morph.size(); i < _vertices.size(); ++i) _morph.push_back(_vertices[i].position);
    auto mesh = Mesh::Create(std::move(_vertices), std::move(_indices));
    if (!_morph.empty()) mesh->SetMorphTarget(std::move(_morph));
    // A moved-from vector has no guaranteed content, so clearing makes the builder reusable.
    _vertices.clear();
    _indices.clear();
    _morph.clear();
    return mesh;
}

}  // namespace sf
