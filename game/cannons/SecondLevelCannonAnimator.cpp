/*
 * Kicks both barrels in the same call with equal distance and time; a missing barrel doesn't stop
 * the other.
 */
#include "game/cannons/SecondLevelCannonAnimator.h"

#include "engine/core/Transform.h"
#include "game/cannons/BarrelRecoil.h"

namespace sf {

void SecondLevelCannonAnimator::AnimateShot() {
    if (Transform* barrel = _barrel1.Get()) BarrelRecoil::Kick(*barrel, kKickDistance, kKickTime);
    if (Transform* barrel = _barrel2.Get()) BarrelRecoil::Kick(*barrel, kKickDistance, kKickTime);
}

}  // namespace sf
