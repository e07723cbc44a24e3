#include "game/ui/VibroButton.h"

#include "game/saves/Settings.h"
#include "game/services/MyVibration.h"

namespace sf {

bool VibroButton::IsOn() const { return Settings::VibrationEnabled(); }

void VibroButton::ClickButton() {
    // The click's own tick follows the setting as it was: it is felt when switching off and
    // dropped when switching on, where the tick below stands in for it.
    MyButton::ClickButton();
    bool enabled = !Settings::VibrationEnabled();
    Settings::SetVibrationEnabled(enabled);
    if (enabled) MyVibration::Haptic(MyHapticTypes::LightImpact);
    ChangeImage();
}

}  // namespace sf
