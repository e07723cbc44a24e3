#include "game/ui/VibroButton.h"

#include "engine/ui/Image.h"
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
    if (!_targetImage) return;
    (Settings::VibrationEnabled() ? _onImage : _offImage).ApplyTo(*_targetImage);
}

}  // namespace sf
