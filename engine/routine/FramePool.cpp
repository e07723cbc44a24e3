#include "engine/routine/FramePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace sf {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
struct FreeNode {
    FreeNode* next;
};
/// A class whose free list runs dry gets a batch of frames at once: 16 KiB of them the first time
/// (64 frames of 256 bytes), then as many again as it has. A peak of routines that creeps up one
/// at a time (coins collected in one frame) so reaches the heap rarely, not at each new high.
constexpr std::size_t kFirstBatchBytes = 16 * 1024;
constexpr std::size_t kMinBatch = 4;
FreeNode* g_free[kClasses] = {};
std::size_t g_made[kClasses] = {};
}  // namespace

// Under AddressSanitizer every frame goes to the heap, so a frame used after it ended is caught
// instead of hidden by reuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* FramePool::Allocate(std::size_t size) {
    if (!kPooled) return ::operator new(size);
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) return ::operator new(size);
    if (FreeNode* n = g_free[cls]) {
        g_free[cls] = n->next;
        return n;
    }
    // One block for the batch; its frames are freed to the list, never to the heap.
    const std::size_t frameBytes = cls * kGranule;
    const std::size_t first = std::max(kMinBatch, kFirstBatchBytes / frameBytes);
    const std::size_t batch = std::max(first, g_made[cls]);
    auto* block = static_cast<char*>(::operator new(batch* frameBytes));
    for (std::size_t i = batch - 1; i > 0; --i) {
        auto* n = reinterpret_cast<FreeNode*>(block + i * frameBytes);
        n->next = g_free[cls];
        g_free[cls] = n;
    }
    g_made[cls] += batch;
    return block;
}

void FramePool::Free(void* p, std::size_t size) noexcept {
    if (!kPooled) {
        ::operator delete(p);
        return;
    }
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_free[cls];
    g_free[cls] = n;
}

}  // namespace sf
