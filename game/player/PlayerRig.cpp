#include "game/player/PlayerRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/AnimatorSwitch.h"
#include "game/player/PlayerGun.h"

namespace sf {

void PlayerRig::SetParts(Animator* animator, Transform* body, Transform* leftLeg, Transform* rightLeg,
                         Transform* leftArm, Transform* rightArm) {
    _animator = animator;
    _body = body;
    _leftLeg = leftLeg;
    _rightLeg = rightLeg;
    _leftArm = leftArm;
    _rightArm = rightArm;
    if (_body) _bodyRest = _body->localPosition();
}

void PlayerRig::LateUpdate() {
    if (!_animator) return;
    const float dt = Time::deltaTime();
    // "Speed" is the body's speed over the running speed: 1 at a full run.
    const float speed = std::clamp(_animator->GetFloat(AnimatorSwitch::Speed()), 0.0f, 1.5f);
    const float amount = std::min(speed, 1.0f);
    _phase = std::fmod(_phase + speed * strideRate * dt, 2 * kPi);

    const float carryTarget = _animator->GetLayerWeight(AnimatorSwitch::kCarryLayer);
    const float blendStep = carryBlendTime > 0 ? dt / carryBlendTime : 1.0f;
    _carry =
        _carry < carryTarget ? std::min(_carry + blendStep, carryTarget) : std::max(_carry - blendStep, carryTarget);

    const float s = std::sin(_phase);
    const float legs = s * legSwing * amount;
    if (_leftLeg) _leftLeg->SetLocalEulerAngles({legs, 0, 0});
    if (_rightLeg) _rightLeg->SetLocalEulerAngles({-legs, 0, 0});

    // Free arms swing against the legs; carrying, they hold still under the stack with a
    // slight bounce of the steps.
    const float free = s * armSwing * amount;
    const float held = carryArmPitch + s * 4 * amount;
    const float roll = armRoll * (1 - _carry);
    if (_leftArm) _leftArm->SetLocalEulerAngles({free + (held - free) * _carry, 0, -roll});
    if (_rightArm) {
        _rightArm->SetLocalEulerAngles({-free + (held + free) * _carry, 0, roll});
        // The gun arm: from the pose above to the aim, as far as the gun layer has risen.
        if (const float gun = GunAmount(); gun > 0)
            _rightArm->SetLocalRotation(Quat::Slerp(_rightArm->localRotation(), GunArmRotation(), gun));
    }

    if (_body) {
        _body->SetLocalPosition(_bodyRest + Vec3{0, std::fabs(s) * bob * amount, 0});
        _body->SetLocalEulerAngles({lean * amount, 0, 0});
    }
}

float PlayerRig::GunAmount() const {
    return _animator ? std::clamp(_animator->GetLayerWeight(PlayerGun::kArmLayer), 0.0f, 1.0f) : 0.0f;
}

Quat PlayerRig::GunArmRotation() const {
    const Quat forward = Quat::Euler(gunArmPitch, 0, 0);
    const Transform* target = _animator ? _animator->aimTarget() : nullptr;
    const float aim = _animator ? std::clamp(_animator->aimWeight(), 0.0f, 1.0f) : 0.0f;
    const Transform* parent = _rightArm->parent();
    if (!target || aim <= 0 || !parent) return forward;
    // The arm hangs along its -y: turn that onto the line from the shoulder to the target.
    Vec3 towards = parent->InverseTransformDirection(target->position() - _rightArm->position());
    if (towards.Length() < 0.01f) return forward;
    const Quat aimed = Quat::FromToRotation(Vec3{0, -1, 0}, towards.Normalized());
    return Quat::Slerp(forward, aimed, aim);
}

}  // namespace sf
