/*
 * Clamps the radius to zero or more and describes it as a circle; ShapeChanged is called only when
 * the stored value changes.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace sf {

void SphereCollider::SetRadius(float value) {
    value = std::max(value, 0.0f);
    if (value == _radius) return;
    _radius = value;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = center();
    s.radius = _radius;
    return s;
}

}  // namespace sf
