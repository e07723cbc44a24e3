/*
 * Starts and stops the looping effects as one unit, with _isAnimating letting further items join a
 * run in progress. The pipes move relative to recorded rest positions, so RecordRestPositions must
 * run before Start; a pipe without one stays still.
 */
#include "game/machines/MachineWorkAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"

namespace sf {
namespace {

/// Moves only the world y of `t`, from where it is when the tween starts.
Tween MoveWorldY(TweenManager& tweens, Transform& t, float y, float duration) {
    Transform* moved = &t;  // the tween belongs to this object and ends with it
    // Only the first component of the Vec4 carries a value; x and z are read afresh on each step
    // and kept.
    return tweens.To(
        t.gameObject(),
        [moved] {
            return Vec4{moved->position().y, 0, 0, 0};
        },
        [moved](Vec4 v) {
            Vec3 p = moved->position();
            p.y = v.x;
            moved->SetPosition(p);
        },
        Vec4{y, 0, 0, 0}, duration);
}

}  // namespace

void MachineWorkAnimation::RecordRestPositions() {
    for (Transform* pipe : _pipes) _startPipePos.push_back(pipe->position());
}

bool MachineWorkAnimation::Start(TweenManager& tweens) {
    if (_isAnimating) return false;
    _isAnimating = true;
    if (_machineBody)
        _machineShake =
            tweens.ShakeScale(*_machineBody, kShakeDuration, kShakeStrength, 1, 1).SetLoops(-1, LoopType::Restart);
    for (ParticleEffect* smoke : _smokes) smoke->Play();
    _pipeUpDown.clear();
    // The target comes from the recorded height, not the current one, so repeated runs cannot
    // creep upwards: a pipe resting at 1.0 always heads for 1.2.
    for (size_t i = 0; i < RestingPipes(); ++i)
        _pipeUpDown.push_back(
            MoveWorldY(tweens, *_pipes[i], _startPipePos[i].y + kPipeRise, kPipeBobTime).SetLoops(-1, LoopType::Yoyo));
    return true;
}

void MachineWorkAnimation::Stop(TweenManager& tweens) {
    _isAnimating = false;
    _machineShake.Kill();
    if (_machineBody) tweens.Scale(*_machineBody, Vec3::One(), kSettleTime);
    // The endless bobbing has to end before the settling tweens start, or both would keep writing
    // the same height.
    for (Tween& t : _pipeUpDown) t.Kill();
    for (size_t i = 0; i < RestingPipes(); ++i) MoveWorldY(tweens, *_pipes[i], _startPipePos[i].y, kSettleTime);
    for (ParticleEffect* smoke : _smokes) smoke->Stop();
}

}  // namespace sf
