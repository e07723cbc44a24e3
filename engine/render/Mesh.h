// A triangle mesh kept on the CPU: positions, normals, vertex colours and texture
// coordinates, with an optional morph target (blend shape 0). Meshes are shared assets;
// renderers that point at the same Mesh object are drawn together in one instanced draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace sf {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Color color;
    Vec2 uv;
};

/// Axis-aligned box in mesh space.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    /// Meshes live in shared_ptrs (the GPU mirror watches them through weak pointers).
    static std::shared_ptr<Mesh> Create(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Unique for the life of the process; the key equal meshes are batched by.
    uint64_t id() const { return _id; }
    /// Bumped whenever the vertex data changes, so the GPU copy is refreshed.
    uint32_t version() const { return _version; }

    const std::vector<MeshVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }
    const Bounds& bounds() const { return _bounds; }

    /// Blend shape 0: where every vertex goes at weight 1. Must have one entry per vertex;
    /// its normals are recomputed per triangle so morphed faces stay flat-shaded.
    void SetMorphTarget(std::vector<Vec3> positions);
    bool hasMorphTarget() const { return !_morphPositions.empty(); }
    const std::vector<Vec3>& morphPositions() const { return _morphPositions; }
    const std::vector<Vec3>& morphNormals() const { return _morphNormals; }

    /// Replaces the vertices (same count or not); drops a morph target that no longer fits.
    void SetVertices(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

private:
    void Recalculate();

    uint64_t _id;
    uint32_t _version = 1;
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Vec3> _morphPositions;
    std::vector<Vec3> _morphNormals;
    Bounds _bounds;
};

}  // namespace sf
