#include "game/services/MyVibration.h"

#include "game/saves/Settings.h"
#include "game/services/VibrationHandler.h"

namespace sf {

void MyVibration::Haptic(MyHapticTypes hapticType) {
    // With vibration off the handler is not even created.
    if (!Settings::VibrationEnabled()) return;
    if (VibrationHandler* handler = VibrationHandler::Instance()) handler->AddVibration(hapticType);
}

}  // namespace sf
