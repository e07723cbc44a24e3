#include "game/ui/VibroButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/saves/Settings.h"
#include "game/services/MyVibration.h"

namespace sf {

void VibroButton::Start() { ChangeImage(); }

void VibroButton::ClickButton() {
    // The click's own tick follows the setting as it was: it is felt when switching off and
    // dropped when switching on, where the tick below stands in for it.
    MyButton::ClickButton();
    bool enabled = !Settings::VibrationEnabled();
    Settings::SetVibrationEnabled(enabled);
    if (enabled) MyVibration::Haptic(MyHapticTypes::LightImpact);
    ChangeImage();
}

void VibroButton::ChangeImage() {
    const bool on = Settings::VibrationEnabled();
    if (_targetImage) (on ? _onImage : _offImage).ApplyTo(*_targetImage);
    if (_faceColors) SetImageColor(on ? _faceColors->on : _faceColors->off);
    if (_stateLabel) _stateLabel->SetText(on ? "ON" : "OFF");
}

}  // namespace sf
