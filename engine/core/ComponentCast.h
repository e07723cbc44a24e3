// Casting a component to a class or interface it may derive from, at the price of a table
// look-up: the first cast of each concrete class to each target asks dynamic_cast and keeps the
// answer (the target's offset in that class, or none), since it is the same for every object of
// the class. Look-ups by type that run every frame (GetComponent, the interface walk) would
// otherwise pay a dynamic_cast, and its type-name comparisons, per component looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace sf {

namespace detail {
/// A new id for a concrete component class; 0 is never given.
uint16_t NextComponentClassId();
template <typename T> uint16_t ComponentClassId() {
    static const uint16_t id = NextComponentClassId();
    return id;
}

constexpr int32_t kCastUnknown = INT32_MIN, kCastNone = INT32_MIN + 1;

/// One thread's look-up of T's offsets by class id, read without a call: plain thread-locals with
/// constant initial values need no guard on each access, as a thread-local vector would.
template <typename T> struct CastTable {
    static inline thread_local const int32_t* offsets = nullptr;
    static inline thread_local uint32_t size = 0;
};

/// The first cast of a class to T on this thread: asks dynamic_cast and keeps the answer.
template <typename T> [[gnu::noinline]] T* FirstCast(Component* c, uint16_t id) {
    // Per thread: the run's preparation may look components up while the window opens. The
    // vector is the table's storage and frees it when the thread ends.
    thread_local std::vector<int32_t> storage;
    if (id >= storage.size()) storage.resize(id + 16u, kCastUnknown);  // grows only for a new class
    T* t = dynamic_cast<T*>(c);
    storage[id] =
        t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)) : kCastNone;
    CastTable<T>::offsets = storage.data();
    CastTable<T>::size = static_cast<uint32_t>(storage.size());
    return t;
}
}  // namespace detail

/// dynamic_cast<T*>(c) for a component made by AddComponent (others fall back to dynamic_cast).
template <typename T> T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const uint16_t id = c->classId();
        if (id == 0) return dynamic_cast<T*>(c);
        using Table = detail::CastTable<T>;
        if (id >= Table::size) return detail::FirstCast<T>(c, id);
        const int32_t offset = Table::offsets[id];
        if (offset == detail::kCastNone) return nullptr;
        if (offset == detail::kCastUnknown) return detail::FirstCast<T>(c, id);
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + offset));
    }
}

}  // namespace sf
