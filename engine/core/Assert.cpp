/*
 * A failed check runs from AssertFailed to the one process-wide handler, which SetAssertHandler
 * swaps.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace sf {

namespace {
AssertHandler& CurrentHandler() {
    // Made on first use, so a check that fails during static initialisation still finds a handler.
    static AssertHandler handler = &DefaultAssertHandler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = CurrentHandler();
    CurrentHandler() = handler ? handler : &DefaultAssertHandler;
    return previous;
}

void DefaultAssertHandler(const AssertInfo& info) {
    Log::ErrorF(info.file, ":", info.line, ": assertion failed: ", info.expression, ": ", info.message);
    std::abort();
}

void AssertFailed(std::string_view expression, std::string_view message, std::string_view file, int line) {
    CurrentHandler()(AssertInfo{expression, message, file, line});
    // Reached only when the handler returned; it keeps the noreturn promise.
    std::abort();
}

}  // namespace sf
