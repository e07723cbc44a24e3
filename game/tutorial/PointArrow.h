// The tutorial's pointer: an arrow that pops up and bobs above whatever the player should walk to
// next, and a marker that can be laid on the ground to show a place.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class Transform;

class PointArrow : public Component {
public:
    static constexpr float kHeightAboveTarget = 3;  ///< metres from the target up to the arrow's tip
    static constexpr float kBobHeight = 1;          ///< metres the arrow rises in one bob
    static constexpr float kBobTime = 0.45f;        ///< seconds of one way up (and of one way down)
    static constexpr float kScaleTime = 0.25f;      ///< seconds the arrow or the marker grows or shrinks

    /// Shows the arrow above `target` (where the target is now; it does not follow) and bobs its
    /// height; a bob still running from an earlier Spawn stops.
    void Spawn(const Transform& target);
    /// Stops the bob where it is and shrinks the arrow away.
    void Despawn();
    /// Grows the ground marker at `target`.
    void ShowPlace(const Transform& target);
    /// Shrinks the ground marker away.
    void HidePlace();

    bool IsBobbing() const { return _upDownTween.IsActive(); }
    /// The arrow itself (where it hovers), or nullptr when none was authored.
    const Transform* Arrow() const { return _arrowTransform; }

    // Authored: children of this object. The arrow's origin is its tip.
    void SetArrow(Transform* arrow) { _arrowTransform = arrow; }
    void SetPlace(Transform* place) { _place = place; }

    void OnEnable() override;

private:
    Transform* _arrowTransform = nullptr;
    Transform* _place = nullptr;
    Tween _upDownTween;
};

}  // namespace sf
