/*
 * Holds a body's settings and forwards them to a Box2D body, turning ground-plane vectors (x, z)
 * into Box2D's (x, y). Setters store their value first, so it is kept while no Box2D body exists,
 * and ApplySettings pushes the stored values across. Mass changes and move requests only set flags
 * here. The enable, disable and destroy hooks pass this component to the scene's PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace sf {

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetIsKinematic(bool value) {
    // Without this return, repeating `true` would zero the velocity of a kinematic body already in
    // motion.
    if (value == _isKinematic) return;
    _isKinematic = value;
    // A body turned kinematic stops: from now on only code moves it.
    if (value) {
        SetVelocity({});
        SetAngularVelocity(0);
    }
    ApplySettings();
}

void Rigidbody::SetMass(float value) {
    // Zero and negative masses become 0.0001, so the impulse case of AddForce never divides by
    // zero.
    value = std::max(value, 1e-4f);
    if (value == _mass) return;
    _mass = value;
    _massDirty = true;
}

void Rigidbody::SetDrag(float value) {
    _drag = std::max(value, 0.0f);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float value) {
    _angularDrag = std::max(value, 0.0f);
    ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    _constraints = value;
    ApplySettings();
}

void Rigidbody::ApplySettings() {
    if (!_body) return;
    b2BodyType type = _isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (_body->GetType() != type) _body->SetType(type);
    _body->SetLinearDamping(_drag);
    _body->SetAngularDamping(_angularDrag);
    _body->SetFixedRotation(HasFlag(_constraints, RigidbodyConstraints::FreezeRotationY));
    // SetType and SetFixedRotation can make Box2D recompute the mass from the fixtures, so the
    // stored mass is marked as due again.
    _massDirty = true;
}

Vec3 Rigidbody::velocity() const {
    if (!_body) return _pendingVelocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, 0, v.y};
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!_body) {
        _pendingVelocity = {v.x, 0, v.z};
        return;
    }
    _body->SetLinearVelocity(b2Vec2(v.x, v.z));
}

// Box2D angles grow from x towards z, the opposite of the engine's yaw, hence the minus sign here
// and in SetAngularVelocity.
float Rigidbody::angularVelocity() const { return _body ? -_body->GetAngularVelocity() * kRad2Deg : 0.0f; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (_body) _body->SetAngularVelocity(-degreesPerSecond * kDeg2Rad);
}

int Rigidbody::ContactNormals(std::span<Vec3> out) const {
    if (!_body || !_body->IsEnabled()) return 0;
    int n = 0;
    for (const b2ContactEdge* e = _body->GetContactList(); e && static_cast<size_t>(n) < out.size(); e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        if (e->other->GetType() == b2_dynamicBody) continue;
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        // The manifold's normal points from fixture A to fixture B.
        b2Vec2 normal = c->GetFixtureB()->GetBody() == _body ? m.normal : -m.normal;
        // Normalize returns the length it found; a vector too short to have a direction is
        // skipped, so results keep unit length.
        if (normal.Normalize() < b2_epsilon) continue;
        out[static_cast<size_t>(n++)] = {normal.x, 0, normal.y};
    }
    return n;
}

Vec3 Rigidbody::position() const { return transform().position(); }

// Returning the pending target lets several turns made before one step build on each other.
Quat Rigidbody::rotation() const { return _hasMoveRotation ? _moveRotation : transform().rotation(); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            if (_body) _body->ApplyForceToCenter(b2Vec2(force.x, force.z), true);
            break;
        case ForceMode::Acceleration:
            if (_body) _body->ApplyForceToCenter(b2Vec2(force.x * _mass, force.z * _mass), true);
            break;
        // With mass 2, an impulse of 4 along x adds 2 m/s. Going through SetVelocity also works
        // before the body exists.
        case ForceMode::Impulse: SetVelocity(velocity() + Vec3{force.x, 0, force.z} / _mass); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + Vec3{force.x, 0, force.z}); break;
    }
}

void Rigidbody::MovePosition(Vec3 p) {
    // Only records the target; a later call before it is used replaces it.
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quat r) {
    _moveRotation = r.Normalized();
    _hasMoveRotation = true;
}

void Rigidbody::SetFollowTransform(bool value) {
    // Clearing a flag that is already clear must not stop a moving body.
    if (value == _followTransform) return;
    _followTransform = value;
    if (!value) SetVelocity({});
}

void Rigidbody::OnEnable() {
    // The world is looked up once and kept until OnDestroy.
    if (!_world) _world = &scene().GetOrAddSystem<PhysicsWorld>();
    _world->BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->BodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    if (_world) _world->BodyDestroyed(*this);
    _world = nullptr;
}

}  // namespace sf
