// Routines: C++20 coroutines that wait across frames. A routine is owned by a component and
// started with Component::StartRoutine; a Task is an ownerless awaitable (motions) that starts
// running when called. Inside either: co_await NextFrame{}, Helper::GetWait(s) (a cached
// WaitForSeconds), NextFixedStep{}, EndOfFrame{}, another Routine, or a Task.
//
// A routine body is a member function or a free function taking its arguments by value;
// never a capturing lambda (the lambda dies before the coroutine does).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/routine/FramePool.h"

namespace sf {

class RoutineScheduler;
class Routine;
class Task;
struct RoutinePromiseBase;

namespace routine_detail {
void WaitFrame(RoutinePromiseBase& p);
void WaitFixed(RoutinePromiseBase& p);
void WaitEndOfFrame(RoutinePromiseBase& p);
void WaitSeconds(RoutinePromiseBase& p, float seconds);
}  // namespace routine_detail

enum class TaskStatus : uint8_t { Running, Completed, Faulted };

/// Common part of the routine and task promises: where the coroutine lives in the scheduler.
struct RoutinePromiseBase {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    TaskStatus result = TaskStatus::Completed;

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept;
        void await_resume() const noexcept {}
        RoutinePromiseBase* promise;
    };
    void unhandled_exception();
};

class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {this}; }
        void return_void() {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = o._handle;
            o._handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();  // never started
    }

    /// Awaiting a routine runs it as part of the awaiting one (same owner) until it ends.
    struct Awaiter {
        bool await_ready() const noexcept { return !child; }
        template <typename P> bool await_suspend(std::coroutine_handle<P> parent) { return Suspend(parent.promise()); }
        bool Suspend(RoutinePromiseBase& parent);
        void await_resume() const noexcept {}
        std::coroutine_handle<promise_type> child;
    };
    Awaiter operator co_await() && {
        Awaiter a{_handle};
        _handle = nullptr;
        return a;
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = nullptr;
        return h;
    }
    std::coroutine_handle<promise_type> _handle;
};

/// Handle of an ownerless awaitable; it starts when called and runs whether or not anyone
/// keeps the handle. A faulted task never resumes the routine that awaits it.
class Task {
public:
    struct promise_type : RoutinePromiseBase {
        promise_type();
        Task get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {this}; }
        void return_value(TaskStatus s) { result = s; }
    };

    Task() = default;
    Task(const Task& o);
    Task& operator=(const Task& o);
    ~Task();

    TaskStatus Status() const;
    bool IsCompleted() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }

    struct Awaiter {
        bool await_ready() const noexcept;
        template <typename P> bool await_suspend(std::coroutine_handle<P> waiter) { return Suspend(waiter.promise()); }
        bool Suspend(RoutinePromiseBase& waiter);
        void await_resume() const noexcept {}
        const Task* task;
    };
    Awaiter operator co_await() const { return {this}; }

private:
    friend class RoutineScheduler;
    RoutineScheduler* _scheduler = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::WaitFrame(h.promise());
    }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::WaitFixed(h.promise());
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::WaitEndOfFrame(h.promise());
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time; resumes in the first frame whose time has reached the end.
/// Reusable: keep one per duration (Helper::GetWait) instead of making a new one each time.
struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::WaitSeconds(h.promise(), seconds);
    }
    void await_resume() const noexcept {}
};

}  // namespace sf
