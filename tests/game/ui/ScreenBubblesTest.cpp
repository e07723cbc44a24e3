#include "game/ui/ScreenBubbles.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "tests/game/ui/UiFixture.h"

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
        // The top bars and the wave line are fixed like the counter: the counter, a bar across
        // the top, the wave line under its right end.
        {"under a bar: down", {Box(300, 890, 60, 60, 3, 0)}, {{0, 880, 200, 100}, {250, 900, 400, 40}}, {-54}},
        {"under a bar and the wave line: below both",
         {Box(520, 880, 60, 60, 3, 0)},
         {{0, 880, 200, 100}, {250, 900, 400, 40}, {500, 850, 150, 30}},
         {-94}},
        {"a marker and a count under the bars: both below, stacked",
         {Box(300, 890, 60, 60, 0, 0), Box(310, 880, 60, 60, 3, 1)},
         {{250, 900, 400, 40}},
         {-54, -108}},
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

namespace sf {
namespace {

// The scene's list on real screen-canvas objects: the lower kind moves clear on the first frame
// and then stays put, and a bubble that has signed off is left alone.
TEST(ScreenBubblesTest, SeparatesShownBubblesOnTheCanvasAndHoldsStill) {
    test::UiWorld ui;
    Scene& scene = ui.scene;
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto bubble = [&](const char* name, Vec3 at) {
        GameObject* root = scene.CreateObject(name, canvas);
        GameObject* visible = scene.CreateObject("Visible", root);
        RectTransform::Of(*visible).SetSizeDelta({100, 100});
        // Placed as a pinned bubble is, in screen pixels, once the canvas stands.
        UiTree::LayoutScreen(scene);
        root->transform().SetPosition(at);
        return root;
    };
    GameObject* marker = bubble("Marker", {500, 1000, 0});
    GameObject* count = bubble("Count", {520, 1040, 0});
    GameObject* apart = bubble("Apart", {100, 300, 0});
    ScreenBubbles& bubbles = ScreenBubbles::Of(scene);
    auto visible = [](GameObject* root) { return &RectTransform::Of(root->transform().GetChild(0)->gameObject()); };
    // The visible parts stand in for the owners that sign the bubbles up.
    const Component* keyCount = visible(count);
    bubbles.AddScreen(keyCount, &count->transform(), visible(count), ScreenBubbles::kBulletCount);
    bubbles.AddScreen(visible(marker), &marker->transform(), visible(marker), ScreenBubbles::kEdgeMarker);
    bubbles.AddScreen(visible(apart), &apart->transform(), visible(apart), ScreenBubbles::kBulletCount);
    ui.world.Step();

    EXPECT_EQ(marker->transform().position(), (Vec3{500, 1000, 0})) << "the marker keeps its place";
    EXPECT_EQ(apart->transform().position(), (Vec3{100, 300, 0})) << "a bubble clear of all others stays";
    const float moved = count->transform().position().y;
    EXPECT_GT(moved, 1040.0f) << "the count, mostly above the marker, goes up";
    UiTree::LayoutScreen(scene);
    const Rect a = visible(marker)->worldRect();
    const Rect b = visible(count)->worldRect();
    EXPECT_GE(b.y, a.y + a.height) << "clear of the marker";

    ui.world.Step(10);
    EXPECT_FLOAT_EQ(count->transform().position().y, moved) << "no drift or flicker frame to frame";

    // Signed off: the count placed back on the marker is not moved again.
    bubbles.Remove(keyCount);
    count->transform().SetPosition({520, 1040, 0});
    ui.world.Step();
    EXPECT_FLOAT_EQ(count->transform().position().y, 1040.0f);
    EXPECT_EQ(bubbles.Count(), 2);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// World-canvas labels (the stack count, "+N") are measured through the camera and moved along its
// up: the lower kind ends clear of the other on the screen, the higher one is not moved.
TEST(ScreenBubblesTest, MovesWorldLabelsAlongTheCameraUpOutOfEachOther) {
    test::UiWorld ui;
    Scene& scene = ui.scene;
    GameObject* eye = scene.CreateObject("Camera");
    Camera* camera = eye->AddComponent<Camera>();
    ui.world.Step();
    auto label = [&](const char* name, Vec3 at) {
        GameObject* holder = scene.CreateObject(name);
        GameObject* canvas = scene.CreateObject("Canvas", holder);
        canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        RectTransform::Of(*canvas).SetSizeDelta({100, 50});  // 1 m x 0.5 m
        holder->transform().SetPosition(at);
        return holder;
    };
    GameObject* stack = label("Stack", {0, 0, 10});
    GameObject* gain = label("Gain", {0.2f, 0.1f, 10});
    ScreenBubbles& bubbles = ScreenBubbles::Of(scene);
    auto canvasOf = [](GameObject* holder) {
        return &RectTransform::Of(holder->transform().GetChild(0)->gameObject());
    };
    bubbles.AddWorld(canvasOf(gain), gain, canvasOf(gain), ScreenBubbles::kBulletGain);
    bubbles.AddWorld(canvasOf(stack), stack, canvasOf(stack), ScreenBubbles::kStackCount);
    ui.world.Step();

    EXPECT_EQ(stack->transform().position(), (Vec3{0, 0, 10})) << "the stack count keeps its place";
    const Vec3 moved = gain->transform().position();
    EXPECT_FLOAT_EQ(moved.x, 0.2f);
    EXPECT_FLOAT_EQ(moved.z, 10.0f) << "moved along the camera's up only";
    // Clear on the screen: the gain's bottom edge projects above the stack's top edge.
    const float stackTop = camera->WorldToScreenPoint({0, 0.25f, 10}).y;
    const float gainBottom = camera->WorldToScreenPoint(moved - Vec3{0, 0.25f, 0}).y;
    EXPECT_GE(gainBottom, stackTop - 0.01f);
    EXPECT_LT(gainBottom - stackTop, 40.0f) << "by the least amount, not far off";

    ui.world.Step(5);
    EXPECT_EQ(gain->transform().position(), moved) << "holds still once clear";
}

}  // namespace
}  // namespace sf
