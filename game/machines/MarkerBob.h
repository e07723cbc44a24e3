// Bobs a marker's arrow up and down over the output points, so waiting items catch the eye.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class MarkerBob : public Component {
public:
    float height = 0.45f;  ///< metres between the lowest and the highest point
    float period = 0.9f;   ///< seconds of one bob
    float spin = 90;       ///< degrees per second about the vertical

    void Start() override;
    void LateUpdate() override;

private:
    Vec3 _rest{};
    float _time = 0;
};

}  // namespace sf
