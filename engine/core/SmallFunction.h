// A callable stored in place (no heap), for events, tween callbacks and delayed calls.
// Captures larger than the buffer are refused at compile time.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sf {

template <typename Signature, std::size_t Capacity = 48> class SmallFunction;

// Either both function pointers are set and the buffer holds a live callable, or both are null and
// the buffer is raw storage. Every member keeps them in step.
template <typename R, typename... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    // Leaves out SmallFunction itself; otherwise copying a non-const one would pick this template
    // over the copy constructor and try to wrap it inside another.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction>>>
    SmallFunction(F&& f) {
        using Fn = std::decay_t<F>;
        // With 8-byte pointers, a lambda capturing six of them fills the default 48 bytes; a
        // seventh stops the build.
        static_assert(sizeof(Fn) <= Capacity, "capture too large for SmallFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        new (_buffer) Fn(std::forward<F>(f));
        _invoke = [](void* p, Args... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); };
        // One function does three jobs, chosen by its arguments: move set relocates src into dst
        // and destroys src, a non-null src alone copies it, and a null src destroys dst.
        _manage = [](void* dst, void* src, bool move) {
            if (move) {
                new (dst) Fn(std::move(*static_cast<Fn*>(src)));
                static_cast<Fn*>(src)->~Fn();
            } else if (src) {
                new (dst) Fn(*static_cast<const Fn*>(src));
            } else {
                static_cast<Fn*>(dst)->~Fn();
            }
        };
    }

    SmallFunction(const SmallFunction& o) { CopyFrom(o); }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(const SmallFunction& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            // Reset must come first: MoveFrom constructs straight over the buffer and returns
            // early for an empty source, which then leaves this one empty too.
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }
    // Needs a stored callable, so test operator bool first.
    R operator()(Args... args) const {
        return _invoke(const_cast<unsigned char*>(_buffer), std::forward<Args>(args)...);
    }

    void Reset() {
        if (_manage) _manage(_buffer, nullptr, false);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    void CopyFrom(const SmallFunction& o) {
        if (!o._invoke) return;
        o._manage(_buffer, const_cast<unsigned char*>(o._buffer), false);
        // Set only after the copy is built, so a throwing copy constructor leaves this object
        // empty.
        _invoke = o._invoke;
        _manage = o._manage;
    }
    void MoveFrom(SmallFunction& o) {
        if (!o._invoke) return;
        o._manage(_buffer, o._buffer, true);
        _invoke = o._invoke;
        _manage = o._manage;
        // The callable in o was already destroyed by the move; clearing its pointers keeps its
        // destructor from destroying it twice.
        o._invoke = nullptr;
        o._manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char _buffer[Capacity];
    R (*_invoke)(void*, Args...) = nullptr;
    void (*_manage)(void* dst, void* src, bool move) = nullptr;
};

}  // namespace sf
