#include "game/player/PlayerMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/carrying/FollowingStack.h"
#include "game/common/Helper.h"
#include "game/input/TouchInput.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {

void PlayerMovement::Awake() {
    _parameters = GetComponent<UpgradableParameters>();
    _rigidbody = GetComponent<Rigidbody>();
    if (!_stack) _stack = GetComponent<FollowingStack>();
}

void PlayerMovement::Start() {
    _started = true;
    Subscribe();
}

// The first subscription waits for Start (the input may be created after the character);
// a later re-enable listens again at once.
void PlayerMovement::OnEnable() {
    if (_started) Subscribe();
}

void PlayerMovement::OnDisable() { Unsubscribe(); }

void PlayerMovement::Subscribe() {
    if (_input) return;
    TouchInput* input = TouchInput::Instance();
    if (!input) return;
    _input = input;
    _subscriptions.clear();  // what is left belongs to an input that is gone
    _subscriptions.emplace_back(input->OnTouchBegan.Add(this, &PlayerMovement::SetTouchStarted));
    _subscriptions.emplace_back(input->OnTouchStay.Add(this, &PlayerMovement::TakeInputVector));
    _subscriptions.emplace_back(input->OnTouchEnded.Add(this, &PlayerMovement::SetZeroDirection));
}

void PlayerMovement::Unsubscribe() {
    _subscriptions.clear();
    _input.Reset();
}

void PlayerMovement::TakeInputVector(Vec2 offset) {
    const Vec3 world{offset.x, 0, offset.y};
    const float length = world.Length();
    _direction = length > kZeroThreshold ? world / length : Vec3{};
}

void PlayerMovement::SetZeroDirection() { _direction = {}; }

void PlayerMovement::SetTouchStarted(Vec2) {
    _touchStarted = true;
    // A touch during the soft start does not prolong it.
    if (!IsRoutineRunning(_touchStartedRoutine)) _touchStartedRoutine = StartRoutine(ClearTouchStarted());
}

Routine PlayerMovement::ClearTouchStarted() {
    co_await Helper::GetWait(kSoftStartTime);
    _touchStartedRoutine = {};
    _touchStarted = false;
}

void PlayerMovement::FixedUpdate() {
    if (!_rigidbody || !_parameters) return;
    Turn();
    Run();
}

void PlayerMovement::Turn() {
    if (IsZero(_direction)) return;
    _targetRotation = Quat::LookRotation(_direction, Vec3::Up()) * Quat::Euler(_directionShift);
    const float t = std::clamp(_rotationSpeed * Time::fixedDeltaTime(), 0.0f, 1.0f);
    _deltaRotation = Quat::Nlerp(_rigidbody->rotation(), _targetRotation, t);
    _rigidbody->MoveRotation(_deltaRotation);
}

void PlayerMovement::Run() {
    const bool carrying = _stack && _stack->Count() > 0;
    const float speed = carrying ? _parameters->SpeedWCargo() : _parameters->Speed();
    const bool hasDirection = !IsZero(_direction);
    const Vec3 forward = transform().forward();
    if (!hasDirection)
        _movementVector = Vec3::Lerp(_movementVector, Vec3{}, kStopFactor);
    else if (_touchStarted)
        _movementVector = Vec3::Lerp(_movementVector, forward, kSoftStartFactor);
    else
        _movementVector = forward;

    // Held up by a wall or a corner, the body keeps the part of the run the contact left it (its
    // velocity after the solve) at full speed: it slides along edges and round corners instead of
    // creeping along at the sine of its angle to them, or hanging on a post's corner.
    Vec3 wanted = _movementVector * speed;
    const Vec3 velocity = _rigidbody->velocity();
    const Vec3 flat{velocity.x, 0, velocity.z};
    const float asked = _wantedVelocity.Length(), got = flat.Length();
    if (hasDirection && !_touchStarted && asked > 0 && got > kSlideMinSpeed && got < kBlockedShare * asked &&
        Vec3::Dot(flat, _wantedVelocity) > 0)
        wanted = flat / got * speed;
    _wantedVelocity = wanted;
    _rigidbody->AddImpulse(wanted - velocity);

    const float fullSpeed = _parameters->Speed();
    // A line authored at speed 0 would feed the animator a division by zero.
    OnTakeInput.Raise(fullSpeed > 0 ? _rigidbody->velocity().Length() / fullSpeed : 0.0f);
}

}  // namespace sf
