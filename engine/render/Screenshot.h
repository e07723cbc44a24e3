// Writes pictures of the screen to PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf {

class Screenshot {
public:
    /// RGBA pixels, the first row at the top of the picture. Returns false (and logs) on failure.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    /// Turns bottom-up rows (as OpenGL reads them) into top-down rows, in place.
    static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace sf
