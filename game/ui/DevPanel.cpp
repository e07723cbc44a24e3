/*
 * Keeps the developer panel's open state and its frame counter. The request is a static flag that
 * does not depend on a panel being there: SetRequested stores it and passes it to the active
 * scene's panel, and Start applies it to a panel created later. While the canvas is enabled,
 * Update gathers frame times and rewrites the text.
 */
#include "game/ui/DevPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/MyButton.h"

namespace sf {

// Initialising this static is what registers Reset, which clears the request.
const bool DevPanel::_registered = StaticState::Register(&DevPanel::Reset);

void DevPanel::SetRequested(bool open) {
    (void)_registered;
    _requested = open;
    if (Scene* scene = Scene::Active())
        if (DevPanel* panel = scene->FindObjectOfType<DevPanel>()) panel->Open(open);
}

void DevPanel::ToggleRequested() {
    Scene* scene = Scene::Active();
    DevPanel* panel = scene ? scene->FindObjectOfType<DevPanel>() : nullptr;
    // A panel is judged by what is on screen, not by the flag: faded to alpha 0 it has IsOpen
    // false while the flag is still true, so the toggle opens it.
    SetRequested(panel ? !panel->IsOpen() : !_requested);
}

void DevPanel::Awake() {
    _canvas = GetComponent<Canvas>();
    _canvasGroup = GetComponent<CanvasGroup>();
    if (_previousLevelButton) _previousClicked = _previousLevelButton->OnClick.Add(this, &DevPanel::PreviousLevel);
    if (_nextLevelButton) _nextClicked = _nextLevelButton->OnClick.Add(this, &DevPanel::NextLevel);
}

void DevPanel::Start() { Open(_requested); }

void DevPanel::Open(bool open) {
    // A fade of the hide-all button still running would take the panel away again.
    scene().tweens().Kill(gameObject(), false);
    if (_canvas) _canvas->SetEnabled(open);
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(open ? 1.0f : 0.0f);
        _canvasGroup->SetInteractable(open);
        _canvasGroup->SetBlocksRaycasts(open);
    }
    // A fresh reading: the frames while closed say nothing about now.
    _intervalTime = 0;
    _intervalFrames = 0;
    _framesPerSecond = 0;
    if (open) RefreshText();
}

bool DevPanel::IsOpen() const { return _canvas && _canvas->enabled() && _canvasGroup && _canvasGroup->alpha() > 0; }

void DevPanel::Update() {
    if (!_canvas || !_canvas->enabled()) return;
    // The frame time is what the game advanced by: real time in a window, 1/60 s headless.
    _intervalTime += Time::deltaTime();
    ++_intervalFrames;
    if (_intervalTime >= kFpsInterval) {
        // Divides by the time gathered, which may overshoot the interval: 8 frames of 0.07 s make
        // 0.56 s, so about 14.3, shown as 14.
        _framesPerSecond = static_cast<float>(_intervalFrames) / _intervalTime;
        _intervalTime = 0;
        _intervalFrames = 0;
    }
    RefreshText();
}

void DevPanel::RefreshText() {
    if (!_frameCounterText) return;
    char line[64];
    std::snprintf(line, sizeof line, "FRAME %d\n%d FPS", Time::frameCount(),
                  static_cast<int>(std::lround(_framesPerSecond)));
    _frameCounterText->SetText(line);
}

}  // namespace sf
