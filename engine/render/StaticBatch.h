// The scene's static meshes merged into one: renderers marked `isStatic` (floors, obstacles,
// fixed parts of the works) that are opaque, untextured, unlit by emission and unmorphed are
// baked in world space into a single mesh, drawn in one call however many distinct meshes they
// were. Every frame each member is checked against what was baked (world matrix, mesh and its
// version, material colour, shadow): one that changed leaves the merge for good and is drawn on
// its own from that frame on, and the merge is rebuilt without it before anything is drawn, so
// a moved static is never seen at its old place. Members that come or go rebuild it too;
// steady frames build and allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace sf {

class Mesh;
class MeshRenderer;

class StaticBatch {
public:
    StaticBatch();
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    /// Takes a renderer marked static in, if it can be merged; false: it is drawn on its own.
    bool Join(MeshRenderer& r);
    /// Takes a member out (it is being disabled); the merge is rebuilt at the next Refresh.
    void Leave(MeshRenderer& r);
    /// Sends out every member that changed since it was baked and rebuilds the merged mesh if
    /// its members changed.
    void Refresh();
    /// Adds the blob shadows of the members that cast one, as each would lay its own.
    void AppendShadows(const RenderSettings& settings, std::vector<ShadowBlob>& out) const;

    /// The merged mesh; empty (no indices) without members.
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    int memberCount() const { return static_cast<int>(_members.size()); }
    /// Times the merged mesh was built (a test probe: steady frames build nothing).
    int buildCount() const { return _buildCount; }
    /// True when `r` could be merged as it is now.
    static bool CanMerge(const MeshRenderer& r);

private:
    /// A member and what it was baked with.
    struct Member {
        MeshRenderer* renderer = nullptr;
        Mat4 model;
        uint64_t mesh = 0;  ///< the mesh's id (an address could be reused by a later mesh)
        uint32_t meshVersion = 0;
        Color color;
        Vec3 lossyScale;
        bool castShadow = false;
        uint64_t order = 0;  ///< joining sequence: with the mesh id, the order members are merged in
    };
    static Member Snapshot(MeshRenderer& r);
    static bool Same(const Member& baked, const Member& now);
    void Rebuild();

    std::vector<Member> _members;
    std::shared_ptr<Mesh> _mesh;
    bool _dirty = false;
    int _buildCount = 0;
    uint64_t _nextOrder = 0;
};

}  // namespace sf
