// Steers the character's body by the floating joystick: it runs along its own facing (pressed
// into walls and posts, along them at full speed), the joystick only sets the direction it turns
// towards. Both happen every physics step.
#pragma once

#include <array>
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
    /// Below this share of the run left along the obstacles the push counts as head-on: the body
    /// keeps only that little (as a plain contact would) instead of sliding at full speed.
    static constexpr float kSlideMinShare = 0.02f;
    /// Contacts met at once at most: a crease of a wall and a corner, a few more to spare.
    static constexpr int kMaxContacts = 4;
    /// Steps a slide goes on without a contact: gliding round a corner leaves it for a step.
    static constexpr int kSlideGraceSteps = 2;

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
    Vec3 AlongContacts(Vec3 wanted);
    static Vec3 Project(Vec3 v, const Vec3* normals, int count, bool& pressed);
    static bool IsZero(Vec3 v) { return v.SqrLength() < kZeroThreshold * kZeroThreshold; }

    float _rotationSpeed = 10;
    Vec3 _directionShift{};
    FollowingStack* _stack = nullptr;             ///< on this object
    UpgradableParameters* _parameters = nullptr;  ///< on this object
    Rigidbody* _rigidbody = nullptr;              ///< on this object
    Vec3 _direction{};
    Vec3 _movementVector{};
    Vec3 _slide{};        ///< unit way along the obstacles the run is sliding, or zero
    int _slideGrace = 0;  ///< steps the slide may still go on without a contact
    Quat _targetRotation{};
    Quat _deltaRotation{};
    bool _touchStarted = false;
    RoutineHandle _touchStartedRoutine;
    Ref<TouchInput> _input;                        ///< the input listened to, while subscribed
    std::vector<ScopedConnection> _subscriptions;  ///< to its events
    bool _started = false;
};

}  // namespace sf
