#include "game/enemies/WayPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace sf {

Vec3 WayPoint::Position() const {
    const Vec3 position = transform().position();
    const Vec3 right = transform().right();
    // The blend runs along the waypoint's own right axis: 0 gives the right end, 0.5 the exact
    // point, 1 the left.
    return Vec3::Lerp(position + right, position - right, Random::Range(0.0f, 1.0f));
}

void WayPoint::SetNextWayPoint(WayPoint* next) {
    _nextWayPoint = next;
    _hasNextWayPoint = true;
}

}  // namespace sf
