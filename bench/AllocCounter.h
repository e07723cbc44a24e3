// Counts heap allocations made through operator new, so benchmarks can report them.
#pragma once

#include <cstdint>

namespace sf::bench {

uint64_t Allocations();

/// Allocations made between construction and Count().
class AllocScope {
public:
    AllocScope() : _start(Allocations()) {}
    uint64_t Count() const { return Allocations() - _start; }

private:
    uint64_t _start;
};

}  // namespace sf::bench
