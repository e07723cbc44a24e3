// Keeps its object turned like the main camera, so a world-space bar always faces the player.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class FaceCamera : public Component {
public:
    void LateUpdate() override;
};

}  // namespace sf
