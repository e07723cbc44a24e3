/*
 * Collider contacts are narrowed down to the character's solid body and passed on as events;
 * further enters are dropped while _isOccupied is set.
 */
#include "game/player/PlayerTriggerZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

namespace sf {

Player* PlayerTriggerZone::CharacterBody(Collider& other) {
    if (other.IsTrigger()) return nullptr;
    return other.GetComponent<Player>();
}

void PlayerTriggerZone::OnTriggerEnter(Collider&, Collider& other) {
    if (_isDisabled || _isOccupied) return;
    Player* player = CharacterBody(other);
    if (!player) return;
    // Set before raising, so a handler sees the new state and its own call to Enable is not
    // overwritten.
    _isOccupied = true;
    OnEnter.Raise(*player);
}

void PlayerTriggerZone::OnTriggerExit(Collider&, Collider& other) {
    if (_isDisabled) return;
    Player* player = CharacterBody(other);
    if (!player) return;
    _isOccupied = false;
    OnExit.Raise(*player);
}

}  // namespace sf
