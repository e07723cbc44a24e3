// Marks a trigger volume where the player may deploy a cannon; the player controller looks
// for it on the volumes it enters and leaves.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class CannonDeployZone : public Component {};

}  // namespace sf
