// Marks a body whose entry into a camera switch's volume pulls the view back.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class CameraSwitchTrigger : public Component {};

}  // namespace sf
