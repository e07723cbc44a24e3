// The vibration switch in the settings panel: each click turns haptic feedback off or on and
// shows the matching picture. It ticks once either way. On and off read at a glance, not by
// colour alone: the pictures differ in shape, the face changes, and a label says ON or OFF.
#pragma once

#include "game/ui/SwitchButton.h"

namespace sf {

class VibroButton : public SwitchButton {
public:
    void ClickButton() override;

protected:
    bool IsOn() const override;
};

}  // namespace sf
