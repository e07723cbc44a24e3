// The character: a stocky builder in blue overalls with orange sleeves and a yellow helmet,
// readable from the high game camera; its legs and arms are posed by a rig from the animator
// (a run on "Speed", arms raised under the stack on layer 1). It carries its stack on its
// hands, shows the hand-over timer ring over its head while the ring fills, and is a dynamic
// body of mass 1 with a trigger volume that touches machines, receivers and money. A deployed
// cannon is set down on the centre of the deploy zone it stands in, and a red "MAX" tag rides
// on top of its stack while the stack is full. Empty-handed it shoots the enemies in its gun
// range with a hand gun whose model grows with the damage level.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/carrying/CourierReach.h"

namespace sf {

struct CourierData;
struct UpgradeSetData;

class PlayerTemplate {
public:
    PlayerTemplate() = delete;

    static constexpr float kCollectRadius = CourierReach::kCollectRadius;  ///< metres of the trigger volume
    static constexpr float kMoneyReachRadius = 2.2f;  ///< metres within which pickups fly to the character
    static constexpr float kBodyRadius = CourierReach::kCharacterBodyRadius;  ///< metres of the solid collider
    static constexpr float kMass = 1;                                         ///< the movement's impulses assume 1
    static constexpr float kDrag = 1;                                         ///< 1/s, a little, so a push fades
    static constexpr float kRingHeight = 2.45f;                               ///< metres, the timer ring's centre
    static constexpr float kGunRange = 5.5f;                                  ///< metres, radius of the gun's range
    static constexpr float kShotCooldown = 0.6f;  ///< seconds between gun shots at fire speed 1
    /// Where a deployed cannon is put off a deploy zone, from the character; on a zone it goes
    /// to the zone's centre (DropPointToZone).
    static constexpr Vec3 kDropPoint{0, 0.06f, 1.5f};

    /// `courier` tunes the stack, the pace and the movement; `upgrades` gives the five upgrade
    /// lines. Both are copied. The money pool (Player::SetMoneyPool) and the gun's bullet pool
    /// (PlayerGun::SetPool) are the builder's to hand over.
    static Template Make(const CourierData& courier, const UpgradeSetData& upgrades);
    /// With the default tuning of both (as a fixture's character).
    static Template Make();
};

}  // namespace sf
