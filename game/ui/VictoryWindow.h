// The window shown when a level is won: the completed level's number and the continue button.
#pragma once

#include "game/ui/CanvasBasedWindow.h"

namespace sf {

class MyButton;
class Text;

class VictoryWindow : public CanvasBasedWindow {
public:
    static constexpr const char* kCompletedTextFormat = "LEVEL {0} COMPLETED";

    /// The base show or hide, then the continue button pops and the text names the level just
    /// won (the level number has already advanced when the window opens).
    void Enable(bool value, float delay, float duration) override;

    MyButton* ContinueButton() const { return _continueButton; }
    Text* completedLevelNumberText() const { return _completedLevelNumberText; }

    // Authored.
    void SetContinueButton(MyButton* button) { _continueButton = button; }
    void SetCompletedLevelNumberText(Text* text) { _completedLevelNumberText = text; }

private:
    MyButton* _continueButton = nullptr;
    Text* _completedLevelNumberText = nullptr;
};

}  // namespace sf
