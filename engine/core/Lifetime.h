// Generational ids of objects and components, so a stale reference is detected instead of followed.
#pragma once

#include <cstdint>

namespace sf {

struct LifeId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 means "no object"
    bool operator==(const LifeId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Lifetimes {
public:
    static LifeId Acquire();
    static void Release(LifeId id);
    static bool Alive(LifeId id);
};

}  // namespace sf
