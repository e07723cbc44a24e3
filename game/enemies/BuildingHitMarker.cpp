/*
 * Points a bubble at one building while it is being hit outside the picture. A hit zeroes a clock
 * that Update advances; while the clock is under kShowSeconds, Update projects the building's
 * position onto the screen, and the bubble is shown or hidden only when the answer changes.
 */
#include "game/enemies/BuildingHitMarker.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/common/Helper.h"
#include "game/enemies/BaseBuilding.h"
#include "game/enemies/EnemiesIncomingBubble.h"

namespace sf {

void BuildingHitMarker::Set(BaseBuilding* building, EnemiesIncomingBubble* marker) {
    _building = building;
    _marker = marker;
    if (!building) return;
    _hits = building->OnTakeDamage.Add(this, &BuildingHitMarker::Hit);
    if (marker) marker->Init(&building->transform());
}

void BuildingHitMarker::Hit(int) { _sinceHit = 0; }

void BuildingHitMarker::Update() {
    _sinceHit += Time::deltaTime();
    bool off = false;
    const BaseBuilding* building = _building.Get();
    if (const Camera* camera = Helper::Camera(); camera && building && _sinceHit < kShowSeconds) {
        const Vec3 p = camera->WorldToScreenPoint(building->transform().position());
        // A point behind the camera can still have coordinates inside the picture, so depth is
        // tested too.
        off = p.z <= 0 || p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width()) ||
              p.y > static_cast<float>(Screen::height());
    }
    if (off == _marking) return;
    _marking = off;
    if (EnemiesIncomingBubble* marker = _marker.Get()) off ? marker->Show() : marker->Hide();
}

}  // namespace sf
