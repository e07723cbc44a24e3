/*
 * Sets the victory window's texts and shows or hides its continue button along with the window
 * itself.
 */
#include "game/ui/VictoryWindow.h"

#include "engine/ui/Text.h"
#include "game/saves/Statistics.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiFormat.h"

namespace sf {

void VictoryWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    _continueButton->Show(value);
    if (!enabled()) return;
    // With PlayerLevel at 5 the text reads "LEVEL 4 COMPLETED"; hiding the window leaves the old
    // text alone.
    _completedLevelNumberText->SetText(UiFormat::Format(kCompletedTextFormat, Statistics::PlayerLevel() - 1));
}

void VictoryWindow::SetNextLevelName(const std::string& name) {
    if (!_nextLevelText) return;
    // "NEXT: {0}" with the name in place of the mark.
    _nextLevelText->SetText(name.empty() ? std::string() : "NEXT: " + name);
}

}  // namespace sf
