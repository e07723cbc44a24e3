#include "game/ui/SettingsExpandButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/HideSettingsButton.h"

namespace sf {

void SettingsExpandButton::SetSettingsButton(HideSettingsButton* closeButton) { _settingsButton = closeButton; }

void SettingsExpandButton::Awake() {
    MyButton::Awake();
    if (HideSettingsButton* close = _settingsButton.Get())
        _closeClicked = close->OnClick.Add(this, &SettingsExpandButton::CloseSettings);
    if (_button) {
        _pointerUp = _button->OnPointerUp.Add(this, &SettingsExpandButton::OnPointerUp);
        _pointerExit = _button->OnPointerExit.Add(this, &SettingsExpandButton::OnPointerExit);
    }
}

void SettingsExpandButton::ClickButton() {
    MyButton::ClickButton();
    // The panel folds even while the button itself refuses clicks.
    bool wasOpen = _isActivated;
    _isActivated = !_isActivated;
    Fade(wasOpen ? 0.0f : 1.0f, !wasOpen);
}

void SettingsExpandButton::CloseSettings() {
    _isActivated = false;
    Fade(0.0f, false);
}

void SettingsExpandButton::Fade(float to, bool inputWhenDone) {
    if (!_childCanvas) return;
    // One fade at a time: a quick second click turns the panel round instead of fighting it.
    _fadeTween.Kill(false);
    CanvasGroup* panel = _childCanvas;
    _fadeTween = scene().tweens().Float(panel->gameObject(), panel->alpha(), to, kFadeDuration,
                                        [panel](float a) { panel->SetAlpha(a); });
    _fadeTween.SetEase(Ease::OutExpo).OnComplete([panel, inputWhenDone] {
        panel->SetInteractable(inputWhenDone);
        panel->SetBlocksRaycasts(inputWhenDone);
    });
}

void SettingsExpandButton::OnPointerDown() { _isPressed = true; }
void SettingsExpandButton::OnPointerUp() { _isPressed = false; }
void SettingsExpandButton::OnPointerExit() { _isPressed = false; }

void SettingsExpandButton::Update() {
    if (!_isPressed) return;
    // Not reset on release: the hold time adds up over separate presses.
    _holdTime += Time::deltaTime();
    if (_holdTime >= kHoldToDebugger) {
        Log::Info("ShowMediationDebugger");
        _isPressed = false;
        _holdTime = 0;
    }
}

}  // namespace sf
