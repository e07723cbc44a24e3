// Counts heap allocations made through operator new, so benchmarks can report them.
#pragma once

#include <cstdint>

namespace sf::bench {

uint64_t Allocations();

/// Allocations made between construction and Count(). With STACKFORT_BENCH_ALLOC_STACKS=1 in the
/// environment, every allocation made while a scope lives prints its call stack to stderr
/// (addresses; `addr2line -fCe` names them), to find which code allocates in steady play.
class AllocScope {
public:
    AllocScope();
    ~AllocScope();
    AllocScope(const AllocScope&) = delete;
    AllocScope& operator=(const AllocScope&) = delete;
    uint64_t Count() const { return Allocations() - _start; }

private:
    uint64_t _start;
};

}  // namespace sf::bench
