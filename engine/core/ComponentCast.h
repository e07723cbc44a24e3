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
}  // namespace detail

/// dynamic_cast<T*>(c) for a component made by AddComponent (others fall back to dynamic_cast).
template <typename T> T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const uint16_t id = c->classId();
        if (id == 0) return dynamic_cast<T*>(c);
        constexpr int32_t kUnknown = INT32_MIN, kNone = INT32_MIN + 1;
        // Per thread: the run's preparation may look components up while the window opens.
        thread_local std::vector<int32_t> offsets;
        if (id >= offsets.size()) offsets.resize(id + 16u, kUnknown);  // grows only for a new class
        int32_t& offset = offsets[id];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset =
                t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)) : kNone;
            return t;
        }
        if (offset == kNone) return nullptr;
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + offset));
    }
}

}  // namespace sf
