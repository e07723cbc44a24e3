// Puts the character's drop point on the centre of the deploy zone it stands in, so a deployed
// cannon lands on its pad wherever on the pad the character stands; off a zone the point goes
// back to its place beside the character.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sf {

class CannonDeployZone;
class Collider;
class Transform;

class DropPointToZone : public Component {
public:
    /// Metres above the zone's ground point where the cannon is put (on the pad's top).
    float heightOverZone = 0.06f;

    // Authored: parts of the character's own tree.
    /// `point` is a child of the character, resting at its present local position off a zone;
    /// `volume` is the character's trigger volume (the one that finds zones).
    void SetParts(Transform* point, Collider* volume);

    /// The zone the point is on; null off a zone.
    CannonDeployZone* Zone() const { return _zone.Get(); }

    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;
    void LateUpdate() override;

private:
    Transform* _point = nullptr;
    Collider* _volume = nullptr;
    Vec3 _restLocalPosition{};
    Ref<CannonDeployZone> _zone;
};

}  // namespace sf
