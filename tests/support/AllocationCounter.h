// Counts heap allocations (through operator new) while a scope asks for it, so steady play can
// be shown to allocate nothing. Its file replaces the global allocator, so it is linked only into
// the test programs that count (tests/CMakeLists.txt).
#pragma once

#include <cstdint>

namespace sf::test {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    /// Allocations since the scope began.
    int64_t Count() const;

private:
    int64_t _start;
};

}  // namespace sf::test
