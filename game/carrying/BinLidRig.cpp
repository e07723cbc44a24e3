/*
 * Turns the animator's current state into a lid angle by moving an openness value between 0 and 1.
 */
#include "game/carrying/BinLidRig.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sf {
namespace {

const int kOpenState = Animator::StringToHash("trashcan_Open1");

}  // namespace

void BinLidRig::SetParts(Animator* animator, Transform* lid) {
    _animator = animator;
    _lid = lid;
}

void BinLidRig::LateUpdate() {
    if (!_animator || !_lid) return;
    const float dt = Time::deltaTime();
    // With openTime 0.15, a frame of 0.03 seconds adds 0.2. A time of zero or less completes the
    // swing in one frame.
    if (_animator->currentStateId(0) == kOpenState)
        _open = std::min(_open + (openTime > 0 ? dt / openTime : 1.0f), 1.0f);
    else
        _open = std::max(_open - (closeTime > 0 ? dt / closeTime : 1.0f), 0.0f);
    // Eased out, so the lid flips up quickly and settles.
    const float k = 1 - (1 - _open) * (1 - _open);
    // Half open gives k = 0.75, so 82.5 of 110 degrees.
    _lid->SetLocalEulerAngles({openAngle * k, 0, 0});
}

}  // namespace sf
