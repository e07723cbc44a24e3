// Object template of the carried bullet pack, built to read apart from the boxed cannon (a tan
// cardboard box, CannonTemplates) at a glance from the game camera: an olive-green ammo crate
// with a yellow band and two rows of brass bullets on top. It stands on its base (the origin),
// at most kHeight tall, so it stacks.
#pragma once

#include <memory>

#include "engine/core/Scene.h"

namespace sf {

class Mesh;

class ItemTemplates {
public:
    ItemTemplates() = delete;

    static constexpr float kHeight = 0.52f;  ///< metres

    /// A "BulletPack" object carrying a BulletPack (its settings come from its machine).
    static Template BulletPack();

    static std::shared_ptr<Mesh> BulletPackMesh();
};

}  // namespace sf
