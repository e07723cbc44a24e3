// One point of a route. Enemies do not walk onto the exact point: every read of Position
// picks a fresh spot up to one unit to either side, so a group spreads out on the road.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/enemies/WayPointType.h"

namespace sf {

class WayPoint : public Component {
public:
    /// A random point on the segment from one unit right of the waypoint to one unit left.
    Vec3 Position() const;

    WayPoint* NextWayPoint() const { return _nextWayPoint; }
    void SetNextWayPoint(WayPoint* next);
    bool HasNextWayPoint() const { return _hasNextWayPoint; }

    WayPointType Type() const { return _type; }
    void SetType(WayPointType type) { _type = type; }

private:
    // Waypoints of a route are siblings under the route and live and die with it.
    WayPoint* _nextWayPoint = nullptr;
    WayPointType _type = WayPointType::NoType;
    bool _hasNextWayPoint = false;
};

}  // namespace sf
