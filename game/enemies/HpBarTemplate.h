// The hit-point bar that floats over an enemy: a world-space canvas with a dark back and a
// red fill, turned towards the camera, hidden until the first hit.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace sf {

class HpBarView;

class HpBarTemplate {
public:
    HpBarTemplate() = delete;

    /// The bar as a template of its own.
    static Template Make(float width = 1.2f);
    /// Builds the bar under `parent`, its centre `height` above the parent's origin.
    static HpBarView* Build(GameObject& parent, float height, float width = 1.2f);
};

}  // namespace sf
