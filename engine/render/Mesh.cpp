#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace sf {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

std::shared_ptr<Mesh> Mesh::Create(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : _id(g_nextMeshId.fetch_add(1)), _vertices(std::move(vertices)), _indices(std::move(indices)) {
    Recalculate();
}

void Mesh::SetVertices(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    if (_morphPositions.size() != _vertices.size()) {
        _morphPositions.clear();
        _morphNormals.clear();
    }
    Recalculate();
    ++_version;
}

void Mesh::Recalculate() {
    // Indices that point past the vertices would read garbage on the GPU: drop the mesh's
    // triangles instead and say so once.
    for (uint32_t i : _indices)
        if (i >= _vertices.size()) {
            Log::Error("Mesh: an index points past the vertex list; the mesh is drawn empty");
            _indices.clear();
            break;
        }
    _indices.resize(_indices.size() / 3 * 3);
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    Vec3 lo = _vertices[0].position, hi = lo;
    auto grow = [&](Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    };
    for (auto& v : _vertices) grow(v.position);
    for (auto& p : _morphPositions) grow(p);
    _bounds = {lo, hi};
}

void Mesh::SetMorphTarget(std::vector<Vec3> positions) {
    if (positions.size() != _vertices.size()) {
        Log::ErrorF("Mesh: a morph target needs ", _vertices.size(), " positions, got ", positions.size());
        return;
    }
    _morphPositions = std::move(positions);
    // Start from the base normals, so vertices not used by any triangle keep something sane.
    _morphNormals.resize(_vertices.size());
    for (size_t i = 0; i < _vertices.size(); ++i) _morphNormals[i] = _vertices[i].normal;
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        Vec3 n = Vec3::Cross(_morphPositions[b] - _morphPositions[a], _morphPositions[c] - _morphPositions[a]);
        // A face that collapses to nothing keeps its old normal instead of turning black.
        if (n.SqrLength() < 1e-12f) continue;
        n = n.Normalized();
        _morphNormals[a] = _morphNormals[b] = _morphNormals[c] = n;
    }
    Recalculate();
    ++_version;
}

}  // namespace sf
