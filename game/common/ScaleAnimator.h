// A pulsing highlight with an arrow that pops up and bobs above it; started and stopped by
// authored events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class Transform;

class ScaleAnimator : public Component {
public:
    static constexpr float kPulseShare = 0.95f;    ///< the pulse shrinks the object to this share
    static constexpr float kArrowPopTime = 0.1f;   ///< seconds the arrow takes to pop up
    static constexpr float kArrowHideTime = 0.3f;  ///< seconds the arrow takes to shrink away
    static constexpr float kBobHeight = 1.2f;      ///< scene units the arrow rises per bob
    static constexpr float kBobTime = 1;           ///< seconds of one rise (or fall)

    void StartAnimateScale();
    void StopAnimateScale();

    /// The pulse (or the return to rest) and the arrow's bobbing are running.
    bool IsPulsing() const { return _animateScaleTween.IsActive(); }
    bool IsBobbing() const { return _upDownTween.IsActive(); }

    // Authored; either may be absent.
    void SetObjectToAnimate(Transform* obj) { _objectToAnimate = obj; }
    void SetArrow(Transform* arrow) { _arrow = arrow; }
    /// Seconds of the return to rest.
    void SetFastDuration(float seconds) { _fastDuration = seconds; }
    /// Seconds of one pulse half-cycle.
    void SetNormalDuration(float seconds) { _normalDuration = seconds; }

    void OnEnable() override;

private:
    Ref<Transform> _objectToAnimate;
    Ref<Transform> _arrow;
    float _fastDuration = 0.25f;
    float _normalDuration = 0.4f;
    float _startAnimateScale = 1;  ///< the object's scale (x) when enabled
    Tween _animateScaleTween;
    Tween _upDownTween;
};

}  // namespace sf
