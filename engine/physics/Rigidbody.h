// A physics body on the ground plane: dynamic (moved by velocity, forces and contacts) or
// kinematic (moved only by code). Height is not simulated: the step writes x and z back to
// the transform and leaves y alone; rotation is simulated only about the vertical axis.
// Bodies never sleep, so triggers keep seeing them.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace sf {

class PhysicsWorld;

enum class ForceMode : uint8_t {
    Force,           ///< newtons, applied over the next step
    Acceleration,    ///< m/s², applied over the next step whatever the mass
    Impulse,         ///< newton-seconds: the velocity changes at once by impulse / mass
    VelocityChange,  ///< m/s: the velocity changes at once, whatever the mass
};

enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionZ = 2,
    FreezeRotationY = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Kinematic bodies ignore forces and impulses and are not pushed by contacts. Note that
    /// two bodies meet only if at least one is dynamic: a kinematic body does not see static
    /// triggers.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    /// Kilograms (> 0).
    float mass() const { return _mass; }
    void SetMass(float value);
    /// Linear drag, 1/s: each step the velocity is divided by (1 + step * drag).
    float drag() const { return _drag; }
    void SetDrag(float value);
    /// Angular drag about the vertical axis, 1/s.
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints value);

    /// m/s on the ground plane; y is always 0 (height is not simulated).
    Vec3 velocity() const;
    /// y is ignored.
    void SetVelocity(Vec3 v);
    /// Degrees per second about the vertical axis (positive turns +z towards +x).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    Vec3 position() const;
    /// The pending MoveRotation target if there is one, else the transform's rotation.
    Quat rotation() const;

    /// The directions the body is held off in: for each solid contact it touches now with
    /// something it cannot push (a static collider or a kinematic body), the contact's normal on
    /// the ground plane, pointing out of that thing towards this body (unit length, y = 0).
    /// Triggers on either side and dynamic bodies (this body shoves them) do not count. As the
    /// last physics step left the bodies. Writes at most `out.size()`; returns how many it wrote.
    int ContactNormals(std::span<Vec3> out) const;

    /// Dynamic bodies only; y is ignored.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }
    /// Moves the body to `p` during the next step: a kinematic body sweeps there and pushes
    /// what is in the way; a dynamic one is placed there and the step then moves it on by its
    /// velocity. The transform takes `p.y` as given.
    void MovePosition(Vec3 p);
    /// Turns the body to `r` during the next step. Only the yaw is simulated; the transform
    /// receives `r` whole.
    void MoveRotation(Quat r);

    /// While set, the transform leads (a navigation agent moves it): each step places the body
    /// at the transform and the step does not write the body's position back. The body stays
    /// dynamic, so triggers see it and it pushes other bodies. Clearing it stops the body.
    bool followTransform() const { return _followTransform; }
    void SetFollowTransform(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void ApplySettings();

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    Vec3 _writtenPosition{};  ///< transform pose after the last write, to notice code moving it
    Quat _writtenRotation{};
    Vec3 _pendingVelocity{};  ///< velocity set before the body exists
    Vec3 _movePosition{};
    Quat _moveRotation{};
    Vec3 _savedVelocity{};  ///< a kinematic sweep's own velocity, restored after the step
    float _savedAngularVelocity = 0;
    float _preStepX = 0, _preStepY = 0, _preStepAngle = 0;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    int _registry = -1;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    bool _isKinematic = false;
    bool _followTransform = false;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _sweeping = false;
    bool _massDirty = true;
};

}  // namespace sf
