// How far a courier reaches: the trigger volume every courier (the character, an assistant)
// touches sources, receivers and zones with, and the character's solid body. Zones that must
// agree with what the character touches (a cannon's deploy pad) are sized from these.
#pragma once

namespace sf {

struct CourierReach {
    static constexpr float kCollectRadius = 1.0f;         ///< metres of a courier's trigger volume
    static constexpr float kCharacterBodyRadius = 0.45f;  ///< metres of the character's solid collider
};

}  // namespace sf
