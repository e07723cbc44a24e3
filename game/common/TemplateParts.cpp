/*
 * Stateless helpers for assembling an object tree: Add bakes a part's placement into the mesh
 * under construction, Node makes the child objects, and Show gives an object the renderer that
 * draws a mesh.
 */
#include "game/common/TemplateParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace sf::TemplateParts {

void Add(MeshBuilder& b, const std::shared_ptr<Mesh>& part, Vec3 at, Vec3 euler, Vec3 scale) {
    b.Append(*part, Mat4::TRS(at, Quat::Euler(euler), scale));
}

GameObject* Node(GameObject& parent, std::string name, Vec3 position, Vec3 euler) {
    GameObject* obj = parent.scene().CreateObject(std::move(name), &parent);
    obj->transform().SetLocalPosition(position);
    // A zero rotation is skipped, leaving the new object with the rotation it was created with.
    if (euler != Vec3{}) obj->transform().SetLocalEulerAngles(euler);
    return obj;
}

MeshRenderer* Show(GameObject& obj, std::shared_ptr<Mesh> mesh, bool shadow) {
    auto* r = obj.AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->castShadow = shadow;
    return r;
}

}  // namespace sf::TemplateParts
