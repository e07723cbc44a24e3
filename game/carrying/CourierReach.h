// How far a courier reaches: the trigger volume every courier (the character, an assistant)
// touches sources, receivers and zones with, and the character's solid body. Zones with a rim
// drawn on the ground (deploy pads, a deployed cannon's zone, the bin) are sized from these so
// they answer the moment the character's body meets that rim, as it looks from the camera.
#pragma once

namespace sf {

struct CourierReach {
    static constexpr float kCollectRadius = 1.0f;         ///< metres of a courier's trigger volume
    static constexpr float kCharacterBodyRadius = 0.45f;  ///< metres of the character's solid collider

    /// Metres of a zone's trigger that the courier volume touches exactly when the character's
    /// body reaches the rim `rimRadius` from the zone's centre. Rims under 0.55 m cannot be met
    /// this way; no zone has one that small.
    static constexpr float TriggerRadiusForRim(float rimRadius) {
        return rimRadius + kCharacterBodyRadius - kCollectRadius;
    }
};

}  // namespace sf
