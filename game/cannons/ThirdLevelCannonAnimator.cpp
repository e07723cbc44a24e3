#include "game/cannons/ThirdLevelCannonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/cannons/BarrelRecoil.h"

namespace sf {

void ThirdLevelCannonAnimator::AnimateShot() {
    Transform* barrel = _barrel.Get();
    if (!barrel) return;
    // The spin target is taken from the world z angle but played on the local rotation, in the
    // mode that turns through the whole difference instead of the shortest way.
    const float worldZ = barrel->eulerAngles().z;
    scene().tweens().LocalRotate(*barrel, {0, 0, worldZ + kSpinDegrees}, kSpinTime, RotateMode::FastBeyond360);
    BarrelRecoil::Kick(*barrel, kKickDistance, kKickTime);
}

void ThirdLevelCannonAnimator::ResetRotation() {
    if (Transform* barrel = _barrel.Get()) barrel->SetRotation(Quat::Identity());
}

}  // namespace sf
