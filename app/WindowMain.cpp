// Replaced by the real window mode.
#include <cstdio>

#include "app/WindowMain.h"

namespace sf {
int RunWindowed(const AppOptions&) {
    std::fprintf(stderr, "stackfort: the window mode is not built yet; use --headless\n");
    return 1;
}
}  // namespace sf
