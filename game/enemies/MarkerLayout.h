// Keeps a route marker's bubble behind its arrow: the marker's own point is where the arrow's
// tip goes, and the bubble sits back from it against the arrow's direction.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class Transform;

class MarkerLayout : public Component {
public:
    /// The bubble (a child of the marker) and its radius in reference units.
    void SetBubble(Transform* bubble, float radius) {
        _bubble = bubble;
        _radius = radius;
    }

    void LateUpdate() override;

private:
    Transform* _bubble = nullptr;
    float _radius = 0;
};

}  // namespace sf
