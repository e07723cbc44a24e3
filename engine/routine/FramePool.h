// Free-list pool for coroutine frames, so starting a routine in play does not hit the heap.
#pragma once

#include <cstddef>

namespace sf {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace sf
