// Steers the character's body by the floating joystick: it always runs along its own facing,
// the joystick only sets the direction it turns towards. Both happen every physics step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"

namespace sf {

class FollowingStack;
class Rigidbody;
class TouchInput;
class UpgradableParameters;

class PlayerMovement : public Component {
public:
    static constexpr float kSoftStartTime = 0.2f;      ///< seconds of gentle acceleration after a touch begins
    static constexpr float kSoftStartFactor = 0.3f;    ///< share of the way to full run per step during it
    static constexpr float kStopFactor = 0.5f;         ///< share of the running vector lost per step without input
    static constexpr float kZeroThreshold = 0.00001f;  ///< shorter directions count as none
    /// Below this share of the wanted speed the body counts as held up by a wall or a corner.
    static constexpr float kBlockedShare = 0.7f;
    /// Slower than this (m/s) the body is stopped head-on: nothing is left to slide along.
    static constexpr float kSlideMinSpeed = 0.1f;

    /// Every physics step: the body's speed over the parameters' Speed (the running animation's input).
    Event<float> OnTakeInput;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Joystick handlers (public so that a scripted driver can feed them too).
    /// Any deflection gives full speed; only the direction of the offset counts.
    void TakeInputVector(Vec2 offset);
    void SetZeroDirection();
    void SetTouchStarted(Vec2 position);

    Vec3 Direction() const { return _direction; }
    Vec3 MovementVector() const { return _movementVector; }
    bool TouchStarted() const { return _touchStarted; }

    // Authored.
    /// Turning rate, 1/s: the rotation eases this share per second towards the target.
    void SetRotationSpeed(float rate) { _rotationSpeed = rate; }
    /// Euler angles (degrees) composed after the joystick direction when turning.
    void SetDirectionShift(Vec3 euler) { _directionShift = euler; }
    /// The carried stack, read for its count; the one on this object when not set.
    void SetStack(FollowingStack* stack) { _stack = stack; }

private:
    Routine ClearTouchStarted();
    void Subscribe();
    void Unsubscribe();
    void Turn();
    void Run();
    static bool IsZero(Vec3 v) { return v.SqrLength() < kZeroThreshold * kZeroThreshold; }

    float _rotationSpeed = 10;
    Vec3 _directionShift{};
    FollowingStack* _stack = nullptr;             ///< on this object
    UpgradableParameters* _parameters = nullptr;  ///< on this object
    Rigidbody* _rigidbody = nullptr;              ///< on this object
    Vec3 _direction{};
    Vec3 _movementVector{};
    Vec3 _wantedVelocity{};  ///< asked of the body in the last step
    Quat _targetRotation{};
    Quat _deltaRotation{};
    bool _touchStarted = false;
    RoutineHandle _touchStartedRoutine;
    Ref<TouchInput> _input;                        ///< the input listened to, while subscribed
    std::vector<ScopedConnection> _subscriptions;  ///< to its events
    bool _started = false;
};

}  // namespace sf
