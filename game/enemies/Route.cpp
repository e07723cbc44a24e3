/*
 * Keeps a route's waypoints in order, hands out walking positions from them, and times the marker
 * at the road's entry. AddWayPoint types and links the points it is given; points that Awake
 * collects from the children keep the types and links they already have. Awake fills the list
 * before it aims the marker, because the marker needs the second point.
 */
#include "game/enemies/Route.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "game/common/Helper.h"
#include "game/enemies/EnemiesIncomingBubble.h"
#include "game/enemies/WayPoint.h"

namespace sf {

void Route::SetMark(EnemiesIncomingBubble* mark) { _mark = mark; }
EnemiesIncomingBubble* Route::Mark() const { return _mark.Get(); }

void Route::Awake() {
    if (_childWayPoints.empty()) gameObject().GetComponentsInChildren<WayPoint>(_childWayPoints);
    // The marker points at the road's entry, the second point: the first lies off the map.
    if (_mark && _childWayPoints.size() >= 2) _mark->Init(&_childWayPoints[1]->transform());
}

void Route::AddWayPoint(WayPoint* wayPoint) {
    _childWayPoints.push_back(wayPoint);
    wayPoint->SetType(WayPointType::StartPoint);
    // Only the last two points change with each append. Adding A, B, C: A becomes the start; B
    // becomes the end and A links to it; then C becomes the end, B links to C and turns into a
    // middle point. A stays the start because at a count of 2 the previous point is not retyped.
    const size_t count = _childWayPoints.size();
    if (count >= 2) {
        WayPoint* previous = _childWayPoints[count - 2];
        previous->SetNextWayPoint(wayPoint);
        wayPoint->SetType(WayPointType::EndPoint);
        if (count > 2) previous->SetType(WayPointType::MiddlePoint);
    }
}

WayPoint* Route::GetWayPoint(WayPointType type) const {
    for (WayPoint* point : _childWayPoints)
        if (point->Type() == type) return point;
    throw std::logic_error("This parent do not have wayPoint of desired type");
}

std::vector<Vec3> Route::GetAllWpPositions() const {
    std::vector<Vec3> points;
    GetAllWpPositions(points);
    return points;
}

void Route::GetAllWpPositions(std::vector<Vec3>& out) const {
    out.clear();
    for (WayPoint* point : _childWayPoints) out.push_back(point->Position());
}

void Route::ShowMark() {
    if (_isMarkShown) return;
    _isMarkShown = true;
    if (_mark) _mark->Show();
    StartRoutine(HideMarkLater());
}

void Route::HideMark() {
    _isMarkShown = false;
    if (_mark) _mark->Hide();
}

Routine Route::HideMarkLater() {
    co_await Helper::GetWait(kMarkShowTime);
    HideMark();
}

}  // namespace sf
