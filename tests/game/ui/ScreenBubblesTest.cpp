#include "game/ui/ScreenBubbles.h"

#include <gtest/gtest.h>

#include <vector>

namespace sf {
namespace {

using Slot = BubbleLayout::Slot;

Slot Box(float x, float y, float w, float h, int priority, uint32_t order) {
    Slot s;
    s.rect = {x, y, w, h};
    s.priority = priority;
    s.order = order;
    return s;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Moved(const Slot& s) { return {s.rect.x, s.rect.y + s.shift, s.rect.width, s.rect.height}; }

struct Case {
    const char* name;
    std::vector<Slot> slots;
    std::vector<Rect> fixed;
    std::vector<float> shifts;  ///< expected, per slot
};

TEST(BubbleLayoutTest, MovesTheLowerKindByTheLeastAmount) {
    constexpr float kGap = 4;
    const std::vector<Case> cases = {
        {"apart: nothing moves", {Box(0, 0, 50, 50, 0, 0), Box(100, 0, 50, 50, 3, 1)}, {}, {0, 0}},
        {"same columns, rows apart: nothing moves", {Box(0, 0, 50, 50, 0, 0), Box(10, 60, 50, 50, 3, 1)}, {}, {0, 0}},
        // The cannon's bubble sits mostly above the stack count: it goes up, 30 - 0 + 4.
        {"overlap from above: up", {Box(0, 0, 60, 30, 1, 0), Box(20, 10, 40, 40, 3, 1)}, {}, {0, 24}},
        {"overlap from below: down", {Box(0, 0, 60, 30, 1, 0), Box(20, -20, 40, 30, 3, 1)}, {}, {0, -14}},
        // Priority decides who moves, not the order they are given in.
        {"higher kind keeps its place", {Box(20, 10, 40, 40, 3, 0), Box(0, 0, 60, 30, 1, 1)}, {}, {24, 0}},
        // Equal kinds: the earlier sign-up keeps its place.
        {"equal kinds: later one moves", {Box(0, 8, 40, 40, 3, 5), Box(0, 0, 40, 40, 3, 2)}, {}, {36, 0}},
        // Up would land in the third bubble: it goes down instead.
        {"blocked way: the other way",
         {Box(0, 0, 50, 50, 0, 0), Box(0, 60, 50, 50, 0, 1), Box(0, 30, 50, 50, 3, 2)},
         {},
         {0, 0, -84}},
        // Up and down cost the same, but up would leave the screen (its top at 1000).
        {"under the counter: pushed clear", {Box(10, 900, 60, 60, 3, 0)}, {{0, 880, 200, 100}}, {-84}},
        {"low under the counter: down", {Box(10, 870, 60, 60, 3, 0)}, {{0, 880, 200, 100}}, {-54}},
        {"beside the counter: left alone", {Box(300, 900, 60, 60, 3, 0)}, {{0, 880, 200, 100}}, {0}},
        {"touching with the gap: left alone", {Box(0, 0, 50, 50, 0, 0), Box(0, 54, 50, 50, 3, 1)}, {}, {0, 0}},
    };
    BubbleLayout layout;
    for (const Case& c : cases) {
        std::vector<Slot> slots = c.slots;
        layout.Solve(slots.data(), static_cast<int>(slots.size()), c.fixed.data(), static_cast<int>(c.fixed.size()),
                     kGap, 1000);
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_FLOAT_EQ(slots[i].shift, c.shifts[i]) << c.name << ", slot " << i;
            for (size_t j = 0; j < slots.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(Overlaps(Moved(slots[i]), Moved(slots[j]))) << c.name << ": " << i << "/" << j;
            }
            for (const Rect& f : c.fixed) EXPECT_FALSE(Overlaps(Moved(slots[i]), f)) << c.name << ", slot " << i;
        }
    }
}

// A bubble that straddles another and drifts across its middle keeps going the way it went:
// flipping from above to below would be a jump of its whole height between two frames.
TEST(BubbleLayoutTest, KeepsItsWayFrameToFrame) {
    BubbleLayout layout;
    Slot still = Box(0, 0, 40, 40, 1, 0);
    Slot drifting = Box(0, 2, 40, 40, 3, 1);
    float last = 0;
    for (int frame = 0; frame < 10; ++frame) {
        drifting.rect.y = 2.0f - static_cast<float>(frame);  // from just above the middle to below it
        Slot slots[2] = {still, drifting};
        layout.Solve(slots, 2, nullptr, 0, 0);
        drifting.side = slots[1].side;
        EXPECT_GT(slots[1].shift, 0) << "frame " << frame;
        EXPECT_FALSE(Overlaps(Moved(slots[0]), Moved(slots[1]))) << "frame " << frame;
        if (frame > 0) {
            EXPECT_NEAR(slots[1].rect.y + slots[1].shift, last, 0.01f) << "frame " << frame;
        }
        last = slots[1].rect.y + slots[1].shift;
        EXPECT_FLOAT_EQ(slots[0].shift, 0);
    }
}

TEST(BubbleLayoutTest, SameInputSameLayout) {
    BubbleLayout layout;
    Slot a[3] = {Box(0, 0, 50, 50, 3, 2), Box(10, 10, 50, 50, 3, 1), Box(5, 5, 50, 50, 0, 7)};
    Slot b[3] = {a[0], a[1], a[2]};
    layout.Solve(a, 3, nullptr, 0, 2);
    layout.Solve(b, 3, nullptr, 0, 2);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(a[i].shift, b[i].shift);
    EXPECT_FLOAT_EQ(a[2].shift, 0);  // the marker keeps its place
}

}  // namespace
}  // namespace sf
