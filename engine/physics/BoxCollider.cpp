/*
 * Reports a size change only when the value differs, and packs the current size into a
 * ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

namespace sf {

void BoxCollider::SetSize(Vec3 value) {
    if (value == _size) return;
    _size = value;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = _size;
    return s;
}

}  // namespace sf
