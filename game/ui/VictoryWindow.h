// The window shown when a level is won: the completed level's number and the continue button.
#pragma once

#include <string>

#include "game/ui/CanvasBasedWindow.h"

namespace sf {

class MyButton;
class Text;

class VictoryWindow : public CanvasBasedWindow {
public:
    static constexpr const char* kCompletedTextFormat = "LEVEL {0} COMPLETED";
    static constexpr const char* kNextTextFormat = "NEXT: {0}";

    /// The base show or hide, then the continue button pops and the text names the level just
    /// won (the level number has already advanced when the window opens).
    void Enable(bool value, float delay, float duration) override;

    MyButton* ContinueButton() const { return _continueButton; }
    Text* completedLevelNumberText() const { return _completedLevelNumberText; }
    Text* nextLevelText() const { return _nextLevelText; }
    /// The level the continue button leads to, as shown ("THREE ROADS"); empty hides the line.
    void SetNextLevelName(const std::string& name);

    // Authored.
    void SetContinueButton(MyButton* button) { _continueButton = button; }
    void SetCompletedLevelNumberText(Text* text) { _completedLevelNumberText = text; }
    void SetNextLevelText(Text* text) { _nextLevelText = text; }

private:
    MyButton* _continueButton = nullptr;
    Text* _completedLevelNumberText = nullptr;
    Text* _nextLevelText = nullptr;
};

}  // namespace sf
