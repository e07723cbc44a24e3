// A box collider: a rectangle on the ground plane that turns with its object's yaw.
#pragma once

#include "engine/physics/Collider.h"

namespace sf {

class BoxCollider : public Collider {
public:
    /// Full edge lengths in metres; only x and z matter on the ground plane.
    Vec3 size() const { return _size; }
    void SetSize(Vec3 value);
    ColliderShape shape() const override;

private:
    Vec3 _size{1, 1, 1};
};

}  // namespace sf
