/*
 * Animates transforms and arbitrary values over time from a pool of slots. Factory methods fill a
 * slot with a target and return a handle, whose setters adjust it through a generation check. Once
 * per frame OnAnimate advances the top-level tweens; ApplyAt turns elapsed time into a loop and a
 * progress value, Begin captures the start on first use, and Apply writes the result. A sequence
 * is a slot too: it passes its own time down to its children, which OnAnimate skips. User
 * callbacks can create tweens and so move the slot array, which is why slots are looked up again
 * by index after such calls.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sf {

namespace {
// Stands for the length of a tween that repeats forever, and spreads through the maximum and sum
// steps of OneLoop and TotalTime.
constexpr float kInfinite = std::numeric_limits<float>::infinity();
// Frame times summed in floats fall a hair short of round numbers (60 x 1/60 < 1).
constexpr float kTimeEpsilon = 1e-5f;

// The factor is not clamped, so an easing curve that overshoots 1 carries the value past its
// target and back.
Vec4 Lerp4(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

/// Deterministic pseudo-random vector in [-1, 1]^3 for shake key k.
Vec3 HashVec(uint32_t seed, int k) {
    auto h = [](uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    };
    // The result depends on the seed and key alone, so a shake can recompute its keys each frame
    // without storing them. Below, 24 bits are kept because a float holds them exactly: 0 maps to
    // -1 and 16777215 maps to 1.
    uint32_t base = h(seed * 0x9E3779B9u + static_cast<uint32_t>(k));
    auto f = [&](uint32_t salt) { return static_cast<float>(h(base + salt) & 0xFFFFFF) / 8388607.5f - 1.0f; };
    return {f(1), f(2), f(3)};
}

/// Number of shake keys (turning points) between the rest positions at both ends. Two at
/// least, so even vibrato 1 swings out and back past the start once.
int ShakeKeys(int vibrato, float duration) {
    // Vibrato 10 over 0.5 seconds gives 5 keys; vibrato 1 over 0.3 seconds would truncate to 0 and
    // is raised to 2.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

/// Offset of shake key j (1..keys) as a fraction of the strength. Keys alternate sides of one
/// axis, each turned off it by up to `randomness` degrees (0 swings on a line, 180 anywhere),
/// and shrink linearly so the shake fades out.
Vec3 ShakeKey(uint32_t seed, int j, int keys, float randomness) {
    // Key 0 is reserved for the shared axis, as the turning points are numbered from 1.
    Vec3 axis = HashVec(seed, 0).Normalized();
    if (axis == Vec3{}) axis = Vec3::Up();
    Vec3 side = HashVec(seed, j);
    // Removing the part of the random vector that lies along the axis leaves a direction at right
    // angles to it. If nothing is left, a cross product supplies one, using Right when the axis is
    // nearly vertical so that the product does not vanish.
    Vec3 perpendicular = (side - axis * Vec3::Dot(side, axis)).Normalized();
    if (perpendicular == Vec3{})
        perpendicular = Vec3::Cross(axis, std::abs(axis.y) < 0.9f ? Vec3::Up() : Vec3::Right()).Normalized();
    float spread = HashVec(seed ^ 0x5bd1e995u, j).x * 0.5f + 0.5f;
    float angle = std::clamp(randomness, 0.0f, 180.0f) * kDeg2Rad * spread;
    Vec3 dir = axis * std::cos(angle) + perpendicular * std::sin(angle);
    // With 5 keys the factor runs 1, 0.8, 0.6, 0.4, 0.2. Odd keys take it as it is and even keys
    // negated, which makes the swing change sides.
    float fade = static_cast<float>(keys - j + 1) / static_cast<float>(keys);
    return dir * ((j & 1) ? fade : -fade);
}
}  // namespace

// ---- handles ----

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr) s->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr) s->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr) {
        // Zero is stored as 1, so a finite count is at least 1 and the last loop index, loops - 1,
        // cannot fall below 0 here. Negative counts mean endless.
        s->loops = loops == 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(SmallFunction<void()> fn) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr) s->onComplete = std::move(fn);
    return *this;
}
bool Tween::IsActive() const { return _manager && _manager->Get(_slot, _generation) != nullptr; }

void Tween::Kill(bool complete) {
    if (!_manager) return;
    auto* s = _manager->Get(_slot, _generation);
    if (!s) return;
    int i = static_cast<int>(_slot);
    if (s->parent >= 0) {
        // Taken out of its sequence.
        auto& seq = _manager->_slots[static_cast<size_t>(s->parent)];
        // Leaves a hole of -1 instead of shifting the list, so the remaining children stay aligned
        // with their childStart entries. Loops over children must skip such holes.
        for (int k = 0; k < seq.childCount; ++k)
            if (seq.children[k] == i) seq.children[k] = -1;
        s->parent = -1;
    }
    if (complete) {
        float total = _manager->TotalTime(*s);
        if (total == kInfinite) total = s->delay + s->duration;
        _manager->ApplyAt(i, total);
        _manager->Finish(i, true);
    } else {
        _manager->Free(i);
    }
}

Sequence& Sequence::Append(Tween t) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr) {
        float start = 0;
        // The new child starts where the latest-ending child stops, not necessarily after the last
        // one added. The time is fixed now, so changing the delay or loops of an earlier child
        // afterwards does not move it.
        for (int k = 0; k < s->childCount; ++k)
            if (s->children[k] >= 0)
                start = std::max(start, s->childStart[k] +
                                            _manager->TotalTime(_manager->_slots[static_cast<size_t>(s->children[k])]));
        _manager->AddChild(_slot, _generation, t, start);
    }
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr)
        _manager->AddChild(_slot, _generation, t, s->childCount > 0 ? s->childStart[s->childCount - 1] : 0.0f);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    if (_manager) _manager->AddChild(_slot, _generation, t, std::max(0.0f, at));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr;
    // Tested before Create so that a stale handle does not leave behind a slot that belongs to no
    // sequence. The pointer must not be used after Create, which may move the slots.
    if (!s) return *this;
    Tween t = _manager->Create(TweenManager::Kind::Interval, nullptr, nullptr, seconds);
    return Append(t);
}
Sequence& Sequence::AppendCallback(SmallFunction<void()> fn) {
    auto* s = _manager ? _manager->Get(_slot, _generation) : nullptr;
    if (!s) return *this;
    // A zero-length child finishes the first time it is applied, and the sequence then runs its
    // completion, which is the callback.
    Tween t = _manager->Create(TweenManager::Kind::Callback, nullptr, nullptr, 0);
    t.OnComplete(std::move(fn));
    return Append(t);
}

// ---- manager ----

TweenManager::TweenManager(Scene& scene) : _scene(scene) { _slots.reserve(256); }

// The returned pointer holds only until the next Create, since growth of _slots moves the entries.
TweenManager::Slot* TweenManager::Get(uint32_t slot, uint32_t gen) {
    if (slot >= _slots.size()) return nullptr;
    Slot& s = _slots[slot];
    return s.inUse && s.generation == gen ? &s : nullptr;
}

Tween TweenManager::Create(Kind kind, GameObject* owner, Transform* t, float duration) {
    int i;
    if (!_free.empty()) {
        i = _free.back();
        _free.pop_back();
    } else {
        i = static_cast<int>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[static_cast<size_t>(i)];
    // The counter skips 0 when it wraps, so 4294967295 is followed by 1 and a live tween does not
    // carry the default generation of an empty handle.
    uint32_t gen = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.get = nullptr;
    s.set = nullptr;
    s.setFloat = nullptr;
    s.onComplete = nullptr;
    s.transform = t;
    // Intervals and callbacks inside a sequence have no object of their own (null owner).
    s.owner = owner ? owner->lifeId() : LifeId{};
    s.from = s.to = {};
    s.qFrom = s.qTo = {};
    s.duration = std::max(0.0f, duration);
    s.delay = s.elapsed = s.p0 = s.p1 = 0;
    s.generation = gen;
    s.seed = _seedCounter++;
    s.loops = 1;
    s.parent = -1;
    s.childCount = 0;
    s.kind = kind;
    s.ease = kDefaultEase;
    s.loopType = LoopType::Restart;
    s.inUse = true;
    s.started = s.finished = false;
    // A tween created by a callback during the update may land in a recycled slot that the running
    // pass has yet to reach. The flag holds it back until the next pass.
    s.fresh = _updating;
    ++_activeCount;
    return Tween(this, static_cast<uint32_t>(i), gen);
}

bool TweenManager::Alive(const Slot& s) const {
    return s.kind == Kind::Interval || s.kind == Kind::Callback || Lifetimes::Alive(s.owner);
}

// Stores just the target. The starting position is read in Begin once the delay has passed, so the
// tween sets out from wherever the object is by then.
Tween TweenManager::Move(Transform& t, Vec3 to, float d) {
    Tween tw = Create(Kind::Position, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{to, 0};
    return tw;
}
Tween TweenManager::LocalMove(Transform& t, Vec3 to, float d) {
    Tween tw = Create(Kind::LocalPosition, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{to, 0};
    return tw;
}
Tween TweenManager::LocalMoveAxis(Transform& t, int axis, float to, float d) {
    Tween tw = Create(Kind::LocalAxis, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{to, 0, 0, 0};
    // The axis index travels in p0 as a float; out-of-range values are clamped to x or z.
    _slots[tw._slot].p0 = static_cast<float>(std::clamp(axis, 0, 2));
    return tw;
}
Tween TweenManager::Rotate(Transform& t, Vec3 euler, float d, RotateMode mode) {
    Tween tw = Create(mode == RotateMode::Fast ? Kind::Rotation : Kind::RotationEuler, &t.gameObject(), &t, d);
    // Both forms of the target are kept: the Fast kinds slerp to qTo, the others interpolate the
    // angles in to. Going from 0 to 360 degrees, the angles sweep a full turn while the
    // quaternions at both ends describe the same rotation.
    _slots[tw._slot].to = Vec4{euler, 0};
    _slots[tw._slot].qTo = Quat::Euler(euler);
    return tw;
}
Tween TweenManager::LocalRotate(Transform& t, Vec3 euler, float d, RotateMode mode) {
    Tween tw =
        Create(mode == RotateMode::Fast ? Kind::LocalRotation : Kind::LocalRotationEuler, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{euler, 0};
    _slots[tw._slot].qTo = Quat::Euler(euler);
    return tw;
}
Tween TweenManager::LookAt(Transform& t, Vec3 point, float d) {
    Tween tw = Create(Kind::LookAt, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{point, 0};
    return tw;
}
Tween TweenManager::Scale(Transform& t, Vec3 to, float d) {
    Tween tw = Create(Kind::Scale, &t.gameObject(), &t, d);
    _slots[tw._slot].to = Vec4{to, 0};
    return tw;
}
Tween TweenManager::ShakeScale(Transform& t, float d, float strength, int vibrato, float randomness) {
    Tween tw = Create(Kind::Shake, &t.gameObject(), &t, d);
    Slot& s = _slots[tw._slot];
    s.to = Vec4{strength, strength, strength, 0};
    s.p0 = randomness;
    s.p1 = static_cast<float>(std::max(1, vibrato));
    // Shake and punch are drawn from the unEased progress in Apply, so choosing another ease does
    // not change them.
    s.ease = Ease::Linear;
    return tw;
}
Tween TweenManager::PunchScale(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween tw = Create(Kind::Punch, &t.gameObject(), &t, d);
    Slot& s = _slots[tw._slot];
    s.to = Vec4{punch, 0};
    s.p0 = elasticity;
    s.p1 = static_cast<float>(std::max(1, vibrato));
    s.ease = Ease::Linear;
    return tw;
}
Tween TweenManager::Jump(Transform& t, Vec3 to, float power, int jumps, float d) {
    Tween tw = Create(Kind::Jump, &t.gameObject(), &t, d);
    Slot& s = _slots[tw._slot];
    s.to = Vec4{to, 0};
    s.p0 = power;
    s.p1 = static_cast<float>(std::max(1, jumps));
    return tw;
}
Tween TweenManager::LocalJump(Transform& t, Vec3 to, float power, int jumps, float d) {
    Tween tw = Jump(t, to, power, jumps, d);
    // Changing the kind after the fact works because Begin has not run yet, so no start position
    // in the wrong space has been captured.
    _slots[tw._slot].kind = Kind::LocalJump;
    return tw;
}
Tween TweenManager::To(GameObject& owner, SmallFunction<Vec4()> get, SmallFunction<void(Vec4)> set, Vec4 to, float d) {
    Tween tw = Create(Kind::Value, &owner, nullptr, d);
    Slot& s = _slots[tw._slot];
    s.get = std::move(get);
    s.set = std::move(set);
    s.to = to;
    return tw;
}
Tween TweenManager::Float(GameObject& owner, float from, float to, float d, SmallFunction<void(float)> set) {
    Tween tw = Create(Kind::Value, &owner, nullptr, d);
    Slot& s = _slots[tw._slot];
    // Wrapping the fixed start in a getter lets Begin treat it like any other value tween.
    s.get = [from] { return Vec4{from, 0, 0, 0}; };
    s.setFloat = std::move(set);
    s.to = Vec4{to, 0, 0, 0};
    return tw;
}
Sequence TweenManager::CreateSequence(GameObject& owner) {
    // The duration stays 0 because the length of a sequence is worked out from its children in
    // OneLoop.
    Tween tw = Create(Kind::Sequence, &owner, nullptr, 0);
    _slots[tw._slot].ease = Ease::Linear;
    return Sequence(this, tw._slot, tw._generation);
}

void TweenManager::AddChild(uint32_t seq, uint32_t seqGen, Tween t, float start) {
    Slot* s = Get(seq, seqGen);
    Slot* c = Get(t._slot, t._generation);
    // Refuses stale handles, a child that already has a parent, a sequence added to itself and
    // anything beyond kMaxChildren. A refused tween keeps its own state, so a parentless one goes
    // on running by itself.
    if (!s || !c || c->parent >= 0 || t._slot == seq || s->childCount >= kMaxChildren) return;
    c->parent = static_cast<int>(seq);
    s->children[s->childCount] = static_cast<int>(t._slot);
    s->childStart[s->childCount] = start;
    ++s->childCount;
}

float TweenManager::OneLoop(const Slot& s) const {
    if (s.kind != Kind::Sequence) return s.duration;
    float one = 0;
    for (int k = 0; k < s.childCount; ++k)
        if (s.children[k] >= 0)
            one = std::max(one, s.childStart[k] + TotalTime(_slots[static_cast<size_t>(s.children[k])]));
    return one;
}

float TweenManager::TotalTime(const Slot& s) const {
    if (s.loops < 0) return kInfinite;
    // The delay counts once, not per loop: delay 0.5, length 2 and 3 loops give 6.5. An endless
    // child makes its sequence infinite as well.
    return s.delay + OneLoop(s) * static_cast<float>(s.loops);
}

// Runs once per tween, guarded by started in ApplyAt. Later loops reuse the captured start, so
// Restart returns to the same place instead of building on the last end.
void TweenManager::Begin(Slot& s) {
    Transform* t = s.transform;
    switch (s.kind) {
        case Kind::Position:
        case Kind::Jump: s.from = Vec4{t->position(), 0}; break;
        case Kind::LocalPosition:
        case Kind::LocalJump: s.from = Vec4{t->localPosition(), 0}; break;
        case Kind::LocalAxis: {
            Vec3 p = t->localPosition();
            int a = static_cast<int>(s.p0);
            s.from.x = a == 0 ? p.x : a == 1 ? p.y : p.z;
            break;
        }
        case Kind::Rotation:
        case Kind::LookAt: s.qFrom = t->rotation(); break;
        case Kind::LocalRotation: s.qFrom = t->localRotation(); break;
        case Kind::RotationEuler: s.from = Vec4{t->eulerAngles(), 0}; break;
        case Kind::LocalRotationEuler: s.from = Vec4{t->localEulerAngles(), 0}; break;
        case Kind::Scale:
        case Kind::Shake:
        case Kind::Punch: s.from = Vec4{t->localScale(), 0}; break;
        case Kind::Value: s.from = s.get ? s.get() : Vec4{}; break;
        default: break;
    }
    if (s.kind == Kind::LookAt) {
        Vec3 d = s.to.xyz() - t->position();
        // A target closer than about a millionth of a unit gives no usable direction, so the
        // current rotation is kept.
        s.qTo = d.SqrLength() > 1e-12f ? Quat::LookRotation(d) : s.qFrom;
    }
}

void TweenManager::Apply(Slot& s, float e, float raw) {
    Transform* t = s.transform;
    switch (s.kind) {
        case Kind::Position: t->SetPosition(Lerp4(s.from, s.to, e).xyz()); break;
        case Kind::LocalPosition: t->SetLocalPosition(Lerp4(s.from, s.to, e).xyz()); break;
        case Kind::LocalAxis: {
            // The position is read afresh and one component replaced, which lets tweens on
            // different axes of the same transform run together.
            Vec3 p = t->localPosition();
            float v = Lerp(s.from.x, s.to.x, e);
            int a = static_cast<int>(s.p0);
            (a == 0 ? p.x : a == 1 ? p.y : p.z) = v;
            t->SetLocalPosition(p);
            break;
        }
        case Kind::Rotation:
        case Kind::LookAt: t->SetRotation(Quat::Slerp(s.qFrom, s.qTo, e)); break;
        case Kind::LocalRotation: t->SetLocalRotation(Quat::Slerp(s.qFrom, s.qTo, e)); break;
        case Kind::RotationEuler: t->SetRotation(Quat::Euler(Lerp4(s.from, s.to, e).xyz())); break;
        case Kind::LocalRotationEuler: t->SetLocalRotation(Quat::Euler(Lerp4(s.from, s.to, e).xyz())); break;
        case Kind::Scale: t->SetLocalScale(Lerp4(s.from, s.to, e).xyz()); break;
        case Kind::Shake: {
            if (raw >= 1) {
                t->SetLocalScale(s.from.xyz());
                break;
            }
            // Straight runs between the keys, from rest at the start to rest at the end.
            const int keys = ShakeKeys(static_cast<int>(s.p1), s.duration);
            // With 5 keys there are 6 runs: raw 0.5 gives seg 3, exactly on key 3. The cap on k
            // guards against rounding up to a seventh run.
            float seg = std::max(raw, 0.0f) * static_cast<float>(keys + 1);
            int k = std::min(static_cast<int>(seg), keys);
            float f = seg - static_cast<float>(k);
            Vec3 a = k == 0 ? Vec3{} : ShakeKey(s.seed, k, keys, s.p0);
            Vec3 b = k + 1 > keys ? Vec3{} : ShakeKey(s.seed, k + 1, keys, s.p0);
            t->SetLocalScale(s.from.xyz() + Vec3::Scale(Vec3::Lerp(a, b, f), s.to.xyz()));
            break;
        }
        case Kind::Punch: {
            // A damped spring; the swing back past the start is scaled by the elasticity.
            float w = raw >= 1 ? 0 : std::sin(raw * s.p1 * kPi) * (1 - raw);
            if (w < 0) w *= std::clamp(s.p0, 0.0f, 1.0f);
            t->SetLocalScale(s.from.xyz() + s.to.xyz() * w);
            break;
        }
        case Kind::Jump:
        case Kind::LocalJump: {
            Vec3 p = Lerp4(s.from, s.to, e).xyz();
            float f = raw * s.p1;
            f -= std::floor(f);
            if (raw >= 1) f = 0;
            // The parabola 4f(1 - f) peaks at 1 halfway through a hop. With 2 jumps, raw 0.25
            // gives f 0.5 and the full height p0. Hops follow the raw progress while the path
            // beneath them follows the eased one.
            p.y += s.p0 * 4 * f * (1 - f);
            if (s.kind == Kind::Jump)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
            break;
        }
        case Kind::Value:
            if (s.set) s.set(Lerp4(s.from, s.to, e));
            if (s.setFloat) s.setFloat(Lerp(s.from.x, s.to.x, e));
            break;
        default: break;
    }
}

// Sets tween i to an absolute time counted from before its delay. It marks the slot finished but
// neither frees it nor runs its own completion; the caller does that.
void TweenManager::ApplyAt(int i, float time) {
    Slot* s = &_slots[static_cast<size_t>(i)];
    if (time + kTimeEpsilon < s->delay || !Alive(*s)) return;
    time = std::max(time, s->delay);
    if (!s->started) {
        s->started = true;
        Begin(*s);
    }
    float local = time - s->delay;
    if (s->kind == Kind::Sequence) {
        const float one = OneLoop(*s);
        bool done = s->loops >= 0 && local + kTimeEpsilon >= one * static_cast<float>(s->loops);
        float inLoop = local;
        if (one > 0 && one != kInfinite) {
            // At the end the last loop is taken at its full length. Plain division would put 3
            // loops of 2 seconds at time 6 into loop 3 at position 0, back at the start.
            int loop = done ? s->loops - 1 : static_cast<int>(local / one);
            inLoop = done ? one : local - one * static_cast<float>(loop);
            // For a sequence p1 holds the loop played last. It starts at 0, so the first loop
            // triggers no rewind.
            if (static_cast<float>(loop) > s->p1) {
                // A new loop: the children end their last one, then play again.
                for (int k = 0; k < s->childCount; ++k) {
                    int c = s->children[k];
                    if (c < 0) continue;
                    float end = TotalTime(_slots[static_cast<size_t>(c)]);
                    if (!_slots[static_cast<size_t>(c)].finished && end != kInfinite) ApplyAt(c, end);
                    _slots[static_cast<size_t>(c)].finished = false;
                }
                s = &_slots[static_cast<size_t>(i)];
                s->p1 = static_cast<float>(loop);
            }
        }
        for (int k = 0; k < s->childCount; ++k) {
            int c = s->children[k];
            if (c < 0) continue;
            float ct = inLoop - s->childStart[k];
            if (ct + kTimeEpsilon < 0) continue;
            ct = std::max(ct, 0.0f);
            // A finished child is left alone so that it does not overwrite a later child animating
            // the same property.
            if (_slots[static_cast<size_t>(c)].finished) continue;
            ApplyAt(c, ct);
            s = &_slots[static_cast<size_t>(i)];
            Slot& child = _slots[static_cast<size_t>(c)];
            if (child.finished && child.onComplete) {
                // Copied rather than moved, because the child needs its callback again if the
                // sequence loops, and called from a local because the callback may move the slots.
                SmallFunction<void()> fn = child.onComplete;
                fn();
                s = &_slots[static_cast<size_t>(i)];
            }
        }
        if (done) s->finished = true;
        return;
    }
    float raw;
    int loop = 0;
    bool done = false;
    // A zero duration goes straight to the end value and avoids dividing by zero below. If
    // endless, it is applied again each frame without finishing.
    if (s->duration <= 0) {
        raw = 1;
        loop = s->loops < 0 ? 0 : s->loops - 1;
        done = s->loops >= 0;
    } else if (s->loops >= 0 && local + kTimeEpsilon >= s->duration * static_cast<float>(s->loops)) {
        raw = 1;
        loop = s->loops - 1;
        done = true;
    } else {
        // With duration 2 and local time 5 this gives loop 2 and raw 0.5.
        loop = static_cast<int>(local / s->duration);
        raw = (local - s->duration * static_cast<float>(loop)) / s->duration;
    }
    // Odd loops run backwards, so a Yoyo tween with 2 loops ends at its starting value. Mirroring
    // before easing makes the way back retrace the same curve.
    if (s->loopType == LoopType::Yoyo && (loop & 1)) raw = 1 - raw;
    Apply(*s, Evaluate(s->ease, raw), raw);
    s = &_slots[static_cast<size_t>(i)];
    if (done) s->finished = true;
}

void TweenManager::Free(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    if (!s.inUse) return;
    s.inUse = false;
    // Raising the generation makes existing handles stale at once. Clearing the callbacks below
    // releases whatever they captured, and the children of a sequence are freed with it, without
    // their completions.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.get = nullptr;
    s.set = nullptr;
    s.setFloat = nullptr;
    s.onComplete = nullptr;
    --_activeCount;
    _free.push_back(i);
    if (s.kind == Kind::Sequence)
        for (int k = 0; k < s.childCount; ++k)
            if (s.children[k] >= 0) Free(s.children[k]);
}

void TweenManager::Finish(int i, bool runCompletion) {
    // The callback is taken out and the slot freed before the call, so code inside it sees the
    // tween as inactive and may reuse the slot for a new one.
    SmallFunction<void()> fn = std::move(_slots[static_cast<size_t>(i)].onComplete);
    Free(i);
    if (runCompletion && fn) fn();
}

int TweenManager::Kill(GameObject& owner, bool complete) {
    int n = 0;
    LifeId id = owner.lifeId();
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        // Children are passed over because they end with their sequence, which counts as one tween
        // in the result.
        if (!s.inUse || s.parent >= 0 || !(s.owner == id)) continue;
        Tween(this, static_cast<uint32_t>(i), s.generation).Kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::OnAnimate(float dt) {
    _updating = true;
    // The count is taken up front, so slots appended by callbacks wait for the next frame.
    const size_t n = _slots.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = _slots[i];
        if (!s.inUse || s.parent >= 0 || s.fresh) continue;
        if (!Alive(s)) {
            Free(static_cast<int>(i));  // its object is gone: end without touching it
            continue;
        }
        s.elapsed += dt;
        ApplyAt(static_cast<int>(i), s.elapsed);
        // Looked up again by index, since callbacks may have moved the array or killed this tween,
        // in which case it must not be finished twice.
        if (_slots[i].inUse && _slots[i].finished) Finish(static_cast<int>(i), true);
    }
    _updating = false;
    for (auto& s : _slots) s.fresh = false;
}

}  // namespace sf
