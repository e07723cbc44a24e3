/*
 * Runs two endless yoyo tweens, a scale pulse on one object and a height bob on an arrow, and
 * winds them down on stop. OnEnable records the rest scale that both start and stop work from, so
 * it has to run first. The tween handles are kept so that a restart replaces a running tween.
 */
#include "game/common/ScaleAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sf {

void ScaleAnimator::OnEnable() {
    if (Transform* obj = _objectToAnimate.Get()) _startAnimateScale = obj->localScale().x;
    if (Transform* arrow = _arrow.Get()) arrow->SetLocalScale({0, 0, 0});
}

void ScaleAnimator::StartAnimateScale() {
    TweenManager& tweens = scene().tweens();
    // Without the kill, a second start would leave two tweens pulling at one scale.
    _animateScaleTween.Kill();
    // From a rest scale of 2 the pulse runs between 2 and 1.9.
    if (Transform* obj = _objectToAnimate.Get())
        _animateScaleTween = tweens.Scale(*obj, _startAnimateScale * kPulseShare, _normalDuration)
                                 .SetEase(Ease::Linear)
                                 .SetLoops(-1, LoopType::Yoyo);
    if (Transform* arrow = _arrow.Get()) {
        tweens.Scale(*arrow, 1.0f, kArrowPopTime);
        // Only the world height bobs: the arrow keeps following its parent sideways.
        const float y = arrow->position().y;
        _upDownTween.Kill();
        _upDownTween = tweens
                           .Float(arrow->gameObject(), y, y + kBobHeight, kBobTime,
                                  [arrow](float v) {
                                      Vec3 p = arrow->position();
                                      p.y = v;
                                      arrow->SetPosition(p);
                                  })
                           .SetLoops(-1, LoopType::Yoyo);
    }
}

void ScaleAnimator::StopAnimateScale() {
    TweenManager& tweens = scene().tweens();
    _upDownTween.Kill();
    if (Transform* arrow = _arrow.Get()) tweens.Scale(*arrow, 0.0f, kArrowHideTime);
    _animateScaleTween.Kill();
    if (Transform* obj = _objectToAnimate.Get())
        _animateScaleTween = tweens.Scale(*obj, _startAnimateScale, _fastDuration);
}

}  // namespace sf
