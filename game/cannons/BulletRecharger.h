// The receiver on a cannon: takes bullet packs from a courier's stack, throws each into the
// cannon and adds its bullets when it lands. Anything else is refused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/carrying/IReceiver.h"

namespace sf {

class Cannon;
class ParticleEffect;

class BulletRecharger : public Component, public IReceiver {
public:
    static constexpr float kFlightTime = 0.7f;    ///< seconds a pack flies (and shrinks) into the cannon
    static constexpr float kJumpHeight = 5;       ///< scene units the flight arcs over
    static constexpr float kDestroyDelay = 0.5f;  ///< seconds from landing to removing the pack

    /// Takes a bullet pack (whatever the cannon holds: there is no maximum); refuses an empty
    /// entry and anything that is not a pack.
    bool TryTransferToMe(Resource* resource) override;

    // Authored: parts of the cannon's own tree.
    void SetCannon(Cannon* cannon);
    /// Played when a pack lands; may be absent.
    void SetPuff(ParticleEffect* puff);

private:
    Ref<Cannon> _cannon;
    Ref<ParticleEffect> _puff;
};

}  // namespace sf
