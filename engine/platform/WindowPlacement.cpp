#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"

namespace sf {

namespace {

constexpr const char* kKeyX = "WindowX";
constexpr const char* kKeyY = "WindowY";
constexpr const char* kKeyWidth = "WindowWidth";
constexpr const char* kKeyHeight = "WindowHeight";
/// Larger than any display: a saved value beyond it is damage, not a choice.
constexpr int kMaxRememberedSize = 32768;

/// The part of a usable area the window itself may cover, leaving room for its frame. A
/// display too small for the room gives its whole area.
WindowRect Inner(const WindowRect& usable) {
    WindowRect r{usable.x + WindowPlacement::kFrameRoom, usable.y + WindowPlacement::kTitleBarRoom,
                 usable.width - 2 * WindowPlacement::kFrameRoom,
                 usable.height - WindowPlacement::kTitleBarRoom - WindowPlacement::kFrameRoom};
    if (r.width < WindowPlacement::kMinRememberedSize || r.height < WindowPlacement::kMinRememberedSize) return usable;
    return r;
}

/// `size` at `x`, moved so it lies inside [lo, lo + room); left-aligned when it cannot.
int Clamp(int x, int size, int lo, int room) { return std::max(lo, std::min(x, lo + room - size)); }

}  // namespace

WindowRect WindowPlacement::Default(const WindowRect& usable) {
    const WindowRect inner = Inner(usable);
    // Exactly 9:16: the height a multiple of 16 and the width 9 of each 16.
    int height = std::min({kPreferredHeight, inner.height, inner.width * 16 / 9});
    height = std::max(16, height / 16 * 16);
    const int width = height / 16 * 9;
    return {inner.x + (inner.width - width) / 2, inner.y + (inner.height - height) / 2, width, height};
}

WindowRect WindowPlacement::Fit(const WindowRect& remembered, std::span<const WindowRect> usableAreas) {
    if (usableAreas.empty()) return remembered;
    const int cx = remembered.x + remembered.width / 2, cy = remembered.y + remembered.height / 2;
    const WindowRect* display = &usableAreas.front();
    for (const WindowRect& area : usableAreas)
        if (area.Contains(cx, cy)) {
            display = &area;
            break;
        }
    const WindowRect inner = Inner(*display);
    WindowRect r = remembered;
    // Shrink as a whole, so a shape the player chose survives a smaller screen.
    if (r.width > inner.width || r.height > inner.height) {
        const double scale =
            std::min(static_cast<double>(inner.width) / r.width, static_cast<double>(inner.height) / r.height);
        r.width = std::clamp(static_cast<int>(std::lround(r.width * scale)), 1, inner.width);
        r.height = std::clamp(static_cast<int>(std::lround(r.height * scale)), 1, inner.height);
    }
    r.x = Clamp(r.x, r.width, inner.x, inner.width);
    r.y = Clamp(r.y, r.height, inner.y, inner.height);
    return r;
}

WindowRect WindowPlacement::Choose(const WindowRect* remembered, std::span<const WindowRect> usableAreas) {
    if (remembered) return Fit(*remembered, usableAreas);
    if (usableAreas.empty()) return {0, 0, kPreferredWidth, kPreferredHeight};
    return Default(usableAreas.front());
}

bool WindowPlacement::Load(WindowRect& out) {
    for (const char* key : {kKeyX, kKeyY, kKeyWidth, kKeyHeight})
        if (!PlayerPrefs::HasKey(key)) return false;
    // A key holding another type reads as the default: INT_MIN marks that as unusable.
    WindowRect r{PlayerPrefs::GetInt(kKeyX, INT_MIN), PlayerPrefs::GetInt(kKeyY, INT_MIN),
                 PlayerPrefs::GetInt(kKeyWidth, INT_MIN), PlayerPrefs::GetInt(kKeyHeight, INT_MIN)};
    if (r.x == INT_MIN || r.y == INT_MIN) return false;
    if (r.width < kMinRememberedSize || r.height < kMinRememberedSize) return false;
    if (r.width > kMaxRememberedSize || r.height > kMaxRememberedSize) return false;
    if (r.x < -kMaxRememberedSize || r.x > kMaxRememberedSize || r.y < -kMaxRememberedSize || r.y > kMaxRememberedSize)
        return false;
    out = r;
    return true;
}

void WindowPlacement::Save(const WindowRect& rect) {
    if (rect.width < kMinRememberedSize || rect.height < kMinRememberedSize) return;
    PlayerPrefs::SetInt(kKeyX, rect.x);
    PlayerPrefs::SetInt(kKeyY, rect.y);
    PlayerPrefs::SetInt(kKeyWidth, rect.width);
    PlayerPrefs::SetInt(kKeyHeight, rect.height);
}

}  // namespace sf
