// Object templates of the bullets in flight, one per bullet type, from the type's look: a
// ball of the look's colour and size that leaves a streak of its trail colour, a muzzle flash
// of the same colour at the cannon, and a burst of the impact colour where it lands.
#pragma once

#include "engine/core/Scene.h"
#include "game/data/AssetList.h"

namespace sf {

struct BulletLookData;
struct BulletsList;

class BulletTemplates {
public:
    BulletTemplates() = delete;

    static constexpr float kImpactTime = 0.5f;  ///< seconds the impact plays before the bullet returns to its pool

    /// A bullet named after its type, carrying a Bullet of that type with its flash,
    /// projectile (switched off until fired) and impact.
    static Template Make(const BulletLookData& look);
    /// One template per look, in the looks' order, into `list` (read by a bullet pool).
    static void Fill(BulletsList& list, const AssetList<BulletLookData>& looks);
};

}  // namespace sf
