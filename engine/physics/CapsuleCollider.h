// A capsule collider. Standing upright (the usual character) it is a circle on the ground;
// lying along x or z it is a rounded rectangle.
#pragma once

#include "engine/physics/Collider.h"

namespace sf {

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float value);  ///< metres
    float height() const { return _height; }
    void SetHeight(float value);  ///< metres, end to end
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return _direction; }
    void SetDirection(int value);
    ColliderShape shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

}  // namespace sf
