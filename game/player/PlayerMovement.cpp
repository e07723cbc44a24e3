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
    // A live _input means already subscribed; connecting again would run each handler twice per
    // event.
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
    // The stick's y becomes world z, so an offset of (0, 50) ends up as the direction (0, 0, 1).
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
    // Falls 0.2 s after the touch that began the wait, even if that touch has ended since.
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
    // At rate 10 and a step of 0.02 s each step covers 0.2 of the remaining turn; the clamp keeps
    // high rates from overshooting the target.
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

    Vec3 wanted = _movementVector * speed;
    if (hasDirection)
        wanted = AlongContacts(wanted);
    else
        _slide = {};  // coasting, it slides as the contacts leave it
    _rigidbody->AddImpulse(wanted - _rigidbody->velocity());

    const float fullSpeed = _parameters->Speed();
    // A line authored at speed 0 would feed the animator a division by zero.
    OnTakeInput.Raise(fullSpeed > 0 ? _rigidbody->velocity().Length() / fullSpeed : 0.0f);
}

// Pressed into walls, posts and corners, the run keeps what is left of it along them at its full
// speed: the part that pushes into each contact is taken off (the tangent is kept), so the body
// slides along a wall at a slant instead of creeping at the sine of its angle, and glides round a
// post's corner instead of hanging on it. A push dead-on into a flat wall leaves nothing: it stops.
//
// Once sliding, the run keeps the way it slides while the joystick still leans that way: running
// along a wall into a post sticking out of it, the corner turns that way out round the post. Were
// the joystick's own direction taken at the corner, a run leaning into the wall would be pushed
// back into the crease of wall and post and stay there.
Vec3 PlayerMovement::AlongContacts(Vec3 wanted) {
    std::array<Vec3, kMaxContacts> normals;
    const int count = _rigidbody->ContactNormals(normals);
    const float length = wanted.Length();
    if (length <= 0) return wanted;
    const Vec3 way = wanted / length;
    if (Vec3::Dot(_slide, way) < kSlideMinShare) _slide = {};  // steered off the slide

    bool pressed = false;
    const Vec3 own = Project(wanted, normals.data(), count, pressed);
    if (!pressed) {
        // Off every contact: a free run, but for a step or two after a corner let go mid-glide.
        if (count == 0 && !IsZero(_slide) && _slideGrace-- > 0) return _slide * length;
        _slide = {};
        return wanted;
    }
    _slideGrace = kSlideGraceSteps;
    const float left = own.Length();
    // The run's own way along the contacts becomes the slide unless it turns the slide back.
    if (left >= kSlideMinShare * length && (IsZero(_slide) || Vec3::Dot(own, _slide) > 0)) _slide = own / left;
    if (IsZero(_slide)) return own;  // head-on: the little that is left stays as little, no drift

    bool slidePressed = false;
    const Vec3 along = Project(_slide * length, normals.data(), count, slidePressed);
    const float alongLength = along.Length();
    if (alongLength < kSlideMinShare * length) return own;  // the slide is shut off: a crease
    return along * (length / alongLength);
}

// What is left of `v` once the parts pushing into the contacts are taken off, one contact after
// another; zero in a crease (still pushing into one after a second round).
Vec3 PlayerMovement::Project(Vec3 v, const Vec3* normals, int count, bool& pressed) {
    const float length = v.Length();
    for (int pass = 0; pass < 2; ++pass) {
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const float into = Vec3::Dot(v, normals[i]);
            if (into >= -1e-4f * length) continue;  // along it, or off it
            v -= normals[i] * into;
            changed = pressed = true;
        }
        if (!changed) return v;
    }
    return {};
}

}  // namespace sf
