// A road from the map's edge to the base: the waypoints under it in walking order, and the
// on-screen marker that points at the road's entry while enemies are being sent along it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/enemies/WayPointType.h"

namespace sf {

class WayPoint;
class EnemiesIncomingBubble;

class Route : public Component {
public:
    /// How long one ShowMark keeps the marker up, seconds.
    static constexpr float kMarkShowTime = 20.0f;

    int Count() const { return static_cast<int>(_childWayPoints.size()); }
    /// Appends a point and types the route's points as start, middle and end (a layout aid).
    void AddWayPoint(WayPoint* wayPoint);
    WayPoint* GetWayPoint(int index) const { return _childWayPoints[static_cast<size_t>(index)]; }
    /// The first point of that type; throws std::logic_error when the route has none.
    WayPoint* GetWayPoint(WayPointType type) const;
    /// A new list of every point's Position (fresh sideways offsets on every call).
    std::vector<Vec3> GetAllWpPositions() const;
    /// The same into a kept list (cleared first), so a spawn does not allocate.
    void GetAllWpPositions(std::vector<Vec3>& out) const;

    /// Shows the marker for 20 s; calls while it is shown neither extend nor restart that.
    void ShowMark();
    void HideMark();
    bool IsMarkShown() const { return _isMarkShown; }

    // Authored.
    void SetMark(EnemiesIncomingBubble* mark);
    EnemiesIncomingBubble* Mark() const;

    void Awake() override;

private:
    Routine HideMarkLater();

    std::vector<WayPoint*> _childWayPoints;  ///< children of the route: they live as long as it does
    Ref<EnemiesIncomingBubble> _mark;
    bool _isMarkShown = false;
};

}  // namespace sf
