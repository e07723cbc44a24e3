/*
 * Keeps suspended coroutines in reusable slots and resumes them in the phase of the frame they
 * wait for. A co_await ends in SetWait, AwaitChild or AwaitTask, which note the wait in the slot;
 * the per-phase callbacks then walk the waiter lists and call Resume. List entries name a slot by
 * index, generation and wait serial, so one left by an earlier wait or an earlier user of the slot
 * no longer matches. A routine that ends queues its awaiting parent for DrainReady and leaves its
 * frame to BuryFinished, so neither is handled inside its own final suspension.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sf {

// ---- promises and awaiters ----

void RoutinePromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    promise->scheduler->Finished(*promise);
}

// Runs inside the coroutine's catch handler, so the bare throw rethrows the current exception just
// to sort it by type. The exception stops here: the coroutine goes on to its final suspension,
// where Finished copies `result` into the slot.
void RoutinePromiseBase::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::ErrorF("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    result = TaskStatus::Faulted;
}

namespace routine_detail {
void WaitFrame(RoutinePromiseBase& p) { p.scheduler->SetWait(p, RoutineScheduler::Wait::Frame); }
void WaitFixed(RoutinePromiseBase& p) { p.scheduler->SetWait(p, RoutineScheduler::Wait::Fixed); }
void WaitEndOfFrame(RoutinePromiseBase& p) { p.scheduler->SetWait(p, RoutineScheduler::Wait::EndOfFrame); }
void WaitSeconds(RoutinePromiseBase& p, float s) { p.scheduler->SetWait(p, RoutineScheduler::Wait::Seconds, s); }
}  // namespace routine_detail

// Ownership of the child passes to AwaitChild, which either destroys it or stores it in a slot. A
// false result makes the awaiting coroutine go on without suspending.
bool Routine::Awaiter::Suspend(RoutinePromiseBase& parent) {
    auto c = child;
    child = nullptr;
    return parent.scheduler->AwaitChild(parent, c);
}

Task::promise_type::promise_type() {
    Scene* scene = Scene::Active();
    scheduler = scene ? &scene->routines() : nullptr;
}

// Called before the body starts, so the slot is registered by the time the first co_await looks it
// up. The returned handle holds one reference, which keeps the slot, and with it the final status,
// after the frame is gone.
Task Task::promise_type::get_return_object() {
    Task t;
    if (!scheduler) return t;
    scheduler->RegisterTask(std::coroutine_handle<promise_type>::from_promise(*this), *this);
    t._scheduler = scheduler;
    t._slot = slot;
    t._generation = scheduler->GenerationOf(slot);
    scheduler->Retain(slot, t._generation);
    return t;
}

Task::Task(const Task& o) : _scheduler(o._scheduler), _slot(o._slot), _generation(o._generation) {
    if (_scheduler) _scheduler->Retain(_slot, _generation);
}

Task& Task::operator=(const Task& o) {
    if (this == &o) return *this;
    // The reference to the old task moves into `copy` by the swaps and is released when `copy`
    // goes out of scope.
    Task copy(o);
    std::swap(_scheduler, copy._scheduler);
    std::swap(_slot, copy._slot);
    std::swap(_generation, copy._generation);
    return *this;
}

Task::~Task() {
    if (_scheduler) _scheduler->Release(_slot, _generation);
}

// An empty handle, such as one made without an active scene, reads as Faulted, so a routine that
// awaits it does not continue.
TaskStatus Task::Status() const { return _scheduler ? _scheduler->StatusOf(_slot, _generation) : TaskStatus::Faulted; }

bool Task::Awaiter::await_ready() const noexcept { return task->Status() == TaskStatus::Completed; }

bool Task::Awaiter::Suspend(RoutinePromiseBase& waiter) { return waiter.scheduler->AwaitTask(waiter, *task); }

// ---- Component's routine entry points ----

RoutineHandle Component::StartRoutine(Routine&& routine) { return scene().routines().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle& handle) {
    scene().routines().Stop(handle);
    handle = {};
}
void Component::StopAllRoutines() { scene().routines().StopAll(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return scene().routines().IsRunning(handle); }
void Component::Invoke(float delay, SmallFunction<void()> fn) {
    scene().routines().Invoke(*this, delay, std::move(fn));
}
void Component::CancelInvoke() { scene().routines().CancelInvokes(*this); }

// ---- scheduler ----

RoutineScheduler::RoutineScheduler(Scene& scene) : _scene(scene), _lifeId(Lifetimes::Acquire()) {
    _slots.reserve(256);
    for (auto* v : {&_frameWaiters, &_fixedWaiters, &_endWaiters, &_timedWaiters, &_taskWaiters, &_ready, &_scratch})
        v->reserve(256);
    // Delayed calls too (a bullet's end, a hit's flash): a new high of them waiting mid-play would
    // otherwise grow the list.
    _invokes.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    // Must come before the frames are destroyed: a frame can hold Task locals, whose destructors
    // call Release, and that returns early once this id is no longer alive.
    Lifetimes::Release(_lifeId);
    for (auto& s : _slots)
        if (s.inUse && s.handle) {
            s.handle.destroy();
            s.handle = nullptr;
        }
}

// Returns the index of a clean slot with a new generation. It can grow _slots, so a Slot reference
// taken before the call must be looked up again.
int RoutineScheduler::Acquire() {
    int i;
    if (!_freeSlots.empty()) {
        i = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        i = static_cast<int>(_slots.size());
        _slots.emplace_back();
        // The free list never holds more than every slot: grown with the slots, it never
        // allocates later, when the routines of a peak finish together.
        if (_freeSlots.capacity() < _slots.capacity()) _freeSlots.reserve(_slots.capacity());
    }
    Slot& s = _slots[static_cast<size_t>(i)];
    // Generation 0 is skipped on wrap-around (0xFFFFFFFF goes to 1), because Retain, Release and
    // StatusOf take 0 to match any generation.
    uint32_t g = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s = Slot{};
    s.generation = g;
    s.inUse = true;
    ++_activeCount;
    return i;
}

// A slot is reusable only when its coroutine has finished, its frame is destroyed and no Task
// handle refers to it. The generation changes here and again in Acquire: a slot used as 5 is 6
// while free and 7 for its next user.
void RoutineScheduler::FreeIfDone(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    if (!s.inUse || !s.finished || s.handle || s.refs > 0) return;
    s.inUse = false;
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    _freeSlots.push_back(i);
}

// Pushes the slot at the head of the owner's doubly linked list, which runs through slot indices
// with -1 as its end. Newer routines therefore come first, and StopAll relies on that.
void RoutineScheduler::LinkOwner(int i, Component& owner) {
    Slot& s = _slots[static_cast<size_t>(i)];
    s.owner = &owner;
    s.nextOfOwner = owner._firstRoutine;
    s.prevOfOwner = -1;
    if (owner._firstRoutine >= 0) _slots[static_cast<size_t>(owner._firstRoutine)].prevOfOwner = i;
    owner._firstRoutine = i;
}

void RoutineScheduler::UnlinkOwner(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    // Tasks have no owner, and a stopped routine may be unlinked already, so a second call does
    // nothing.
    if (!s.owner) return;
    if (s.prevOfOwner >= 0)
        _slots[static_cast<size_t>(s.prevOfOwner)].nextOfOwner = s.nextOfOwner;
    else
        s.owner->_firstRoutine = s.nextOfOwner;
    if (s.nextOfOwner >= 0) _slots[static_cast<size_t>(s.nextOfOwner)].prevOfOwner = s.prevOfOwner;
    s.owner = nullptr;
    s.prevOfOwner = s.nextOfOwner = -1;
}

// Takes over the frame and runs the routine up to its first wait before returning, so the handle
// may already be stale when the caller gets it.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
    auto h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner._destroyed) {
        Log::ErrorF("routine not started: object '", owner.gameObject().name(), "' is inactive");
        h.destroy();
        return {};
    }
    int i = Acquire();
    Slot& s = _slots[static_cast<size_t>(i)];
    s.handle = h;
    h.promise().scheduler = this;
    h.promise().slot = static_cast<uint32_t>(i);
    // Read before Resume: a routine that stops itself in its first part has its slot freed there,
    // and the generation then moves on.
    uint32_t gen = s.generation;
    LinkOwner(i, owner);
    Resume(i);
    DrainReady();
    return {static_cast<uint32_t>(i), gen};
}

void RoutineScheduler::RegisterTask(std::coroutine_handle<> h, RoutinePromiseBase& p) {
    int i = Acquire();
    Slot& s = _slots[static_cast<size_t>(i)];
    s.handle = h;
    // Stop refuses slots marked this way, and with no owner link StopAll does not reach them
    // either.
    s.isTask = true;
    p.slot = static_cast<uint32_t>(i);
    // A task runs its first part inside the call that created it, outside Resume.
}

void RoutineScheduler::Retain(uint32_t slot, uint32_t generation) {
    if (!Lifetimes::Alive(_lifeId) || slot >= _slots.size()) return;
    Slot& s = _slots[slot];
    if (generation != 0 && s.generation != generation) return;
    ++s.refs;
}

void RoutineScheduler::Release(uint32_t slot, uint32_t generation) {
    if (!Lifetimes::Alive(_lifeId) || slot >= _slots.size()) return;
    Slot& s = _slots[slot];
    if (generation != 0 && s.generation != generation) return;
    // Dropping the last handle does not end a task that still runs; its slot is then freed by
    // BuryFinished after it finishes.
    if (s.refs > 0) --s.refs;
    FreeIfDone(static_cast<int>(slot));
}

TaskStatus RoutineScheduler::StatusOf(uint32_t slot, uint32_t generation) const {
    if (!Lifetimes::Alive(_lifeId) || slot >= _slots.size()) return TaskStatus::Faulted;
    const Slot& s = _slots[slot];
    if (!s.inUse || (generation != 0 && s.generation != generation)) return TaskStatus::Faulted;
    return s.finished ? s.status : TaskStatus::Running;
}

void RoutineScheduler::Resume(int i) {
    Slot* s = &_slots[static_cast<size_t>(i)];
    // Resuming a coroutine that is still on the call stack is undefined behaviour, hence the check
    // of `running`.
    if (!s->inUse || s->finished || !s->handle || s->running) return;
    uint32_t gen = s->generation;
    s->wait = Wait::None;
    s->running = true;
    s->handle.resume();
    s = &_slots[static_cast<size_t>(i)];  // the vector may have grown meanwhile
    if (s->generation != gen) return;
    s->running = false;
    // A stop asked for while the body ran is carried out now that the coroutine is suspended. If
    // it has just begun to await a nested routine, StopSlot ends that one as well.
    if (s->stopRequested && !s->finished) StopSlot(i);
}

void RoutineScheduler::SetWait(RoutinePromiseBase& p, Wait wait, float seconds) {
    int i = static_cast<int>(p.slot);
    Slot& s = _slots[static_cast<size_t>(i)];
    if (s.stopRequested) return;  // will be ended as soon as it is back in Resume
    s.wait = wait;
    // A new serial for each wait makes list entries of earlier waits fail Matches.
    ++s.waitSerial;
    Waiter w{i, s.generation, s.waitSerial};
    switch (wait) {
        case Wait::Frame:
            // Frame 10 gives 11, so if the frame list is run later in frame 10, RunList puts the
            // entry back instead of resuming it.
            s.resumeFrame = _scene.frameCount() + 1;
            _frameWaiters.push_back(w);
            break;
        case Wait::Fixed: _fixedWaiters.push_back(w); break;
        case Wait::EndOfFrame: _endWaiters.push_back(w); break;
        case Wait::Seconds:
            s.resumeTime = Time::time() + static_cast<double>(seconds);
            _timedWaiters.push_back(w);
            break;
        case Wait::Task: _taskWaiters.push_back(w); break;
        default: break;
    }
}

// Returns false when the parent can go on at once, true when it stays suspended. The child gets a
// slot with the parent's owner, so StopAll on that component ends both.
bool RoutineScheduler::AwaitChild(RoutinePromiseBase& parent, std::coroutine_handle<Routine::promise_type> child) {
    int pi = static_cast<int>(parent.slot);
    if (!child) return false;
    Slot& ps = _slots[static_cast<size_t>(pi)];
    if (ps.stopRequested || !ps.owner) {
        child.destroy();
        return true;  // the parent is being stopped; it will be ended after this suspension
    }
    int ci = Acquire();
    Slot& cs = _slots[static_cast<size_t>(ci)];
    cs.handle = child;
    child.promise().scheduler = this;
    child.promise().slot = static_cast<uint32_t>(ci);
    uint32_t cgen = cs.generation;
    LinkOwner(ci, *_slots[static_cast<size_t>(pi)].owner);
    // The child's first part runs here, before it is linked to the parent. If it ends during that
    // part, Finished finds no parent to queue, and the false result below lets the parent go on
    // instead.
    Resume(ci);
    Slot& c = _slots[static_cast<size_t>(ci)];
    if (c.generation != cgen || c.finished) return false;  // ended at once: the parent goes on
    Slot& p = _slots[static_cast<size_t>(pi)];
    c.parent = pi;
    c.parentGeneration = p.generation;
    p.child = ci;
    p.childGeneration = cgen;
    // Finished and StopSlot wake the parent only while it has this wait kind and this child index.
    p.wait = Wait::Child;
    ++p.waitSerial;
    return true;
}

bool RoutineScheduler::AwaitTask(RoutinePromiseBase& waiter, const Task& task) {
    int i = static_cast<int>(waiter.slot);
    Slot& s = _slots[static_cast<size_t>(i)];
    TaskStatus st = task.Status();
    if (st == TaskStatus::Completed) return false;
    // The field is shared with nested routines; the wait kind tells them apart, so stopping the
    // waiter leaves the task running.
    s.child = static_cast<int>(task._slot);
    s.childGeneration = task._generation ? task._generation : _slots[task._slot].generation;
    if (st == TaskStatus::Faulted) {
        s.wait = Wait::Forever;  // a failed motion never lets its awaiter continue
        ++s.waitSerial;
        return true;
    }
    SetWait(waiter, Wait::Task);
    return true;
}

void RoutineScheduler::Finished(RoutinePromiseBase& p) {
    int i = static_cast<int>(p.slot);
    Slot& s = _slots[static_cast<size_t>(i)];
    s.finished = true;
    // A task may co_return Running; stored as it is, StatusOf would report a finished task as
    // running and its awaiters would never go on.
    s.status = p.result == TaskStatus::Running ? TaskStatus::Completed : p.result;
    s.wait = Wait::None;
    UnlinkOwner(i);
    // The parent is queued whatever the child's status, so a nested routine that ended by an
    // exception still lets its parent continue, unlike a faulted task.
    if (s.parent >= 0) {
        Slot& parent = _slots[static_cast<size_t>(s.parent)];
        if (parent.inUse && parent.generation == s.parentGeneration && parent.wait == Wait::Child &&
            parent.child == i) {
            ++parent.waitSerial;
            _ready.push_back({s.parent, parent.generation, parent.waitSerial});
        }
    }
    // The frame is destroyed later, outside its own final suspension.
    _graveyard.push_back(i);
    --_activeCount;
}

// Until its frame is destroyed here, a finished slot keeps its handle, so FreeIfDone cannot give
// it to a new routine while its index is in _graveyard.
void RoutineScheduler::BuryFinished() {
    for (size_t k = 0; k < _graveyard.size(); ++k) {
        int i = _graveyard[k];
        Slot& s = _slots[static_cast<size_t>(i)];
        if (s.running) continue;
        if (s.handle) {
            s.handle.destroy();
            s.handle = nullptr;
        }
        _graveyard[k] = -1;
        FreeIfDone(i);
    }
    _graveyard.erase(std::remove(_graveyard.begin(), _graveyard.end(), -1), _graveyard.end());
}

// Ends a suspended coroutine by destroying its frame: destructors of its locals run, the rest of
// its body does not. If A awaits B and B awaits C, stopping B also ends C and queues A.
void RoutineScheduler::StopSlot(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    if (!s.inUse || s.finished) return;
    // Unlinked even when the stop has to be deferred; otherwise the loop in StopAll would meet the
    // same running routine forever.
    UnlinkOwner(i);
    if (s.running) {
        s.stopRequested = true;  // ended when it next suspends
        return;
    }
    // Copied first, because FreeIfDone below may give the slot up before the child and parent are
    // dealt with.
    int child = s.child;
    uint32_t childGen = s.childGeneration;
    Wait wait = s.wait;
    int parent = s.parent;
    uint32_t parentGen = s.parentGeneration;
    s.finished = true;
    s.status = TaskStatus::Faulted;
    s.wait = Wait::None;
    ++s.waitSerial;
    if (s.handle) {
        s.handle.destroy();
        s.handle = nullptr;
    }
    --_activeCount;
    FreeIfDone(i);
    // This slot no longer waits for a child, so the nested stop does not queue it in _ready.
    if (wait == Wait::Child && child >= 0) {
        Slot& c = _slots[static_cast<size_t>(child)];
        if (c.inUse && c.generation == childGen && !c.isTask) StopSlot(child);
    }
    if (parent >= 0) {
        // A nested routine stopped on its own lets the routine that awaited it go on.
        Slot& p = _slots[static_cast<size_t>(parent)];
        if (p.inUse && p.generation == parentGen && p.wait == Wait::Child && p.child == i) {
            ++p.waitSerial;
            _ready.push_back({parent, p.generation, p.waitSerial});
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h || h.index >= _slots.size()) return;
    Slot& s = _slots[h.index];
    if (!s.inUse || s.generation != h.generation || s.isTask) return;
    StopSlot(static_cast<int>(h.index));
    // An awaiting parent released by the stop runs here, before Stop returns to its caller.
    DrainReady();
}

// Does not drain _ready on purpose: nested routines stand ahead of their parents in the list, so a
// child is stopped first and queues its parent. Draining in between would run a parent that is
// about to be stopped; afterwards its entry no longer matches.
void RoutineScheduler::StopAll(Component& owner) {
    while (owner._firstRoutine >= 0) StopSlot(owner._firstRoutine);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h || h.index >= _slots.size()) return false;
    const Slot& s = _slots[h.index];
    return s.inUse && s.generation == h.generation && !s.finished && !s.stopRequested;
}

int RoutineScheduler::ActiveCount() const { return _activeCount; }

bool RoutineScheduler::Matches(const Waiter& w, Wait kind) const {
    const Slot& s = _slots[static_cast<size_t>(w.slot)];
    return s.inUse && s.generation == w.generation && s.waitSerial == w.serial && s.wait == kind && !s.finished;
}

void RoutineScheduler::RunList(std::vector<Waiter>& list, Wait kind) {
    if (list.empty()) return;
    _scratch.clear();
    _scratch.swap(list);  // routines that wait again land in the fresh list
    const int frame = _scene.frameCount();
    // The margin absorbs float rounding: 0.1f is about 0.1000000015 as a double, so a wait begun
    // at 0 would otherwise miss a frame at exactly 0.1.
    const double now = Time::time() + 1e-6;
    for (size_t k = 0; k < _scratch.size(); ++k) {
        Waiter w = _scratch[k];
        if (!Matches(w, kind)) continue;
        const Slot& s = _slots[static_cast<size_t>(w.slot)];
        bool due = kind == Wait::Frame ? s.resumeFrame <= frame : kind == Wait::Seconds ? s.resumeTime <= now : true;
        if (due)
            Resume(w.slot);
        else
            list.push_back(w);
    }
    _scratch.clear();
    DrainReady();
}

// Removes entries by moving the last one into their place, so `k` stays put to check the moved
// entry. An entry is removed before its routine is resumed, since that routine may add a new wait
// to this same list.
void RoutineScheduler::RunTaskWaiters() {
    if (_taskWaiters.empty()) return;
    for (size_t k = 0; k < _taskWaiters.size();) {
        Waiter w = _taskWaiters[k];
        if (!Matches(w, Wait::Task)) {
            _taskWaiters[k] = _taskWaiters.back();
            _taskWaiters.pop_back();
            continue;
        }
        Slot& s = _slots[static_cast<size_t>(w.slot)];
        TaskStatus st = StatusOf(static_cast<uint32_t>(s.child), s.childGeneration);
        if (st == TaskStatus::Running) {
            ++k;
            continue;
        }
        _taskWaiters[k] = _taskWaiters.back();
        _taskWaiters.pop_back();
        if (st == TaskStatus::Completed) {
            Resume(w.slot);
        } else {
            s.wait = Wait::Forever;
            ++s.waitSerial;
        }
    }
}

// Loops until empty because a resumed parent may end and queue its own parent. Entries are popped
// before Resume, as the resumed code can get back here through Start or Stop.
void RoutineScheduler::DrainReady() {
    while (!_ready.empty()) {
        Waiter w = _ready.back();
        _ready.pop_back();
        const Slot& s = _slots[static_cast<size_t>(w.slot)];
        if (s.inUse && s.generation == w.generation && s.waitSerial == w.serial && !s.finished) Resume(w.slot);
    }
}

void RoutineScheduler::OnAfterFixedStep() {
    RunList(_fixedWaiters, Wait::Fixed);
    RunTaskWaiters();
    BuryFinished();
}

void RoutineScheduler::OnAfterUpdate(float) {
    // Delayed calls first; each runs once, and only while its component lives.
    const size_t n = _invokes.size();
    const double now = Time::time() + 1e-6;
    // `n` is taken before the loop, so a call added by one of these functions waits for the next
    // update. Access is by index because such an addition can move the list.
    for (size_t k = 0; k < n; ++k) {
        if (!_invokes[k].fn || _invokes[k].time > now) continue;
        // Moved to a local so the function stays in place while it runs, even if it makes _invokes
        // grow. The emptied entry is erased after the loop.
        SmallFunction<void()> fn = std::move(_invokes[k].fn);
        _invokes[k].fn = nullptr;
        if (Lifetimes::Alive(_invokes[k].ownerId)) fn();
    }
    if (!_invokes.empty())
        _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(), [](const Invocation& v) { return !v.fn; }),
                       _invokes.end());
    // The frame pass comes before the timed one, so a routine resumed here that then waits 0
    // seconds can go on in the same update. Task waiters follow both and so see tasks completed by
    // either pass.
    RunList(_frameWaiters, Wait::Frame);
    RunList(_timedWaiters, Wait::Seconds);
    RunTaskWaiters();
    // RunTaskWaiters does not drain by itself, and a routine it resumed may have ended and queued
    // its parent.
    DrainReady();
    BuryFinished();
}

void RoutineScheduler::OnEndOfFrame() {
    RunList(_endWaiters, Wait::EndOfFrame);
    RunTaskWaiters();
    BuryFinished();
}

// Stops routines only; delayed calls made with Invoke stay pending and are cancelled when the
// component is destroyed.
void RoutineScheduler::OnObjectDeactivated(GameObject& obj) {
    for (auto& c : obj.components()) StopAll(*c);
}

void RoutineScheduler::OnComponentDestroyed(Component& c) {
    StopAll(c);
    CancelInvokes(c);
}

// A negative delay counts as 0, and even then the call is made from OnAfterUpdate, not here.
void RoutineScheduler::Invoke(Component& owner, float delay, SmallFunction<void()> fn) {
    _invokes.push_back(
        {&owner, owner.lifeId(), Time::time() + static_cast<double>(std::max(0.0f, delay)), std::move(fn)});
}

void RoutineScheduler::CancelInvokes(Component& owner) {
    // Entries are emptied, not erased, because a delayed call may cancel others while
    // OnAfterUpdate is walking the list by index.
    for (auto& v : _invokes)
        if (v.owner == &owner) v.fn = nullptr;
}

}  // namespace sf
