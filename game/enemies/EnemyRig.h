// Poses an enemy's procedural body from its animator every frame: legs swing while it runs,
// the body lunges on each hit, leans back on the hit layer, and falls on its face when it dies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class Animator;
class NavAgent;
class Transform;

class EnemyRig : public Component {
public:
    float legSwing = 35;     ///< degrees at full running speed
    float strideRate = 9;    ///< radians of leg phase per metre walked
    float wobble = 0;        ///< degrees of side-to-side body roll while running (round kinds)
    float lunge = 0.35f;     ///< metres the body moves forward at each hit
    float attackPeriod = 1;  ///< seconds between hits (the kind's cooldown)

    // Parts of the enemy's own tree.
    void SetParts(Animator* animator, NavAgent* agent, Transform* body, Transform* leftLeg, Transform* rightLeg);

    void LateUpdate() override;

private:
    Animator* _animator = nullptr;
    NavAgent* _agent = nullptr;
    Transform* _body = nullptr;
    Transform* _leftLeg = nullptr;
    Transform* _rightLeg = nullptr;
    Vec3 _bodyRest{};
    Vec3 _figureScale = Vec3::One();  ///< the figure's (the body's parent's) scale standing
    float _phase = 0;
};

}  // namespace sf
