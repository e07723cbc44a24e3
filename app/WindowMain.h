// The window mode: SDL2 window, OpenGL drawing, mouse and keyboard input.
#pragma once

#include "app/AppOptions.h"

namespace sf {

int RunWindowed(const AppOptions& options);

}  // namespace sf
