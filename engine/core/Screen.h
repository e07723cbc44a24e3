// Size of the drawing surface in pixels, set by the window (or the headless run).
#pragma once

namespace sf {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
};

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    /// The part of the screen not covered by notches or bars; the whole window on desktop.
    static Rect safeArea() { return {0, 0, static_cast<float>(_width), static_cast<float>(_height)}; }
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};

}  // namespace sf
