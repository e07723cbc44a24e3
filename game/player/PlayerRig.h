// Poses the character's procedural body from its animator every frame: the legs and arms swing
// with "Speed" and the body bobs and leans into the run; on the carrying layer (1) the arms rise
// forward under the stack; on the gun layer (2) the right arm points at the animator's aim target.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class Animator;
class Transform;

class PlayerRig : public Component {
public:
    float legSwing = 38;           ///< degrees of leg swing at full running speed
    float armSwing = 30;           ///< degrees of free arm swing at full running speed
    float strideRate = 15;         ///< radians of stride phase per second at full running speed
    float bob = 0.07f;             ///< metres the body rises at each step at full speed
    float lean = 9;                ///< degrees the body leans forward at full speed
    float carryArmPitch = -80;     ///< degrees: arms held forward under the stack
    float carryBlendTime = 0.15f;  ///< seconds the arms take to rise or drop
    float armRoll = 12;            ///< degrees the free arms hang out from the body
    float gunArmPitch = -90;       ///< degrees: the gun arm held straight forward when it aims at nothing

    // Parts of the character's own tree: the upper body and the hip and shoulder pivots.
    void SetParts(Animator* animator, Transform* body, Transform* leftLeg, Transform* rightLeg, Transform* leftArm,
                  Transform* rightArm);

    /// 0 (arms free) to 1 (arms under the stack), following layer 1's weight.
    float CarryAmount() const { return _carry; }
    /// Stride phase, radians; it advances only while the character runs.
    float Phase() const { return _phase; }
    /// 0 (hanging) to 1 (raised with the gun), layer 2's weight.
    float GunAmount() const;

    void LateUpdate() override;

private:
    /// The right arm's rotation, relative to its parent, pointing the hand at the aim target.
    Quat GunArmRotation() const;

    Animator* _animator = nullptr;
    Transform* _body = nullptr;
    Transform* _leftLeg = nullptr;
    Transform* _rightLeg = nullptr;
    Transform* _leftArm = nullptr;
    Transform* _rightArm = nullptr;
    Vec3 _bodyRest{};
    float _phase = 0;
    float _carry = 0;
};

}  // namespace sf
