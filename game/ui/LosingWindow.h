// The window shown when a level is lost: the restart button.
#pragma once

#include "game/ui/CanvasBasedWindow.h"

namespace sf {

class MyButton;

class LosingWindow : public CanvasBasedWindow {
public:
    /// The base show or hide, then the restart button pops in or out.
    void Enable(bool value, float delay, float duration) override;

    MyButton* RestartButton() const { return _restartButton; }

    // Authored.
    void SetRestartButton(MyButton* button) { _restartButton = button; }

private:
    MyButton* _restartButton = nullptr;
};

}  // namespace sf
