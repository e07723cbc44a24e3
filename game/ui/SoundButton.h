// The sound switch in the settings panel, beside the vibration switch and read the same way:
// each click turns the sound effects off or on, with the matching picture, face and "ON" or
// "OFF". Switching on plays a coin so the player hears that it worked.
#pragma once

#include "game/ui/SwitchButton.h"

namespace sf {

class SoundButton : public SwitchButton {
public:
    void ClickButton() override;

protected:
    bool IsOn() const override;
};

}  // namespace sf
