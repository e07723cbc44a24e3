// The small steps every template repeats: a part appended to a mesh being built, a child object
// at a local place, a mesh shown on an object.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace sf {

class GameObject;
class Mesh;
class MeshBuilder;
class MeshRenderer;

namespace TemplateParts {

/// Appends `part` at `at`, turned by `euler` degrees and scaled by `scale`.
void Add(MeshBuilder& b, const std::shared_ptr<Mesh>& part, Vec3 at, Vec3 euler = {}, Vec3 scale = Vec3::One());

/// A child of `parent` named `name` at a local position and rotation (degrees).
GameObject* Node(GameObject& parent, std::string name, Vec3 position = {}, Vec3 euler = {});

/// Draws `mesh` on `obj`; `shadow` casts its blob shadow.
MeshRenderer* Show(GameObject& obj, std::shared_ptr<Mesh> mesh, bool shadow = false);

}  // namespace TemplateParts
}  // namespace sf
