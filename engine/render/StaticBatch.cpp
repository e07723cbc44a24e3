/*
 * Bakes static renderers into one world-space mesh and watches them for changes. Join and Leave
 * only edit the member list and set a dirty flag, so many of them in one frame cost a single
 * rebuild in Refresh. Refresh has to run before the mesh or the shadows are used. The state kept
 * in each renderer decides who draws it: Merged means this mesh, while Unmerged and Alone mean its
 * own batch. Members are raw pointers, so a renderer must leave before it is destroyed.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace sf {

namespace {
// Compares bits, with no tolerance: the slightest move counts as a change, and so does 0 against
// -0.
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }
}  // namespace

StaticBatch::StaticBatch() : _mesh(Mesh::Create({}, {})) {}

StaticBatch::~StaticBatch() {
    // Renderers that outlive the batch become free to join another one.
    for (Member& m : _members) m.renderer->_static = MeshRenderer::StaticState::Unmerged;
}

bool StaticBatch::CanMerge(const MeshRenderer& r) {
    const Mesh* mesh = r.mesh().get();
    if (!mesh || mesh->indices().empty() || mesh->hasMorphTarget()) return false;
    const Material& m = r.sharedMaterial() ? *r.sharedMaterial() : *MeshRenderer::DefaultMaterial();
    // Baked vertices carry position, normal and colour only: what varies per draw beyond the
    // colour (texture, blending, emission) keeps a renderer out.
    const Color e = m.emissionColor();
    return m.blendMode() == BlendMode::Opaque && !m.mainTexture() && e.r == 0 && e.g == 0 && e.b == 0;
}

// Needs a renderer with a mesh, so callers test CanMerge first.
StaticBatch::Member StaticBatch::Snapshot(MeshRenderer& r) {
    Member m;
    m.renderer = &r;
    m.model = r.transform().localToWorldMatrix();
    m.mesh = r.mesh()->id();
    m.meshVersion = r.mesh()->version();
    m.color = (r.sharedMaterial() ? *r.sharedMaterial() : *MeshRenderer::DefaultMaterial()).color();
    m.lossyScale = r.transform().lossyScale();
    m.castShadow = r.castShadow;
    return m;
}

bool StaticBatch::Same(const Member& baked, const Member& now) {
    return SameMatrix(baked.model, now.model) && baked.mesh == now.mesh && baked.meshVersion == now.meshVersion &&
           baked.color == now.color && baked.castShadow == now.castShadow;
}

// A refused renderer becomes Alone rather than staying Unmerged, so RenderSystem, which offers
// only Unmerged ones, doesn't try it again every frame.
bool StaticBatch::Join(MeshRenderer& r) {
    if (r._static == MeshRenderer::StaticState::Merged) return true;
    if (!CanMerge(r)) {
        r._static = MeshRenderer::StaticState::Alone;
        return false;
    }
    Member m = Snapshot(r);
    m.order = _nextOrder++;
    _members.push_back(m);
    r._static = MeshRenderer::StaticState::Merged;
    _dirty = true;
    return true;
}

void StaticBatch::Leave(MeshRenderer& r) {
    if (r._static != MeshRenderer::StaticState::Merged) return;
    // Erasing keeps the others in order; the old geometry stays in the merged mesh until Refresh
    // rebuilds it.
    std::erase_if(_members, [&r](const Member& m) { return m.renderer == &r; });
    r._static = MeshRenderer::StaticState::Unmerged;
    _dirty = true;
}

void StaticBatch::Refresh() {
    for (size_t i = 0; i < _members.size();) {
        MeshRenderer& r = *_members[i].renderer;
        // CanMerge comes first because it rejects a missing mesh, which Snapshot would
        // dereference. A material that gained a texture or emission fails here too, even if its
        // colour is the same.
        if (CanMerge(r) && Same(_members[i], Snapshot(r))) {
            ++i;
            continue;
        }
        // Changed once, it may change again: drawn on its own for the rest of its life here.
        r._static = MeshRenderer::StaticState::Alone;
        // The next member moves into this index, so i isn't advanced.
        _members.erase(_members.begin() + static_cast<std::ptrdiff_t>(i));
        _dirty = true;
    }
    if (_dirty) Rebuild();
}

void StaticBatch::Rebuild() {
    _dirty = false;
    ++_buildCount;
    // Members in the order their own batches were drawn in (by mesh, then by arrival), so
    // coplanar faces resolve as before.
    std::sort(_members.begin(), _members.end(),
              [](const Member& a, const Member& b) { return a.mesh != b.mesh ? a.mesh < b.mesh : a.order < b.order; });
    size_t vertexCount = 0, indexCount = 0;
    for (const Member& m : _members) {
        vertexCount += m.renderer->mesh()->vertices().size();
        indexCount += m.renderer->mesh()->indices().size();
    }
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
    for (const Member& m : _members) {
        const Mesh& mesh = *m.renderer->mesh();
        // Normals go through the inverse transpose, as the shader turns them.
        const Mat4 inverse = m.model.Inverse();
        // Indices count from the start of their own mesh and are shifted by the vertices already
        // merged: after a mesh of 24 vertices, index 3 of the next becomes 27.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const MeshVertex& v : mesh.vertices()) {
            MeshVertex w = v;
            w.position = m.model.MultiplyPoint(v.position);
            const Vec3 n{inverse.m[0][0] * v.normal.x + inverse.m[0][1] * v.normal.y + inverse.m[0][2] * v.normal.z,
                         inverse.m[1][0] * v.normal.x + inverse.m[1][1] * v.normal.y + inverse.m[1][2] * v.normal.z,
                         inverse.m[2][0] * v.normal.x + inverse.m[2][1] * v.normal.y + inverse.m[2][2] * v.normal.z};
            // A zero vector has no direction to normalize, so the mesh's own normal is kept.
            w.normal = n.SqrLength() > 0 ? n.Normalized() : v.normal;
            w.color = {v.color.r * m.color.r, v.color.g * m.color.g, v.color.b * m.color.b, v.color.a * m.color.a};
            vertices.push_back(w);
        }
        for (uint32_t i : mesh.indices()) indices.push_back(base + i);
    }
    // Without members this stores empty lists, and RenderSystem then adds no batch for the merge.
    _mesh->SetVertices(std::move(vertices), std::move(indices));
}

// Worked out from the baked snapshots on each call, so changed shadow settings take effect without
// a rebuild.
void StaticBatch::AppendShadows(const RenderSettings& settings, std::vector<ShadowBlob>& out) const {
    for (const Member& m : _members) {
        ShadowBlob blob;
        if (m.castShadow && RenderSystem::BlobShadow(*m.renderer->mesh(), m.model, m.lossyScale, settings, blob))
            out.push_back(blob);
    }
}

}  // namespace sf
