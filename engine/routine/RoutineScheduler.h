// Runs routines and tasks at their places in the frame: fixed-step waits after the physics
// step, frame and timed waits after Update, end-of-frame waits last. Also runs delayed calls.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

namespace sf {

// Coroutines live in one growing array of slots, and the rest of the class names them by index
// plus generation instead of by pointer. Awaiters and promises report waits and endings through
// the public calls in the middle, while the ISceneSystem overrides bring in the points of the
// frame.
class RoutineScheduler : public ISceneSystem {
public:
    explicit RoutineScheduler(Scene& scene);
    ~RoutineScheduler() override;

    RoutineHandle Start(Component& owner, Routine&& routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void Invoke(Component& owner, float delay, SmallFunction<void()> fn);
    void CancelInvokes(Component& owner);
    /// Routines and tasks that have not ended.
    int ActiveCount() const;

    void OnAfterFixedStep() override;
    void OnAfterUpdate(float dt) override;
    void OnEndOfFrame() override;
    void OnObjectDeactivated(GameObject& obj) override;
    void OnComponentDestroyed(Component& c) override;

    // Called by the awaiters and promises.
    enum class Wait : uint8_t { None, Frame, Fixed, EndOfFrame, Seconds, Child, Task, Forever };
    void SetWait(RoutinePromiseBase& p, Wait wait, float seconds = 0);
    bool AwaitChild(RoutinePromiseBase& parent, std::coroutine_handle<Routine::promise_type> child);
    bool AwaitTask(RoutinePromiseBase& waiter, const Task& task);
    void Finished(RoutinePromiseBase& p);
    void RegisterTask(std::coroutine_handle<> h, RoutinePromiseBase& p);
    void Retain(uint32_t slot, uint32_t generation);
    void Release(uint32_t slot, uint32_t generation);
    TaskStatus StatusOf(uint32_t slot, uint32_t generation) const;
    LifeId lifeId() const { return _lifeId; }
    // An index past the end gives 0, but so does a slot still at its default generation, so 0
    // alone does not prove that the slot is absent.
    uint32_t GenerationOf(uint32_t slot) const { return slot < _slots.size() ? _slots[slot].generation : 0; }

private:
    struct Slot {
        std::coroutine_handle<> handle;
        Component* owner = nullptr;
        uint32_t generation = 0;
        uint32_t waitSerial = 0;
        // Links are indices into _slots, with -1 for none, because pointers would dangle when the
        // vector grows.
        int prevOfOwner = -1, nextOfOwner = -1;
        int child = -1;
        uint32_t childGeneration = 0;
        int parent = -1;
        uint32_t parentGeneration = 0;
        int refs = 0;
        // Held as a double because a float at 100000 seconds can step only by about 0.008, roughly
        // half a 60 Hz frame.
        double resumeTime = 0;
        int resumeFrame = 0;
        Wait wait = Wait::None;
        TaskStatus status = TaskStatus::Running;
        bool inUse = false, isTask = false, running = false, stopRequested = false, finished = false;
    };
    // Carries a generation and a serial beside the index, the counterparts of generation and
    // waitSerial in Slot, so an entry can be compared with what the slot holds now.
    struct Waiter {
        int slot;
        uint32_t generation;
        uint32_t serial;
    };
    // The id stands beside the raw pointer because a pointer alone cannot tell whether its
    // component still exists.
    struct Invocation {
        Component* owner;
        LifeId ownerId;
        double time;
        SmallFunction<void()> fn;
    };

    int Acquire();
    void FreeIfDone(int i);
    void LinkOwner(int i, Component& owner);
    void UnlinkOwner(int i);
    void Resume(int i);
    void StopSlot(int i);
    void RunList(std::vector<Waiter>& list, Wait kind);
    void RunTaskWaiters();
    void DrainReady();
    void BuryFinished();
    bool Matches(const Waiter& w, Wait kind) const;

    Scene& _scene;
    LifeId _lifeId;
    std::vector<Slot> _slots;
    std::vector<int> _freeSlots;
    std::vector<Waiter> _frameWaiters, _fixedWaiters, _endWaiters, _timedWaiters, _taskWaiters, _ready;
    std::vector<Waiter> _scratch;
    std::vector<int> _graveyard;
    std::vector<Invocation> _invokes;
    int _activeCount = 0;
};

}  // namespace sf
