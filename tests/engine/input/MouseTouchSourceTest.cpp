/*
 * Feeds mouse events in window coordinates to MouseTouchSource and compares the touch that each
 * Step() returns. A table holds the event sequences: the events of one entry run first, then one
 * Step() closes the frame, and the result is checked against the expectation with the same index.
 * The source has to spread events that arrive together over several frames, since one frame shows
 * at most one phase. A separate test covers a window whose size differs from the screen's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/MouseTouchSource.h"

namespace sf {
namespace {

// Phase and position are compared only when count is 1.
struct Expect {
    int count;  // touches this frame (0 or 1)
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

const Expect kNone{0, TouchPhase::Began, {}};

struct MouseCase {
    const char* name;
    // Events between frames: each inner list runs before the frame's Step().
    std::vector<std::function<void(MouseTouchSource&)>> frames;
    // Needs one entry for each entry of frames, as both are read with the same index.
    std::vector<Expect> expected;
};

class MouseTouchSourceTest : public ::testing::Test {
protected:
    // No window size is set in the table test, so x passes unchanged and y becomes 960 - y: 200
    // turns into 760.
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(1080, 1920); }
};

TEST_F(MouseTouchSourceTest, ButtonAndMotionBecomeTouchPhasesWithYUp) {
    using M = MouseTouchSource;
    const MouseCase cases[] = {
        {"press, hold, drag, release",
         {[](M& m) { m.ButtonDown(100, 200); }, [](M&) {}, [](M& m) { m.Motion(110, 180); },
          [](M& m) { m.ButtonUp(120, 170); }, [](M&) {}},
         {{1, TouchPhase::Began, {100, 760}},
          {1, TouchPhase::Stationary, {100, 760}},
          {1, TouchPhase::Moved, {110, 780}},
          {1, TouchPhase::Ended, {120, 790}},
          kNone}},
        {"a click inside one frame still begins and ends",
         {[](M& m) {
              // Both events come before one Step(), so Ended has to wait for the second frame.
              m.ButtonDown(50, 60);
              m.ButtonUp(50, 60);
          },
          [](M&) {}, [](M&) {}},
         {{1, TouchPhase::Began, {50, 900}}, {1, TouchPhase::Ended, {50, 900}}, kNone}},
        {"release and press again inside one frame is two touches",
         {[](M& m) { m.ButtonDown(10, 10); },
          [](M& m) {
              // The second press waits a frame behind the Ended and then begins at its own place,
              // (300, 960 - 300).
              m.ButtonUp(10, 10);
              m.ButtonDown(300, 300);
          },
          [](M&) {}},
         {{1, TouchPhase::Began, {10, 950}}, {1, TouchPhase::Ended, {10, 950}}, {1, TouchPhase::Began, {300, 660}}}},
        {"motion without the button is no touch",
         {[](M& m) { m.Motion(10, 10); }, [](M& m) { m.Motion(20, 20); }},
         {kNone, kNone}},
        {"focus lost while held ends the touch",
         {[](M& m) { m.ButtonDown(10, 10); }, [](M& m) { m.Cancel(); }, [](M&) {}},
         {{1, TouchPhase::Began, {10, 950}}, {1, TouchPhase::Ended, {10, 950}}, kNone}},
    };
    for (const MouseCase& c : cases) {
        // A new source for each case keeps a button still held at the end of one case out of the
        // next.
        MouseTouchSource mouse;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            c.frames[f](mouse);
            const auto& touches = mouse.Step();
            const Expect& e = c.expected[f];
            ASSERT_EQ(static_cast<int>(touches.size()), e.count) << c.name << ", frame " << f;
            if (e.count == 0) continue;
            EXPECT_EQ(touches[0].phase, e.phase) << c.name << ", frame " << f;
            EXPECT_EQ(touches[0].position, e.position) << c.name << ", frame " << f;
            EXPECT_FALSE(touches[0].synthetic);
        }
    }
}

TEST_F(MouseTouchSourceTest, WindowCoordinatesAreScaledToScreenPixels) {
    // A high-density display: the window reports points, the screen has twice the pixels.
    Screen::SetSize(1080, 1920);
    MouseTouchSource mouse;
    mouse.SetWindowSize(540, 960);
    // Both axes double: x is 270 * 2 = 540, and the window's top edge becomes y = 1920.
    mouse.ButtonDown(270, 0);
    const auto& t = mouse.Step();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].position, (Vec2{540, 1920}));
    mouse.Motion(0, 960);
    // position() follows the event at once, before any Step().
    EXPECT_EQ(mouse.position(), (Vec2{0, 0}));
    EXPECT_EQ(mouse.Step()[0].deltaPosition, (Vec2{-540, -1920}));
}

}  // namespace
}  // namespace sf
