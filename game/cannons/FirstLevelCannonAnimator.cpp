/*
 * Passes each shot on to the shared barrel recoil, and does nothing without a barrel.
 */
#include "game/cannons/FirstLevelCannonAnimator.h"

#include "engine/core/Transform.h"
#include "game/cannons/BarrelRecoil.h"

namespace sf {

void FirstLevelCannonAnimator::AnimateShot() {
    if (Transform* barrel = _barrel.Get()) BarrelRecoil::Kick(*barrel, kKickDistance, kKickTime);
}

}  // namespace sf
