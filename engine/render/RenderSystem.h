// The scene's drawing, run at the render point of the frame: raises "camera begins
// rendering" for the main camera, gathers the enabled MeshRenderers into instanced batches
// (equal mesh + texture + blend mode = one draw), adds blob shadows, the immediate shapes,
// the live particles of the scene's effects and the interface, and hands the frame to the
// renderer. Without a window
// the renderer is a NullRenderer that only counts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/IRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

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
    /// The last frame gathered.
    const RenderFrame& frame() const { return _frame; }
    int rendererCount() const { return static_cast<int>(_renderers.size()); }

    void OnRender() override;

    // Called by MeshRenderer as it is enabled and disabled.
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);

private:
    struct SortItem {
        uint8_t transparent;
        uint8_t blend;
        uint64_t mesh;
        uint64_t texture;
        uint32_t index;
        bool operator<(const SortItem& o) const {
            if (transparent != o.transparent) return transparent < o.transparent;
            if (mesh != o.mesh) return mesh < o.mesh;
            if (texture != o.texture) return texture < o.texture;
            if (blend != o.blend) return blend < o.blend;
            return index < o.index;
        }
    };
    void CollectMeshes();
    void CollectParticles();

    Camera* MainCamera();

    Scene& _scene;
    Ref<Camera> _camera;  ///< the main camera found last frame (looking it up allocates)
    NullRenderer _null;
    IRenderer* _renderer = &_null;
    std::vector<MeshRenderer*> _renderers;
    std::vector<SortItem> _sort;
    RenderFrame _frame;
};

}  // namespace sf
