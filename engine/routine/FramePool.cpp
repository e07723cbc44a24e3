#include "engine/routine/FramePool.h"

#include <cstdlib>
#include <new>

namespace sf {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};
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
    return ::operator new(cls* kGranule);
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
