// A component that hiring switches on: its behaviour and its visual, each on its own switch.
#pragma once

namespace sf {

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    /// Switches the behaviour on or off.
    virtual void SetComponentEnableState(bool isEnabled) = 0;
    /// Shows or hides the visual.
    virtual void SetViewEnableState(bool isEnabled) = 0;
};

}  // namespace sf
