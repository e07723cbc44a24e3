// The close button inside the settings panel; the panel's expand button listens to its click.
#pragma once

#include "game/ui/MyButton.h"

namespace sf {

class HideSettingsButton : public MyButton {};

}  // namespace sf
