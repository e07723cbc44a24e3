// Free-list pool for coroutine frames, so starting a routine in play does not hit the heap. A size
// class that runs dry grows by a batch (16 KiB of frames the first time, then as many again).
#pragma once

#include <cstddef>

namespace sf {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace sf
