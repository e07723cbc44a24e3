// Whether the game's window has the player's attention. The window reports focus changes;
// the game listens (to pause, to save). Headless runs are always focused.
#pragma once

#include "engine/core/Event.h"

namespace sf {

class Application {
public:
    static bool IsFocused() { return _focused; }
    /// Raised with the new state when focus is gained or lost.
    static Event<bool>& focusChanged() { return _focusChanged; }
    /// Called by the window; raises focusChanged only on a change.
    static void SetFocused(bool focused);

private:
    static inline bool _focused = true;
    static inline Event<bool> _focusChanged;
};

}  // namespace sf
