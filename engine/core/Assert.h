// Checks for engine misuse that would otherwise dereference null or index out of range. A failed
// check goes to a replaceable handler: by default it logs the place and aborts; tests install
// one that throws, so misuse can be asserted on.
#pragma once

#include <string_view>

namespace sf {

struct AssertInfo {
    std::string_view expression;
    std::string_view message;
    std::string_view file;
    int line = 0;
};

/// Called on a failed check. It must not return normally: throw or end the program. If it
/// returns anyway the program aborts, since the caller cannot go on past a broken check.
using AssertHandler = void (*)(const AssertInfo& info);

/// Replaces the handler; returns the previous one. nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
/// The handler installed by default: logs "file:line: ..." as an error and aborts.
void DefaultAssertHandler(const AssertInfo& info);

[[noreturn]] void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line);

}  // namespace sf

/// Checked in every build: the checks guard against crashes, not against slowness.
#define SF_ASSERT(cond, message)                                      \
    do {                                                              \
        if (!static_cast<bool>(cond)) [[unlikely]]                    \
            ::sf::AssertFailed(#cond, (message), __FILE__, __LINE__); \
    } while (false)
