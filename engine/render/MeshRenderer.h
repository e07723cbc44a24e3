// Draws a mesh at its object's transform with a material. Renderers with the same mesh,
// texture and blend mode are drawn together in one instanced draw, whatever their colours;
// static ones are merged with the scene's other static meshes into one (StaticBatch).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sf {

class MeshRenderer : public Component {
public:
    bool castShadow = false;  ///< leaves a blob shadow on the ground under the object
    /// Never moves nor changes (a floor, an obstacle, a fixed part of the works): drawn merged
    /// with the scene's other static meshes in one call, whatever its mesh. Should it change all
    /// the same, it is drawn on its own from that frame on, where it is now.
    bool isStatic = false;

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    /// The material as given (possibly shared with other renderers).
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own material: the shared one is copied on first use, so changes
    /// here touch no other renderer.
    const std::shared_ptr<Material>& material();

    /// Weight of blend shape 0, 0 (base shape) to 1 (morph target).
    float morphWeight() const { return _morphWeight; }
    void SetMorphWeight(float w) { _morphWeight = Clamp01(w); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The white material renderers without one use.
    static const std::shared_ptr<Material>& DefaultMaterial();

private:
    friend class RenderSystem;
    friend class StaticBatch;
    enum class StaticState : uint8_t { Unmerged, Merged, Alone };
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    float _morphWeight = 0;
    bool _ownsMaterial = false;
    bool _counted = false;                        ///< among the render system's renderers that exist
    int _slot = -1;                               ///< index in the render system's list while enabled
    StaticState _static = StaticState::Unmerged;  ///< Alone: static but changed, or cannot be merged
};

}  // namespace sf
