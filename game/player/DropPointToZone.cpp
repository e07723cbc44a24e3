/*
 * Trigger events record which deploy zone the character is in, and LateUpdate places the drop
 * point from that record.
 */
#include "game/player/DropPointToZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/cannons/CannonDeployZone.h"

namespace sf {

void DropPointToZone::SetParts(Transform* point, Collider* volume) {
    _point = point;
    _volume = volume;
    // The resting place is taken here, so the point must already be where it belongs.
    if (_point) _restLocalPosition = _point->localPosition();
}

void DropPointToZone::OnTriggerEnter(Collider& self, Collider& other) {
    if (_volume && &self != _volume) return;
    // The zone entered last wins, as the deploy button follows the last enter too.
    if (auto* zone = other.GetComponent<CannonDeployZone>()) _zone = zone;
}

void DropPointToZone::OnTriggerExit(Collider& self, Collider& other) {
    if (_volume && &self != _volume) return;
    // Stepping from zone A into B before leaving A keeps B, because A's exit no longer matches.
    if (other.GetComponent<CannonDeployZone>() == _zone.Get()) _zone.Reset();
}

void DropPointToZone::LateUpdate() {
    if (!_point) return;
    // Set again each frame, since the point is a child and would otherwise move along with the
    // character.
    if (const CannonDeployZone* zone = _zone.Get())
        _point->SetPosition(zone->transform().position() + Vec3{0, heightOverZone, 0});
    else
        _point->SetLocalPosition(_restLocalPosition);
}

}  // namespace sf
