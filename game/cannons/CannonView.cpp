/*
 * Drives the model of one cannon level. Folding and unfolding share Morph, which runs a scale
 * tween, an animator state and the parts' blend shape weights side by side for the same duration,
 * then reports completion. The parent, rotation base and animator are held as Refs and looked up
 * at each use, so a view lacking one of them skips that effect and carries on. Shots go to the
 * recoil component found on enable.
 */
#include "game/cannons/CannonView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/cannons/ICannonAnimator.h"

namespace sf {

void CannonView::SetRescaleParentTransform(Transform* parent) { _rescaleParentTransform = parent; }
void CannonView::SetRotationBase(Transform* base) { _rotationBase = base; }
void CannonView::SetAnimator(Animator* animator) { _animator = animator; }

void CannonView::OnEnable() {
    // Looked up each time: a view switched on by a level-up uses its own level's recoil.
    _cannonAnimator = GetComponent<ICannonAnimator>();
}

void CannonView::PlayBoxing() {
    if (_cannonAnimator) _cannonAnimator->ResetRotation();
    PlayState(kFoldState);
}

Routine CannonView::UnpackCannonRoutine(Callback doOnComplete) {
    // Not folding: the weights run from 100 down to 0 while the parent grows to scale 2.
    return Morph(kOpenScale, kUnfoldState, false, std::move(doOnComplete));
}

Routine CannonView::PackCannonRoutine(Callback doOnComplete) {
    // The reverse of the unfold: weights from 0 up to 100 while the parent shrinks to scale 1.
    return Morph(kBoxScale, kFoldState, true, std::move(doOnComplete));
}

RoutineHandle CannonView::UnpackCannon(Callback doOnComplete) {
    return StartRoutine(UnpackCannonRoutine(std::move(doOnComplete)));
}

RoutineHandle CannonView::PackCannon(Callback doOnComplete) {
    return StartRoutine(PackCannonRoutine(std::move(doOnComplete)));
}

Routine CannonView::Morph(float targetScale, std::string_view state, bool folding, Callback doOnComplete) {
    const float duration = kFoldTime;
    float progress = 0;
    // The tween advances by itself; only the weights are stepped in the loop below, so both must
    // use the same duration.
    if (Transform* parent = _rescaleParentTransform.Get()) scene().tweens().Scale(*parent, targetScale, duration);
    PlayState(state);
    // The completion comes one frame after the last weight: on the first frame that finds
    // the morph done.
    while (progress < 1) {
        progress += Time::deltaTime() / duration;
        // At progress 0.25 a fold sets weight 25 and an unfold sets 75.
        SetPartsWeight(folding ? progress * kBoxWeight : kBoxWeight - progress * kBoxWeight);
        co_await NextFrame{};
    }
    if (doOnComplete) doOnComplete();
}

void CannonView::Rotate(Vec3 rotationTarget, float timer, Callback doOnComplete) {
    Transform* base = _rotationBase.Get();
    if (!base) {
        // With nothing to turn, the completion runs before Rotate returns, so a caller waiting for
        // it still goes on.
        if (doOnComplete) doOnComplete();
        return;
    }
    Tween turn = scene().tweens().LookAt(*base, rotationTarget, timer);
    if (doOnComplete) turn.OnComplete(std::move(doOnComplete));
}

Transform* CannonView::GetBulletSpawnPoint() const {
    // The cannon places every bullet at the point it gets, so there is always one.
    if (_bulletSpawnPoints.empty()) return &transform();
    const int index = Random::Range(0, static_cast<int>(_bulletSpawnPoints.size()));
    return _bulletSpawnPoints[static_cast<size_t>(index)];
}

void CannonView::AnimateShot() {
    if (_cannonAnimator) _cannonAnimator->AnimateShot();
}

void CannonView::SetScale(Vec3 newScale) {
    if (Transform* parent = _rescaleParentTransform.Get()) parent->SetLocalScale(newScale);
    SetPartsWeight(0);
}

float CannonView::FoldWeight() const {
    const Animator* animator = _animator.Get();
    if (!animator || _cannonParts.empty()) return 0;
    // One part can speak for the rest because SetPartsWeight gives every part the same weight.
    return animator->GetBlendShapeWeight(_cannonParts.front(), 0);
}

void CannonView::SetPartsWeight(float weight) {
    Animator* animator = _animator.Get();
    if (!animator) return;
    for (int part : _cannonParts) animator->SetBlendShapeWeight(part, 0, weight);
}

void CannonView::PlayState(std::string_view state) {
    if (Animator* animator = _animator.Get()) animator->Play(state);
}

}  // namespace sf
