// stackfort_icon: writes the window's icon at one size as a PNG file, for the desktop launcher's
// icon theme (the install puts one per usual size under share/icons/hicolor).
#include <cstdio>
#include <string>

#include "app/WindowIcon.h"
#include "engine/render/Screenshot.h"

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 3 || std::sscanf(argv[1], "%d", &size) != 1 || size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: stackfort_icon SIZE FILE.png   (SIZE in pixels, 16 to 1024)\n");
        return 2;
    }
    return sf::Screenshot::WritePng(argv[2], size, size, sf::WindowIcon::Pixels(size)) ? 0 : 1;
}
