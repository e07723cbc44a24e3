// Where the desktop window opens: a 9:16 portrait that fits the display's usable area below
// room for a title bar, or the size and place the player left it at, fitted to the displays
// there are now; and that place kept in the preferences.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/WindowPlacement.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sf {
namespace {

/// Whether `r` and the title-bar room above it lie inside `usable`.
bool FitsWithTitleBar(const WindowRect& r, const WindowRect& usable) {
    return r.x >= usable.x && r.y - WindowPlacement::kTitleBarRoom >= usable.y &&
           r.x + r.width <= usable.x + usable.width && r.y + r.height <= usable.y + usable.height;
}

TEST(WindowPlacementTest, TheDefaultIsTheLargestPortraitThatFitsUpTo540By960) {
    struct Case {
        const char* screen;
        WindowRect usable;
        WindowRect expected;
    };
    const Case cases[] = {
        // 720 = 768 - 40 - 8; 405 = 720 * 9 / 16; centred across, at the top of the room.
        {"1366 x 768", {0, 0, 1366, 768}, {480, 40, 405, 720}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {690, 76, 540, 960}},
        {"1366 x 768 with a 28 px top panel", {0, 28, 1366, 740}, {489, 70, 387, 688}},
        {"second display right of the first", {1920, 0, 1280, 1024}, {2290, 48, 540, 960}},
        {"narrow 300 x 1000", {0, 0, 300, 1000}, {10, 268, 279, 496}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowRect r = WindowPlacement::Default(c.usable);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(r.width * 16, r.height * 9) << "exactly 9:16";
        EXPECT_TRUE(FitsWithTitleBar(r, c.usable));
    }
}

TEST(WindowPlacementTest, ARememberedPlaceIsKeptWhenItFitsAndMadeToFitWhenItDoesNot) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    struct Case {
        const char* what;
        WindowRect remembered;
        WindowRect expected;
    };
    const Case cases[] = {
        {"fits: as left", {100, 80, 450, 800}, {100, 80, 450, 800}},
        {"on the second display: as left", {2000, 50, 400, 700}, {2000, 50, 400, 700}},
        // Taller than the second display's 720 of room: shrunk as a whole (900 x 1600 -> 405 x 720).
        {"too tall for its display", {2000, -100, 900, 1600}, {2000, 40, 405, 720}},
        {"title bar above the screen", {300, -96, 540, 960}, {300, 40, 540, 960}},
        {"right edge beyond the display", {1500, 60, 540, 960}, {1372, 60, 540, 960}},
        // Its centre is on no display (one was unplugged): brought to the first one.
        {"on a display that is gone", {4000, 2000, 500, 900}, {1412, 172, 500, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowPlacement::Fit(c.remembered, two), c.expected);
        EXPECT_EQ(WindowPlacement::Choose(&c.remembered, two), c.expected);
    }
    EXPECT_EQ(WindowPlacement::Choose(nullptr, two), WindowPlacement::Default(two[0])) << "none remembered";
    EXPECT_EQ(WindowPlacement::Choose(nullptr, {}), (WindowRect{0, 0, 540, 960})) << "no display known";
}

class WindowPlacementPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(&store); }
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    MemoryPreferenceStore store;
};

TEST_F(WindowPlacementPrefsTest, TheSizeAndPlaceAreRememberedUnderTheirKeys) {
    WindowRect loaded;
    EXPECT_FALSE(WindowPlacement::Load(loaded)) << "nothing saved yet";
    WindowPlacement::Save({101, -20, 450, 800});
    EXPECT_EQ(store.GetInt("WindowX", 0), 101);
    EXPECT_EQ(store.GetInt("WindowY", 0), -20);
    EXPECT_EQ(store.GetInt("WindowWidth", 0), 450);
    EXPECT_EQ(store.GetInt("WindowHeight", 0), 800);
    ASSERT_TRUE(WindowPlacement::Load(loaded));
    EXPECT_EQ(loaded, (WindowRect{101, -20, 450, 800}));
}

TEST_F(WindowPlacementPrefsTest, SavedValuesThatMakeNoWindowAreNotUsed) {
    struct Case {
        const char* what;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"no width", "WindowWidth", 0},
        {"a sliver", "WindowHeight", 50},
        {"wider than any display", "WindowWidth", 100000},
        {"far off", "WindowX", -2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement::Save({10, 10, 450, 800});
        store.SetInt(c.key, c.value);
        WindowRect loaded{1, 2, 3, 4};
        EXPECT_FALSE(WindowPlacement::Load(loaded));
        EXPECT_EQ(loaded, (WindowRect{1, 2, 3, 4})) << "left as it was";
    }
    WindowPlacement::Save({10, 10, 450, 800});
    store.SetString("WindowY", "top");
    WindowRect loaded;
    EXPECT_FALSE(WindowPlacement::Load(loaded)) << "a key of another type";
    store.DeleteKey("WindowY");
    EXPECT_FALSE(WindowPlacement::Load(loaded)) << "a key missing";

    store.DeleteAll();
    WindowPlacement::Save({0, 0, 40, 40});
    EXPECT_FALSE(store.HasKey("WindowWidth")) << "a minimised sliver is not saved";
}

}  // namespace
}  // namespace sf
