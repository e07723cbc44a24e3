/*
 * Shows the state from IsOn() on whichever of the picture, face colours and label are set,
 * skipping the rest.
 */
#include "game/ui/SwitchButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sf {

void SwitchButton::ChangeImage() {
    const bool on = IsOn();
    if (_targetImage) (on ? _onImage : _offImage).ApplyTo(*_targetImage);
    if (_faceColors) SetImageColor(on ? _faceColors->on : _faceColors->off);
    if (_stateLabel) _stateLabel->SetText(on ? "ON" : "OFF");
}

}  // namespace sf
