// Game-wide static state (the wallet, counters, flags) registers a reset here, so each test
// and each fresh run can start clean.
#pragma once

namespace sf {

class StaticState {
public:
    using ResetFn = void (*)();
    /// Registers a reset; returns true so it can initialise a static flag.
    static bool Register(ResetFn fn);
    static void ResetAll();
};

}  // namespace sf
