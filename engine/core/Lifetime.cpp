/*
 * Hands out ids from one process-wide table. An id is alive while its generation equals its
 * slot's: a new slot goes out as 1, release raises it to 2, and reuse gives 3.
 */
#include "engine/core/Lifetime.h"

#include <vector>

namespace sf {

namespace {
struct Slots {
    std::vector<uint32_t> generation{0};  // slot 0 is never used
    std::vector<uint32_t> freeList;
};
Slots& Table() {
    static Slots s;
    return s;
}
}  // namespace

LifeId Lifetimes::Acquire() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.generation.size());
        t.generation.push_back(0);
    }
    uint32_t& g = t.generation[index];
    // 0 is kept for "no object", so the counter wraps to 1.
    g = g + 1 == 0 ? 1 : g + 1;
    return {index, g};
}

void Lifetimes::Release(LifeId id) {
    auto& t = Table();
    // A second release would list the slot twice, and two owners would share it.
    if (!Alive(id)) return;
    t.generation[id.index] = t.generation[id.index] + 1 == 0 ? 1 : t.generation[id.index] + 1;
    t.freeList.push_back(id.index);
}

bool Lifetimes::Alive(LifeId id) {
    auto& t = Table();
    return id.generation != 0 && id.index < t.generation.size() && t.generation[id.index] == id.generation;
}

}  // namespace sf
