// A trigger volume that reports the character stepping in and out (pay zones, the upgrade
// station, output markers).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sf {

class Player;

class PlayerTriggerZone : public Component {
public:
    /// The character entered the volume.
    Event<Player&> OnEnter;
    /// The character left the volume.
    Event<Player&> OnExit;

    /// Ignores everything from now on; an exit while disabled is never reported.
    void Disable() { _isDisabled = true; }
    /// Free again, whatever it was.
    void Enable() {
        _isOccupied = false;
        _isDisabled = false;
    }
    bool IsOccupied() const { return _isOccupied; }
    bool IsDisabled() const { return _isDisabled; }

    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    /// The character's solid body, not its own trigger volume: the character carries both, and
    /// counting both would report it twice, and report it gone while it still stands inside.
    static Player* CharacterBody(Collider& other);

    bool _isOccupied = false;
    bool _isDisabled = false;
};

}  // namespace sf
