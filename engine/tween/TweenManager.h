// Tweens: pooled slots updated in one pass after the routines. Each tween belongs to the
// object it animates and ends silently (no completion) when that object is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Ease.h"

namespace sf {

class TweenManager;
class Transform;

enum class LoopType { Restart, Yoyo };
/// Fast takes the shortest way to the target rotation; FastBeyond360 turns through the
/// Euler difference, so 360 on an axis is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

/// Handle of a tween; stale handles are ignored.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// loops = -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(SmallFunction<void()> fn);
    /// Ends the tween; with `complete` it jumps to its end and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* m, uint32_t slot, uint32_t gen) : _manager(m), _slot(slot), _generation(gen) {}
    TweenManager* _manager = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

/// Tweens played together or one after another. Children are driven by the sequence.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(Tween t);
    Sequence& Join(Tween t);
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(SmallFunction<void()> fn);

private:
    friend class TweenManager;
    Sequence(TweenManager* m, uint32_t slot, uint32_t gen) : Tween(m, slot, gen) {}
};

class TweenManager : public ISceneSystem {
public:
    explicit TweenManager(Scene& scene);

    Tween Move(Transform& t, Vec3 to, float duration);
    Tween LocalMove(Transform& t, Vec3 to, float duration);
    /// Moves one local axis (0 = x, 1 = y, 2 = z).
    Tween LocalMoveAxis(Transform& t, int axis, float to, float duration);
    Tween Rotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LookAt(Transform& t, Vec3 worldPoint, float duration);
    Tween Scale(Transform& t, Vec3 to, float duration);
    Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }
    /// Random shaking of the scale that fades out and ends at the starting scale. `strength`
    /// is the largest change of scale, `vibrato` the swings per second (at least one swing out
    /// and back whatever the duration), `randomness` how far in degrees (0..180) each swing
    /// may turn off the shake's axis.
    Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90);
    /// Springs the scale by `punch` and back.
    Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    /// Arcs to `to` in `jumps` hops of height `power` (world position).
    Tween Jump(Transform& t, Vec3 to, float power, int jumps, float duration);
    Tween LocalJump(Transform& t, Vec3 to, float power, int jumps, float duration);
    /// Any value up to four floats (colour, texture offset, alpha, fill), read by `get` when it starts.
    Tween To(GameObject& owner, SmallFunction<Vec4()> get, SmallFunction<void(Vec4)> set, Vec4 to, float duration);
    Tween Float(GameObject& owner, float from, float to, float duration, SmallFunction<void(float)> set);
    Sequence CreateSequence(GameObject& owner);

    /// Kills every tween of the object; returns how many.
    int Kill(GameObject& owner, bool complete = false);
    int ActiveCount() const { return _activeCount; }

    void OnAnimate(float dt) override;

private:
    friend class Tween;
    friend class Sequence;
    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        LocalAxis,
        Rotation,
        LocalRotation,
        RotationEuler,
        LocalRotationEuler,
        LookAt,
        Scale,
        Shake,
        Punch,
        Jump,
        LocalJump,
        Value,
        Sequence,
        Callback,
        Interval
    };
    static constexpr int kMaxChildren = 16;
    struct Slot {
        SmallFunction<Vec4()> get;
        SmallFunction<void(Vec4)> set;
        SmallFunction<void(float)> setFloat;
        SmallFunction<void()> onComplete;
        Transform* transform = nullptr;
        LifeId owner;
        Vec4 from, to;
        Quat qFrom, qTo;
        float duration = 0, delay = 0, elapsed = 0;
        float p0 = 0, p1 = 0;
        uint32_t generation = 0;
        uint32_t seed = 0;
        int loops = 1;
        int parent = -1;
        int childCount = 0;
        int children[kMaxChildren];
        float childStart[kMaxChildren];
        Kind kind = Kind::Value;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        bool inUse = false, started = false, finished = false, fresh = false;
    };

    Tween Create(Kind kind, GameObject* owner, Transform* t, float duration);
    Slot* Get(uint32_t slot, uint32_t gen);
    float TotalTime(const Slot& s) const;
    float OneLoop(const Slot& s) const;
    void Begin(Slot& s);
    void ApplyAt(int i, float time);
    void Apply(Slot& s, float eased, float raw);
    bool Alive(const Slot& s) const;
    void Finish(int i, bool runCompletion);
    void Free(int i);
    void AddChild(uint32_t seq, uint32_t seqGen, Tween t, float start);

    Scene& _scene;
    std::vector<Slot> _slots;
    std::vector<int> _free;
    int _activeCount = 0;
    bool _updating = false;
    uint32_t _seedCounter = 1;
};

}  // namespace sf
