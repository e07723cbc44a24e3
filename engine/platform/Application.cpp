/*
 * Stores the new focus state before telling listeners, so IsFocused already agrees.
 */
#include "engine/platform/Application.h"

namespace sf {

void Application::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _focusChanged.Raise(focused);
}

}  // namespace sf
