// Marks a base building at the screen's edge while it is being hit out of the picture, with
// the same pinned bubble as the incoming-enemies marker (square and amber, so the two read
// apart): the base's bar never drains with no sign of where.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class BaseBuilding;
class EnemiesIncomingBubble;

class BuildingHitMarker : public Component {
public:
    static constexpr float kShowSeconds = 1.5f;  ///< s the marker stays after the last hit

    /// The building it watches and the marker (on the level's canvas) that points at it.
    void Set(BaseBuilding* building, EnemiesIncomingBubble* marker);

    /// True while the last hit is recent and the building's middle is off the picture.
    bool IsMarking() const { return _marking; }

    void Update() override;

private:
    void Hit(int damage);

    Ref<BaseBuilding> _building;
    Ref<EnemiesIncomingBubble> _marker;
    ScopedConnection _hits;
    float _sinceHit = kShowSeconds;  ///< s since the last hit
    bool _marking = false;
};

}  // namespace sf
