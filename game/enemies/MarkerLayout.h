// Keeps a route marker's bubble behind its arrow: the marker's own point is where the arrow's
// tip goes, and the bubble sits back from it against the arrow's direction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class Transform;

class MarkerLayout : public Component {
public:
    /// The bubble (a child of the marker) and its radius in reference units.
    void SetBubble(Transform* bubble, float radius) {
        _bubble = bubble;
        _radius = radius;
    }

    /// Laid out after the marker has been placed, once the camera has moved.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Layout();

    Transform* _bubble = nullptr;
    float _radius = 0;
    ScopedConnection _cameraPlaced;
};

}  // namespace sf
