/*
 * Checks RGBA pixels and writes them as a PNG, and swaps rows for pictures read bottom-up.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace sf {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A buffer larger than the picture is accepted and its tail ignored. The sizes are widened
    // before multiplying so that large ones don't overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::ErrorF("screenshot: no picture to write to ", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::ErrorF("screenshot: cannot write ", path);
        return false;
    }
    return true;
}

// Needs at least width * height * 4 bytes. Five rows swap 0 with 4 and 1 with 3; the middle one
// stays.
void Screenshot::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace sf
