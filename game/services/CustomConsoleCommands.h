// Development commands for the console.
#pragma once

namespace sf {

class CustomConsoleCommands {
public:
    CustomConsoleCommands() = delete;

    /// Opens the ad mediation service's own debugger view.
    static void OpenMediationDebugger();
};

}  // namespace sf
