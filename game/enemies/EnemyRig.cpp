#include "game/enemies/EnemyRig.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace sf {
namespace {

const int kRunState = Animator::StringToHash("Run");
const int kAttackState = Animator::StringToHash("Attack");
const int kDeadState = Animator::StringToHash("Dead");
constexpr float kFallTime = 0.45f;     // seconds to lie down after the killing hit
constexpr float kFallPitch = 85;       // degrees forward, onto its face
constexpr float kFallRoll = 20;        // degrees to one side as it lands
constexpr float kFallFlatten = 0.55f;  // share of its front-to-back depth kept lying (the squash)

}  // namespace

void EnemyRig::SetParts(Animator* animator, NavAgent* agent, Transform* body, Transform* leftLeg, Transform* rightLeg) {
    _animator = animator;
    _agent = agent;
    _body = body;
    _leftLeg = leftLeg;
    _rightLeg = rightLeg;
    if (_body) _bodyRest = _body->localPosition();
    if (_body && _body->parent()) _figureScale = _body->parent()->localScale();
}

void EnemyRig::LateUpdate() {
    if (!_animator || !_body) return;
    const int state = _animator->currentStateId(0);
    const float stateTime = _animator->stateTime(0);

    float speed = 0;
    if (state == kRunState && _agent && _agent->enabled()) {
        const Vec3 v = _agent->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    _phase += speed * strideRate * Time::deltaTime() / 3.5f;
    const float amount = std::min(speed / 2.0f, 1.0f);
    const float swing = std::sin(_phase) * legSwing * amount;
    if (_leftLeg) _leftLeg->SetLocalEulerAngles({swing, 0, 0});
    if (_rightLeg) _rightLeg->SetLocalEulerAngles({-swing, 0, 0});

    Vec3 offset{};
    float pitch = 0, roll = 0;
    if (state == kRunState) {
        offset.y = std::fabs(std::sin(_phase)) * 0.08f * amount;
        roll = std::sin(_phase) * wobble * amount;
    } else if (state == kAttackState && attackPeriod > 0) {
        // A quick lunge that peaks when the hit lands, at the end of each period.
        const float t = std::fmod(stateTime, attackPeriod) / attackPeriod;
        const float k = t > 0.7f ? std::sin((t - 0.7f) / 0.3f * kPi) : 0.0f;
        offset.z = k * lunge;
        pitch = k * 25;
    }
    // Dead, the whole figure turns about and falls on its face about its feet, legs and all, with
    // a little roll, flattened as it lands. The game's camera is high: a figure lying on its back
    // shows it the same face and eyes as one standing, and a round body (the boss) the same round
    // shape; face down it shows its back. Turned about first it lies away from what it faced, so
    // it never falls into the building it was hitting.
    Vec3 fall{}, scale = Vec3::One();
    if (state == kDeadState) {
        const float k = std::min(stateTime / kFallTime, 1.0f);
        const float turn = 1 - (1 - k) * (1 - k);  // the turn leads, the topple follows
        fall = {kFallPitch * k * k, 180 * turn, kFallRoll * k * k};
        scale.z = 1 - (1 - kFallFlatten) * k * k;
    }
    if (Transform* figure = _body->parent()) {
        figure->SetLocalEulerAngles(fall);
        figure->SetLocalScale({_figureScale.x * scale.x, _figureScale.y * scale.y, _figureScale.z * scale.z});
    }
    // The hit layer leans the body back for as long as it is up.
    pitch -= 15 * _animator->GetLayerWeight(1);
    _body->SetLocalPosition(_bodyRest + offset);
    _body->SetLocalEulerAngles({pitch, 0, roll});
}

}  // namespace sf
