/*
 * Replaces the global operator new and delete with malloc and free, raising one shared counter per
 * request. A scope keeps the counter's value from its start and reports the difference, so other
 * threads' allocations count too. While a scope that wants stacks lives, operator new also prints
 * the call stack.
 */
#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
/// Scopes alive that print stacks (only when asked for in the environment).
std::atomic<int> g_stackScopes{0};
thread_local bool t_inStack = false;

void PrintStack() {
    if (t_inStack) return;  // backtrace() may allocate the first time it runs
    t_inStack = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static constexpr char kHead[] = "counted allocation:\n";
    (void)!write(STDERR_FILENO, kHead, sizeof kHead - 1);
    // Writes straight to the descriptor, where backtrace_symbols would malloc its result.
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    t_inStack = false;
}

bool StacksWanted() {
    const char* v = std::getenv("STACKFORT_BENCH_ALLOC_STACKS");
    return v != nullptr && v[0] == '1';
}
}  // namespace

namespace sf::bench {
uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

AllocScope::AllocScope() : _start(Allocations()) {
    if (StacksWanted()) g_stackScopes.fetch_add(1, std::memory_order_relaxed);
}
AllocScope::~AllocScope() {
    // The environment is read again, so the variable must stay unchanged while a scope lives, or
    // the count goes out of balance.
    if (StacksWanted()) g_stackScopes.fetch_sub(1, std::memory_order_relaxed);
}
}  // namespace sf::bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_stackScopes.load(std::memory_order_relaxed) > 0) PrintStack();
    // malloc(0) may return null, which would look like failure here, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
