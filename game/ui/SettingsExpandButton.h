// The settings button: each click folds the settings panel open or shut with a short fade;
// the panel's own close button shuts it. Holding the button for 5 s in all (over several
// presses) opens the advertising debugger.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/MyButton.h"

namespace sf {

class CanvasGroup;
class HideSettingsButton;

class SettingsExpandButton : public MyButton {
public:
    static constexpr float kFadeDuration = 0.3f;    ///< seconds
    static constexpr float kHoldToDebugger = 5.0f;  ///< seconds of holding in all

    void ClickButton() override;
    void OnPointerDown() override;
    void CloseSettings();

    bool IsActivated() const { return _isActivated; }
    float holdTime() const { return _holdTime; }

    // Authored.
    void SetChildCanvas(CanvasGroup* panel) { _childCanvas = panel; }
    /// Set before the button wakes.
    void SetSettingsButton(HideSettingsButton* closeButton);

    void Awake() override;
    void Update() override;

private:
    void OnPointerUp();
    void OnPointerExit();
    void Fade(float to, bool inputWhenDone);

    CanvasGroup* _childCanvas = nullptr;
    Ref<HideSettingsButton> _settingsButton;  ///< may go first when the window is torn down
    // From Awake until this button goes.
    ScopedConnection _closeClicked;
    ScopedConnection _pointerUp;
    ScopedConnection _pointerExit;
    bool _isActivated = false;
    float _holdTime = 0;
    bool _isPressed = false;
    Tween _fadeTween;
};

}  // namespace sf
