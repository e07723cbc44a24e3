// Base of every behaviour. The scene calls, in this order: Awake (on creation), OnEnable,
// Start (once, before the first Update), Update / LateUpdate every frame, FixedUpdate every
// physics step, the trigger callbacks, and at the end OnDisable and OnDestroy.
#pragma once

#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SmallFunction.h"

namespace sf {

class GameObject;
class Transform;
class Scene;
class Collider;
class Routine;

/// Handle of a running routine; stale handles are ignored.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const {
        SF_ASSERT(_gameObject, "component is not on an object (create it with AddComponent)");
        return *_gameObject;
    }
    Transform& transform() const;
    Scene& scene() const;
    LifeId lifeId() const { return _lifeId; }

    bool enabled() const { return _enabledSelf; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy (OnEnable has run, OnDisable has not).
    bool IsActiveAndEnabled() const { return _live; }
    /// Small id of the component's concrete class (0 when not made by AddComponent).
    uint16_t classId() const { return _classId; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Life cycle; override what the behaviour needs. A pass is only visited by components
    // whose class overrides it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Trigger callbacks: `self` is this object's collider, `other` the one it touches.
    using TriggerCallback = void (Component::*)(Collider&, Collider&);
    virtual void OnTriggerEnter(Collider& self, Collider& other) {
        (void)self;
        (void)other;
    }
    virtual void OnTriggerStay(Collider& self, Collider& other) {
        (void)self;
        (void)other;
    }
    virtual void OnTriggerExit(Collider& self, Collider& other) {
        (void)self;
        (void)other;
    }

    /// Starts a routine owned by this component; it runs at once up to its first wait. It
    /// stops when this component's object is deactivated or destroyed, not when only this
    /// component is disabled.
    RoutineHandle StartRoutine(Routine&& routine);
    /// Stops the routine and clears the handle; a stale or empty handle is ignored.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    /// Calls `fn` after `delay` seconds unless this component is destroyed first.
    void Invoke(float delay, SmallFunction<void()> fn);
    void CancelInvoke();

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    enum Pass : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    /// Not a pass: the class overrides a trigger callback (physics skips pairs nobody hears).
    static constexpr uint8_t kHearsTriggers = 8;

    GameObject* _gameObject = nullptr;
    LifeId _lifeId;
    uint8_t _passes = 0;
    uint16_t _classId = 0;
    bool _enabledSelf = true;
    bool _awake = false;
    bool _started = false;
    bool _live = false;
    bool _pendingStart = false;
    bool _destroyed = false;
    int _passIndex[3] = {-1, -1, -1};
    int _allIndex = -1;      ///< place in the scene's list of all components, so freeing finds it at once
    int _firstRoutine = -1;  ///< head of this component's routine list (scheduler-owned)
};

}  // namespace sf
