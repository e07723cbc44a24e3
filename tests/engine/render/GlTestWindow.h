// One small offscreen window with an OpenGL 3.3 context and a GlRenderer for the render
// tests (created once per test program), plus pixel reading. Tests skip, saying why, only
// when no GL context can be had at all.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace sf::rendertest {

class GlTestWindow {
public:
    static constexpr int kSize = 200;

    /// The shared window, or nullptr with `reason` set.
    static GlTestWindow* Get(std::string& reason) {
        static GlTestWindow* instance = nullptr;
        static std::string failure;
        static bool tried = false;
        if (!tried) {
            tried = true;
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            auto* w = new GlTestWindow();
            WindowOptions o;
            o.width = o.height = kSize;
            o.vsync = false;
            if (!w->window.Open(o, failure) || !w->renderer.Init(failure))
                delete w;
            else
                instance = w;
        }
        reason = failure;
        if (instance) Screen::SetSize(instance->window.drawableWidth(), instance->window.drawableHeight());
        return instance;
    }

    struct Pixels {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        /// Pixel at x, y counted from the bottom (as Screen coordinates are).
        Color At(int x, int yUp) const {
            const int row = height - 1 - yUp;
            const uint8_t* p =
                &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
        Color Centre() const { return At(width / 2, height / 2); }
    };
    Pixels Read() const {
        Pixels p;
        renderer.ReadPixels(p.rgba, p.width, p.height);
        return p;
    }

    SdlWindow window;
    GlRenderer renderer;
};

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 5.0f / 255.0f) {
    float d = std::max(
        {std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g), std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", "
                                         << actual.b * 255 << ") expected (" << expected.r * 255 << ", "
                                         << expected.g * 255 << ", " << expected.b * 255 << ")";
}

}  // namespace sf::rendertest

#define SF_REQUIRE_GL(var)                                      \
    std::string glReason_;                                      \
    auto* var = ::sf::rendertest::GlTestWindow::Get(glReason_); \
    if (!var) GTEST_SKIP() << "no OpenGL 3.3 context could be created: " << glReason_
