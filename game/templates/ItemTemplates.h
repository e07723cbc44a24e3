// Object templates of the carried items, built to read apart at a glance from the game camera:
// the bullet pack an olive-green ammo crate with a yellow band and two rows of brass bullets
// on top, the boxed cannon a tan cardboard box with a black cannon printed on its top and
// front. Both stand on their base (the origin), at most kHeight tall, so they stack.
#pragma once

#include <memory>

#include "engine/core/Scene.h"

namespace sf {

class Mesh;

class ItemTemplates {
public:
    ItemTemplates() = delete;

    static constexpr float kHeight = 0.52f;  ///< metres, the taller of the two

    /// A "BulletPack" object carrying a BulletPack (its settings come from its machine).
    static Template BulletPack();
    /// A "Cannon" object carrying a Cannon in its boxed form.
    static Template BoxedCannon();

    static std::shared_ptr<Mesh> BulletPackMesh();
    static std::shared_ptr<Mesh> BoxedCannonMesh();
};

}  // namespace sf
