// The look of one cannon level: folds the cannon into its box and unfolds it again (a morph of
// every part together with the scale of a parent), turns the gun to a target, picks a muzzle
// for each bullet and plays the level's recoil through the animator beside it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"
#include "engine/routine/Routine.h"

namespace sf {

class Animator;
class ICannonAnimator;
class Transform;

class CannonView : public Component {
public:
    using Callback = SmallFunction<void()>;

    static constexpr float kFoldTime = 1;     ///< seconds of a fold or an unfold
    static constexpr float kBoxScale = 1;     ///< uniform scale of the rescale parent when boxed
    static constexpr float kOpenScale = 2;    ///< uniform scale of the rescale parent when open
    static constexpr float kBoxWeight = 100;  ///< morph weight of the closed box (0 is open)
    static constexpr std::string_view kUnfoldState = "Box_Gan";
    /// The fold, and the boxed pose.
    static constexpr std::string_view kFoldState = "Box_Gan_Mirror";

    /// Shows the closed box at once.
    void PlayBoxing();
    /// Unfolds over kFoldTime; `doOnComplete` runs on the first frame that finds the unfold
    /// done. Start it on this view: switching the view's object off ends it without completion.
    Routine UnpackCannonRoutine(Callback doOnComplete);
    /// Folds over kFoldTime, then `doOnComplete` (if any), as the unfold.
    Routine PackCannonRoutine(Callback doOnComplete);
    /// Start the respective routine on this view.
    RoutineHandle UnpackCannon(Callback doOnComplete);
    RoutineHandle PackCannon(Callback doOnComplete);
    /// Turns the rotation base so that its forward looks at the world point over `timer`
    /// seconds (world up), then calls `doOnComplete` if given.
    void Rotate(Vec3 rotationTarget, float timer, Callback doOnComplete);
    /// A muzzle drawn uniformly at random; the view's own transform when it has none.
    Transform* GetBulletSpawnPoint() const;
    /// The level's recoil.
    void AnimateShot();
    /// The rescale parent to `newScale` and every part fully open, at once.
    void SetScale(Vec3 newScale);

    /// The recoil animator found on this object when it was last enabled.
    ICannonAnimator* CannonAnimator() const { return _cannonAnimator; }
    /// Morph weight (blend shape 0) of the first part; 0 without parts or animator.
    float FoldWeight() const;

    // Authored: parts of the view's own tree.
    /// The model parts, as part indices of the animator's morph weights; blend shape 0 of each
    /// morphs from the open cannon (0) to the box (100).
    void SetCannonParts(std::vector<int> morphParts) { _cannonParts = std::move(morphParts); }
    /// Uniform scale 1 when boxed, 2 when open.
    void SetRescaleParentTransform(Transform* parent);
    /// The part that turns to face a target.
    void SetRotationBase(Transform* base);
    /// Plays kUnfoldState and kFoldState, and holds the parts' morph weights.
    void SetAnimator(Animator* animator);
    void SetBulletSpawnPoints(std::vector<Transform*> muzzles) { _bulletSpawnPoints = std::move(muzzles); }

    void OnEnable() override;

private:
    Routine Morph(float targetScale, std::string_view state, bool folding, Callback doOnComplete);
    void SetPartsWeight(float weight);
    void PlayState(std::string_view state);

    std::vector<int> _cannonParts;
    Ref<Transform> _rescaleParentTransform;
    Ref<Transform> _rotationBase;
    Ref<Animator> _animator;
    std::vector<Transform*> _bulletSpawnPoints;  ///< in the view's own tree
    ICannonAnimator* _cannonAnimator = nullptr;  ///< on this object
};

}  // namespace sf
