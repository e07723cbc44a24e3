/*
 * Sets up the objects the samples have in common, each already attached to the scene when its
 * pointer is returned, so callers can go on to adjust it.
 */
#include "samples/SampleKit.h"

namespace sf {

Camera* SampleKit::AddCamera(Scene& scene, Vec3 position, Vec3 lookAt, Color background) {
    GameObject* go = scene.CreateObject("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    go->transform().SetPosition(position);
    go->transform().LookAt(lookAt);
    // Fog takes the background colour so that distant meshes blend into the sky.
    Settings(scene).fogColor = background;
    return cam;
}

MeshRenderer* SampleKit::AddMesh(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position,
                                 std::shared_ptr<Material> material, GameObject* parent) {
    GameObject* go = scene.CreateObject(name, parent);
    // With a parent, `position` is relative to it; without one it is in world space.
    if (parent)
        go->transform().SetLocalPosition(position);
    else
        go->transform().SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    if (material) r->SetSharedMaterial(std::move(material));
    return r;
}

std::shared_ptr<Material> SampleKit::Emissive(Color c) {
    // Black albedo reflects no light, leaving the emission alone to set the colour.
    auto m = Material::Create(Color::Black());
    m->SetEmissionColor(c);
    return m;
}

}  // namespace sf
