// Base of the full-screen windows: shows and hides its canvas with an optional delay and a
// fade of its canvas group, and switches the window's input only once the fade is over.
// A window has one routine slot, shared by a delayed show and a delayed input switch: a
// call that starts one cancels the other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class Canvas;
class CanvasGroup;

class CanvasBasedWindow : public Component {
public:
    /// The end of every applied show or hide, with whether the canvas is enabled then.
    Event<bool> OnEnabled;

    /// Shows (`value` true) or hides the window. A negative `delay` or `duration` means the
    /// window's own configured value; a hide never waits.
    virtual void Enable(bool value, float delay, float duration);
    /// Switches the canvas group's input after `duration` seconds, or at once for 0 or less.
    void EnableInteractable(bool enabled, float duration);

    /// From the moment a show is applied until a hide is applied.
    bool IsShown() const { return _isShown; }
    Canvas* canvas() const { return _canvas; }
    CanvasGroup* canvasGroup() const { return _canvasGroup; }

    // Authored.
    /// Seconds before a show.
    void SetShowDelay(float seconds) { _showDelay = seconds; }
    /// Seconds of the fade of a show.
    void SetFadeInDuration(float seconds) { _fadeInDuration = seconds; }
    /// Seconds of the fade of a hide.
    void SetFadeOutDuration(float seconds) { _fadeOutDuration = seconds; }
    void SetCanvas(Canvas* canvas) { _canvas = canvas; }
    void SetCanvasGroup(CanvasGroup* group) { _canvasGroup = group; }
    float showDelay() const { return _showDelay; }
    float fadeInDuration() const { return _fadeInDuration; }
    float fadeOutDuration() const { return _fadeOutDuration; }

    void Awake() override;

private:
    void Apply(bool value, float duration);
    Routine ShowAfterDelay(float delay, float duration);
    Routine SwitchInputAfter(bool enabled, float duration);
    const WaitForSeconds& WaitFor(float seconds, WaitForSeconds& scratch) const;

    float _showDelay = 0;
    float _fadeInDuration = 0.3f;
    float _fadeOutDuration = 0.3f;
    Canvas* _canvas = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    const WaitForSeconds* _showDelayWPS = nullptr;
    const WaitForSeconds* _fadeInDurationWPS = nullptr;
    const WaitForSeconds* _fadeOutDurationWPS = nullptr;
    RoutineHandle _routine;
    Tween _fadeTween;
    bool _isShown = false;
};

}  // namespace sf
