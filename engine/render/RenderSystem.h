// The scene's drawing, run at the render point of the frame: raises "camera begins
// rendering" for the main camera, gathers the enabled MeshRenderers into instanced batches
// (equal mesh + texture + blend mode = one draw), adds blob shadows, the immediate shapes,
// the live particles of the scene's effects and the interface, and hands the frame to the
// renderer. Without a window the renderer is a NullRenderer that only counts; a headless run
// switches gathering off and the render point then costs nothing. The renderers are kept in
// batch order between frames and re-sorted only when one comes, goes or changes its key.
// Renderers marked static are drawn merged into one mesh (StaticBatch), first of all.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallFunction.h"
#include "engine/render/IRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace sf {

class Camera;
class MeshRenderer;

class RenderSystem : public ISceneSystem {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    RenderSettings settings;  ///< light, ambient, fog and shadows of this scene

    /// Draws through `renderer` from now on; nullptr goes back to the built-in NullRenderer.
    /// The renderer must outlive its use here.
    void SetRenderer(IRenderer* renderer) { _renderer = renderer ? renderer : &_null; }
    IRenderer& renderer() const { return *_renderer; }
    RenderStats stats() const { return _renderer->stats(); }

    /// Gathers this frame's drawing into frame() without rendering it.
    void BuildFrame();
    /// Gathers and draws the scene as it stands, outside the frame order (a paused window):
    /// `decorate` may add to the frame (a card over the interface) before it is drawn.
    void RenderAgain(const SmallFunction<void(RenderFrame&)>& decorate);
    /// The last frame gathered.
    const RenderFrame& frame() const { return _frame; }
    int rendererCount() const { return static_cast<int>(_sorted.size()) - _holes; }

    /// Off: while no real renderer is set, the render point gathers nothing at all (no camera
    /// hooks, no world matrices, no sorting) — what --headless runs want. On by default, so
    /// tests can read what would be drawn.
    void SetGathering(bool on) { _gathering = on; }
    bool gathering() const { return _gathering; }
    /// Times the renderers were re-sorted (a benchmark and test probe: steady frames sort nothing).
    int sortCount() const { return _sortCount; }

    /// The static meshes merged so far (a test and benchmark probe).
    const StaticBatch& statics() const { return _statics; }

    /// The blob a caster of `mesh` at `model` (world scale `lossyScale`) lays on the ground;
    /// false when it is too high to leave one.
    static bool BlobShadow(const Mesh& mesh, const Mat4& model, Vec3 lossyScale, const RenderSettings& s,
                           ShadowBlob& out);

    void OnRender() override;

    // Called by MeshRenderer as it is enabled and disabled.
    void Register(MeshRenderer* r);
    /// A renderer was made (+1) or destroyed (-1). The list keeps room for all that exist to
    /// be enabled at once, with as many holes, so pooled objects coming out for the first time
    /// in play (a larger crowd than ever) never grow it.
    void CountExisting(int delta);
    void Unregister(MeshRenderer* r);

private:
    /// One enabled renderer and the key that orders it into batches.
    struct SortItem {
        uint8_t transparent = 0;
        uint8_t blend = 0;
        uint64_t mesh = 0;
        uint64_t texture = 0;
        uint64_t order = 0;                ///< registration sequence: a stable order among equal keys
        MeshRenderer* renderer = nullptr;  ///< nullptr: unregistered, removed at the next gather
        bool SameKey(const SortItem& o) const {
            return transparent == o.transparent && blend == o.blend && mesh == o.mesh && texture == o.texture;
        }
        bool operator<(const SortItem& o) const {
            if (transparent != o.transparent) return transparent < o.transparent;
            if (mesh != o.mesh) return mesh < o.mesh;
            if (texture != o.texture) return texture < o.texture;
            if (blend != o.blend) return blend < o.blend;
            return order < o.order;
        }
    };
    static SortItem KeyOf(const MeshRenderer& r);
    /// Drops the unregistered entries.
    void Compact();
    /// Drops unregistered entries, refreshes every key and sorts only when something moved.
    void UpdateOrder();
    void CollectMeshes();
    void CollectParticles();

    Camera* MainCamera();

    Scene& _scene;
    Ref<Camera> _camera;  ///< the main camera found last frame (looking it up allocates)
    NullRenderer _null;
    IRenderer* _renderer = &_null;
    std::vector<SortItem> _sorted;  ///< every registered renderer in batch order; its _slot indexes here
    int _holes = 0;                 ///< unregistered entries still in _sorted
    int _existing = 0;              ///< renderers made and not destroyed
    bool _unsorted = false;
    uint64_t _nextOrder = 0;
    int _sortCount = 0;
    bool _gathering = true;
    StaticBatch _statics;
    RenderFrame _frame;
};

}  // namespace sf
