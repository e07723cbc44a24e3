// The carried stack: a column of stack points on the carrier and the items that belong to them.
// Items are never attached to the carrier; after each physics step every item eases towards its
// own point by a factor read from a curve for its height, so the column lags and sways.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/Routine.h"
#include "game/carrying/Resource.h"

namespace sf {

class Transform;

class FollowingStack : public Component {
public:
    /// Follow factor by height: read at 1 for the bottom item and at smaller arguments higher up.
    using Curve = SmallFunction<float(float), 48>;

    static constexpr float kJumpHeight = 3.5f;  ///< metres above the point the jump arcs over

    /// Builds one stack point per possible item under StackStartPoint. Points of an earlier
    /// call stay in the scene but are no longer used.
    void Init(int maxCapacity);

    int Count() const { return static_cast<int>(_followResources.size()); }
    /// The top item's transform; the stack must not be empty.
    Transform& GetMaxElementTransform() const;
    bool ContainBulletPacks() const;
    bool ContainCannons() const;
    bool ContainCannonsLvl(int cannonLvl) const;
    /// Takes the highest cannon of that level off the stack; false (and null) when there is none.
    bool TryRemoveCannonLvl(Resource*& outCannon, int cannonLvl);
    /// Appends the item and jumps it onto its point; returns at once.
    void Add(Resource* resource);
    /// The item at `index` (0 = bottom); an index outside the stack fails an assertion with
    /// "No such index in collection".
    Resource* Peek(int index) const;
    /// Items above `index` move down one place and ease to their new points from the next step.
    void Remove(int index);

    Transform& StackStartPoint() const;
    int MaxCapacity() const { return _maxCapacity; }
    /// Stack point `index` (0 = lowest), as built by Init.
    Transform& StackPoint(int index) const;
    bool IsFollowing() const { return IsRoutineRunning(_followRoutine); }

    // Authored.
    void SetCurve(Curve curve) { _curve = std::move(curve); }
    /// Metres between neighbouring stack points.
    void SetStackItemSize(float metres) { _stackItemSize = metres; }
    /// Multiplies the follow factor for the rotation ease.
    void SetRotationCoefficient(float coefficient) { _rotationCoefficient = coefficient; }
    /// Seconds a new item takes to jump onto its point.
    void SetJumpInStackTime(float seconds) { _jumpInStackTime = seconds; }
    /// The stack's base on the carrier (a child of it); the carrier itself when not set.
    void SetStackStartPoint(Transform* point) { _stackStartPoint = point; }

private:
    Routine JumpIntoStack(Ref<Resource> resource, int index, CancellationToken token);
    Routine FollowRoutine();
    void RestartFollow();

    Curve _curve = [](float) { return 1.0f; };
    float _stackItemSize = 0.4f;
    float _rotationCoefficient = 1;
    float _jumpInStackTime = 0.5f;
    Transform* _stackStartPoint = nullptr;  ///< in the carrier's own tree
    std::vector<Transform*> _stackPoints;   ///< children of the start point
    std::vector<Ref<Resource>> _followResources;
    /// One per carried item, same order: cancels the item's jump if it leaves the stack before
    /// it lands (a cannon deployed mid-jump would otherwise fly on to its stack point).
    std::vector<CancellationTokenSource> _jumps;
    RoutineHandle _followRoutine;
    int _maxCapacity = 0;
};

}  // namespace sf
