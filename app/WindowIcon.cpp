#include "app/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

struct Rgba {
    float r, g, b, a;
};

/// Coordinates in a unit square, y down; each shape says whether it covers a point.
bool InRoundedSquare(float x, float y, float radius) {
    const float dx = std::max({radius - x, x - (1 - radius), 0.0f});
    const float dy = std::max({radius - y, y - (1 - radius), 0.0f});
    return dx * dx + dy * dy <= radius * radius;
}
bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

/// The keep: a wall with three merlons, a door with a round top.
bool InKeep(float x, float y) {
    if (InBox(x, y, 0.24f, 0.40f, 0.76f, 0.86f)) return true;
    for (int i = 0; i < 3; ++i) {
        const float x0 = 0.24f + static_cast<float>(i) * 0.21f;
        if (InBox(x, y, x0, 0.28f, x0 + 0.10f, 0.40f)) return true;
    }
    return false;
}
bool InDoor(float x, float y) {
    if (InBox(x, y, 0.42f, 0.66f, 0.58f, 0.86f)) return true;
    const float dx = x - 0.5f, dy = y - 0.66f;
    return dy < 0 && dx * dx + dy * dy <= 0.08f * 0.08f;
}

Rgba Sample(float x, float y) {
    if (!InRoundedSquare(x, y, 0.2f)) return {0, 0, 0, 0};
    if (InDoor(x, y)) return {0.29f, 0.2f, 0.14f, 1};
    if (InKeep(x, y)) {
        // The wall's left side in light, its right side in shade: it reads as a block when small.
        const bool shade = x > 0.62f;
        return shade ? Rgba{0.78f, 0.66f, 0.48f, 1} : Rgba{0.93f, 0.84f, 0.66f, 1};
    }
    if (y > 0.84f) return {0.3f, 0.62f, 0.27f, 1};  // grass
    // Sky, lighter towards the horizon.
    const float t = y;
    return {0.2f + 0.25f * t, 0.55f + 0.2f * t, 0.9f, 1};
}

}  // namespace

std::vector<uint8_t> WindowIcon::Pixels(int size) {
    size = std::max(size, 1);
    const float side = static_cast<float>(size);
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    constexpr int kSamples = 4;  // per axis: smooth edges at a small size
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / side;
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / side;
                    const Rgba c = Sample(x, y);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            uint8_t* p = &out[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
            const float a = sum.a;
            auto channel = [&](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f) * 255));
            };
            p[0] = channel(sum.r);
            p[1] = channel(sum.g);
            p[2] = channel(sum.b);
            p[3] = static_cast<uint8_t>(std::lround(a / (kSamples * kSamples) * 255));
        }
    return out;
}

}  // namespace sf
