/*
 * Reports shape and lifetime changes to the scene's PhysicsWorld, which OnEnable looks up once and
 * keeps until OnDestroy. Before the first OnEnable _world is null, so the setters just store their
 * values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
    if (value == _isTrigger) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 value) {
    if (value == _center) return;
    _center = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // While a fixture exists, the body it sits on counts, without a look at the parents.
    if (_fixture) return _body;
    // Not built yet (or switched off): the body it would join.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkDirty(*this);
}

void Collider::OnEnable() {
    if (!_world) _world = &scene().GetOrAddSystem<PhysicsWorld>();
    _world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (_world) _world->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (_world) _world->ColliderDestroyed(*this);
    // From here on ShapeChanged and OnDisable do nothing.
    _world = nullptr;
}

}  // namespace sf
