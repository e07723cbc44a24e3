/*
 * Ties a renderer to its scene's RenderSystem, counted from Awake to OnDestroy and registered from
 * OnEnable to OnDisable, and copies its material on demand.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace sf {

const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create(Color::White());
    return material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    _material = std::move(m);
    // Makes the next material() call clone m rather than return the shared object.
    _ownsMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!_ownsMaterial) {
        // With no material set, the white default is cloned, so edits never reach it.
        _material = (_material ? _material : DefaultMaterial())->Clone();
        _ownsMaterial = true;
    }
    return _material;
}

void MeshRenderer::Awake() {
    scene().GetOrAddSystem<RenderSystem>().CountExisting(1);
    _counted = true;
}

void MeshRenderer::OnEnable() { scene().GetOrAddSystem<RenderSystem>().Register(this); }

void MeshRenderer::OnDestroy() {
    // Without an Awake there is no +1 to take back.
    if (!_counted) return;
    _counted = false;
    if (auto* system = scene().GetSystem<RenderSystem>()) system->CountExisting(-1);
}

void MeshRenderer::OnDisable() {
    // Only looks the system up, so disabling never adds one.
    if (auto* system = scene().GetSystem<RenderSystem>()) system->Unregister(this);
}

}  // namespace sf
