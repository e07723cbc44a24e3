#include "game/tutorial/PointArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace sf {

void PointArrow::OnEnable() {
    // Zero scale keeps both out of sight until Spawn or ShowPlace grows them.
    if (_arrowTransform) _arrowTransform->SetLocalScale(Vec3::Zero());
    if (_place) _place->SetLocalScale(Vec3::Zero());
}

void PointArrow::Spawn(const Transform& target) {
    if (!_arrowTransform) return;
    // A second Spawn before a Despawn moves the arrow: the old bob would drag it back.
    _upDownTween.Kill(false);
    TweenManager& tweens = scene().tweens();
    // One bob at a time: one left running from an earlier target would pull the arrow back.
    _upDownTween.Kill(false);
    const Vec3 at = target.position() + Vec3{0, kHeightAboveTarget, 0};
    _arrowTransform->SetPosition(at);
    _arrowTransform->SetLocalScale(Vec3::Zero());
    tweens.Scale(*_arrowTransform, 1.0f, kScaleTime);
    // The bob moves the height only, so nothing but this Spawn decides where the arrow stands.
    Transform* arrow = _arrowTransform;
    _upDownTween = tweens
                       .Float(arrow->gameObject(), at.y, at.y + kBobHeight, kBobTime,
                              [arrow](float y) {
                                  Vec3 p = arrow->position();
                                  p.y = y;
                                  arrow->SetPosition(p);
                              })
                       .SetLoops(-1, LoopType::Yoyo);
}

void PointArrow::Despawn() {
    if (!_arrowTransform) return;
    _upDownTween.Kill(false);
    scene().tweens().Scale(*_arrowTransform, 0.0f, kScaleTime);
}

void PointArrow::ShowPlace(const Transform& target) {
    if (!_place) return;
    _place->SetPosition(target.position());
    scene().tweens().Scale(*_place, 1.0f, kScaleTime);
}

void PointArrow::HidePlace() {
    if (!_place) return;
    scene().tweens().Scale(*_place, 0.0f, kScaleTime);
}

}  // namespace sf
