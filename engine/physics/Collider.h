// Base of the shapes that take part in physics on the ground plane. A collider is solid or a
// trigger; it belongs to the nearest Rigidbody on its object or a parent, or is static when
// there is none (a static collider follows its transform when code moves it). Switching it
// off (or deactivating or destroying its object) ends its contacts with exit callbacks.
//
// The outline is taken from the object's scale and, on a child of its body, its offset from
// the body when the collider is built: at the first physics step after it is switched on and
// after each change of its own settings. Changing the scale or the child's local pose later
// does not reshape it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Fixture;
class b2Body;

namespace sf {

class PhysicsWorld;
class Rigidbody;

/// A collider's outline in its object's own frame, before the object's scale.
struct ColliderShape {
    enum class Kind : uint8_t { Circle, Box, Capsule };
    Kind kind = Kind::Circle;
    Vec3 center{};
    float radius = 0.5f;  ///< circle and capsule, metres
    Vec3 size{1, 1, 1};   ///< box, full edge lengths in metres (y is ignored)
    float height = 2;     ///< capsule, end to end in metres
    int direction = 1;    ///< capsule axis: 0 = x, 1 = y (a circle on the ground), 2 = z
};

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    /// Takes effect at the next physics step. Overlaps that hold on both sides of the change
    /// carry on without exit and enter; those that no longer count end with exit.
    void SetIsTrigger(bool value);
    /// Offset of the shape in the object's frame (metres, scaled with the object).
    Vec3 center() const { return _center; }
    void SetCenter(Vec3 value);

    /// The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The shape changed: the world rebuilds it before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    b2Fixture* _fixture = nullptr;
    b2Body* _staticBody = nullptr;  ///< owned when the collider has no Rigidbody
    Rigidbody* _body = nullptr;     ///< the body the fixture sits on
    int _pairHead = -1;             ///< first of the trigger pairs it takes part in (a list through the pairs)
    int _pairCount = 0;
    Vec3 _center{};
    Vec3 _staticPosition{};  ///< pose the static body was last placed at
    Quat _staticRotation{};
    int _registry = -1;  ///< index in the world's list of live colliders
    int _layer = 0;      ///< layer the fixture was filtered with
    bool _isTrigger = false;
    bool _heard = false;  ///< someone hears its trigger contacts (see PhysicsWorld)
    bool _dirty = false;  ///< waiting in the world's rebuild list
};

}  // namespace sf
