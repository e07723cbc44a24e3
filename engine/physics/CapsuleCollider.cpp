/*
 * Each setter brings its value into range and reports a change only when the stored value differs;
 * shape() packs the result into a ColliderShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace sf {

void CapsuleCollider::SetRadius(float value) {
    // Clamped before the comparison, so -1 on a radius of 0 is no change.
    value = std::max(value, 0.0f);
    if (value == _radius) return;
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    value = std::max(value, 0.0f);
    if (value == _height) return;
    _height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    value = std::clamp(value, 0, 2);
    if (value == _direction) return;
    _direction = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

}  // namespace sf
