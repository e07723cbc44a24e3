/*
 * Shows or hides the window; the delay and duration steer only the base call, while the restart
 * button, which must be set beforehand, pops at its own speed.
 */
#include "game/ui/LosingWindow.h"

#include "game/ui/MyButton.h"

namespace sf {

void LosingWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    _restartButton->Show(value);
}

}  // namespace sf
