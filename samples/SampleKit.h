// Small helpers the samples share: a camera, a mesh object, an emissive marker material.
#pragma once

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"

namespace sf {

class SampleKit {
public:
    static Camera* AddCamera(Scene& scene, Vec3 position, Vec3 lookAt, Color background = Color::Hex(0x8fc6e8));
    /// An object at `position` drawing `mesh` with a material of `color` (shared per colour
    /// unless `ownMaterial`).
    static MeshRenderer* AddMesh(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position,
                                 std::shared_ptr<Material> material = nullptr, GameObject* parent = nullptr);
    /// Black surface that shines `c`: it shows exactly `c` on screen, whatever the light.
    static std::shared_ptr<Material> Emissive(Color c);
    /// The scene's render settings (fog matched to the sky).
    static RenderSettings& Settings(Scene& scene) { return scene.GetOrAddSystem<RenderSystem>().settings; }
};

}  // namespace sf
