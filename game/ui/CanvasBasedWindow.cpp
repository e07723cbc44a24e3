#include "game/ui/CanvasBasedWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/Helper.h"
#include "game/services/Trace.h"

namespace sf {

void CanvasBasedWindow::Awake() {
    if (!_canvas) _canvas = GetComponent<Canvas>();
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
    // Prepared once; equal durations share one wait.
    _showDelayWPS = &Helper::GetWait(_showDelay);
    _fadeInDurationWPS = &Helper::GetWait(_fadeInDuration);
    _fadeOutDurationWPS = _fadeOutDuration == _fadeInDuration ? _fadeInDurationWPS : &Helper::GetWait(_fadeOutDuration);
}

void CanvasBasedWindow::Enable(bool value, float delay, float duration) {
    if (value) _canvas->SetEnabled(true);  // draws from now on, at its current alpha
    if (delay < 0) delay = _showDelay;
    if (duration < 0) duration = value ? _fadeInDuration : _fadeOutDuration;
    if (value && delay > 0) {
        StopRoutine(_routine);
        _routine = StartRoutine(ShowAfterDelay(delay, duration));
        return;
    }
    Apply(value, duration);
}

Routine CanvasBasedWindow::ShowAfterDelay(float delay, float duration) {
    WaitForSeconds scratch(delay);
    co_await WaitFor(delay, scratch);
    Apply(true, duration);
}

void CanvasBasedWindow::Apply(bool value, float duration) {
    // A delayed show may come after a hide's fade (or an instant hide) switched the canvas off
    // meanwhile; without this the window would be shown, and take input, without being drawn.
    if (value) _canvas->SetEnabled(true);
    _isShown = value;
    float target = value ? 1.0f : 0.0f;
    // One fade at a time, so a hide is never undone by a show's fade still running.
    _fadeTween.Kill(false);
    if (duration > 0) {
        CanvasGroup* group = _canvasGroup;
        _fadeTween = scene().tweens().Float(gameObject(), group->alpha(), target, duration,
                                            [group](float a) { group->SetAlpha(a); });
        _fadeTween.OnComplete([this] {
            if (!_isShown) _canvas->SetEnabled(false);
        });
    } else {
        _canvasGroup->SetAlpha(target);
        if (!value) _canvas->SetEnabled(false);
    }
    if (value) Trace::Emit("WindowShown", "name", gameObject().name());
    OnEnabled.Raise(_canvas->enabled());
    EnableInteractable(value, duration);
}

void CanvasBasedWindow::EnableInteractable(bool enabled, float duration) {
    if (duration > 0) {
        StopRoutine(_routine);
        _routine = StartRoutine(SwitchInputAfter(enabled, duration));
        return;
    }
    _canvasGroup->SetInteractable(enabled);
    _canvasGroup->SetBlocksRaycasts(enabled);
}

Routine CanvasBasedWindow::SwitchInputAfter(bool enabled, float duration) {
    WaitForSeconds scratch(duration);
    co_await WaitFor(duration, scratch);
    _canvasGroup->SetInteractable(enabled);
    _canvasGroup->SetBlocksRaycasts(enabled);
}

const WaitForSeconds& CanvasBasedWindow::WaitFor(float seconds, WaitForSeconds& scratch) const {
    if (seconds == _showDelay) return *_showDelayWPS;
    if (seconds == _fadeInDuration) return *_fadeInDurationWPS;
    if (seconds == _fadeOutDuration) return *_fadeOutDurationWPS;
    return scratch;
}

}  // namespace sf
