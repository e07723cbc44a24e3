/*
 * Builds small UI scenes, lets CollectUi turn them into a UiDrawList and inspects the result. A
 * command names a range of indices, which in turn pick vertices, so the tests reach positions
 * through both. Boxes get different sizes or places, and a single coordinate then tells which one
 * a command draws. The list is filled anew by each CollectUi call, so a test can change the scene
 * and collect again into the same list. Other checks measure coverage at a point, or heap use over
 * repeated frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "support/AllocationCounter.h"

namespace sf {
namespace {

using uitest::CoverageAt;
using uitest::UiScene;

/// A custom shape for the tests: a triangle and a disc.
void DrawWedge(UiPainter& p, Rect r, Color c) {
    const Vec2 pts[3] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}};
    p.ConvexPolygon(pts, 3, c);
    // Centred at three quarters of both sides, in the corner the triangle leaves open, so the
    // shape has two separate pieces.
    p.Ellipse({r.x + 0.75f * r.width, r.y + 0.75f * r.height}, {0.2f * r.width, 0.2f * r.height}, c);
}

// Alpha is the top byte of the packed colour.
uint8_t AlphaAt(const UiDrawList& list, size_t vertex) {
    return static_cast<uint8_t>(list.vertices[vertex].rgba >> 24);
}

TEST(CollectUiTest, CanvasesDrawInSortOrderWithWorldCanvasesFirst) {
    UiScene ui;  // sorting order 0
    ui.Box("Bottom", {0, 0}, {10, 10});
    GameObject* topObj = ui.scene.CreateObject("TopCanvas");
    auto* top = topObj->AddComponent<Canvas>();
    top->sortingOrder = 5;
    ui.Box("Top", {0, 0}, {20, 20}, topObj);
    GameObject* worldObj = ui.scene.CreateObject("HpBar");
    worldObj->transform().SetPosition({3, 2, 1});
    worldObj->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* world = worldObj->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    // Higher than both screen canvases, and still drawn first: sorting orders do not mix world and
    // screen canvases.
    world->sortingOrder = 10;
    RectTransform::Of(*worldObj).SetSizeDelta({100, 16});
    GameObject* fill = ui.scene.CreateObject("Fill", worldObj);
    fill->AddComponent<Image>();
    RectTransform::Of(*fill).Stretch();

    UiDrawList list;
    CollectUi(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 3u);
    const UiDrawCommand& w = list.commands[0];
    EXPECT_TRUE(w.worldSpace);
    // The bar's 100 x 16 canvas units, scaled by 0.01 round the canvas at (3, 2, 1), come
    // already in world units.
    float lowX = 1e9f, highX = -1e9f;
    for (uint32_t i = w.firstIndex; i < w.firstIndex + w.indexCount; ++i) {
        const UiVertex& v = list.vertices[list.indices[i]];
        lowX = std::min(lowX, v.x);
        highX = std::max(highX, v.x);
        // Half the bar's height is 8 units, or 0.08 in the world, with a little room for rounding.
        EXPECT_NEAR(v.y, 2, 0.0801f);
        EXPECT_NEAR(v.z, 1, 1e-5f);
    }
    // Half the width is 50 units, or 0.5 in the world, on either side of x = 3.
    EXPECT_NEAR(lowX, 2.5f, 1e-4f);
    EXPECT_NEAR(highX, 3.5f, 1e-4f) << "canvas units scaled into the world";
    EXPECT_NEAR(w.model.MultiplyPoint({7, 8, 9}).x, 7, 1e-6f) << "nothing left for the renderer to transform";
    EXPECT_FALSE(list.commands[1].worldSpace);
    // Screen canvases: order 0 (the 10 x 10 box) below order 5 (the 20 x 20 box).
    EXPECT_EQ(list.vertices[list.indices[list.commands[2].firstIndex + 2]].x, 20.0f);

    top->sortingOrder = -1;
    CollectUi(ui.scene, list);
    // The third index of a box at x = 0 picks a vertex on its right edge, so x equals its width:
    // 20 for Top and 10 for Bottom. Below order 0, Top moves up to the first command after the
    // world canvas.
    EXPECT_EQ(list.vertices[list.indices[list.commands[1].firstIndex + 2]].x, 20.0f) << "re-sorted every frame";
}

TEST(CollectUiTest, SiblingCanvasesOfEqualOrderDrawInHierarchyOrder) {
    UiScene ui;
    GameObject* holder = ui.scene.CreateObject("SceneUI");
    const char* names[] = {"GameWindow", "VictoryWindow", "LosingWindow"};
    for (int i = 0; i < 3; ++i) {
        GameObject* w = ui.scene.CreateObject(names[i], holder);
        w->AddComponent<Canvas>();
        // Widths of 10, 20 and 30 mark the windows, whose sorting orders are all left at their
        // default.
        ui.Box(names[i], {0, 0}, {static_cast<float>(10 * (i + 1)), 10}, w);
    }
    UiDrawList list;
    CollectUi(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 3u) << "the empty root canvas draws nothing";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.vertices[list.indices[list.commands[static_cast<size_t>(i)].firstIndex + 2]].x,
                  10.0f * static_cast<float>(i + 1));
}

TEST(CollectUiTest, GroupAlphaDisabledCanvasesAndOverriddenSorting) {
    UiScene ui;
    GameObject* window = ui.Layer("Window");
    auto* group = window->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image* panel = ui.Box("Panel", {100, 100}, {200, 200}, window);
    panel->SetColor({1, 1, 1, 0.5f});
    UiDrawList list;
    CollectUi(ui.scene, list);
    ASSERT_FALSE(list.vertices.empty());
    // 0.5 * 0.5 * 255 is 63.75, rounded to 64.
    EXPECT_EQ(AlphaAt(list, 0), 64) << "colour alpha times group alpha";

    group->SetAlpha(0);
    CollectUi(ui.scene, list);
    EXPECT_TRUE(list.commands.empty()) << "invisible graphics are skipped";
    group->SetAlpha(1);

    // A canvas inside the window: drawn in place, hidden with its subtree when disabled.
    GameObject* popup = ui.Layer("Popup", window);
    auto* nested = popup->AddComponent<Canvas>();
    ui.Box("PopupPanel", {500, 500}, {100, 100}, popup);
    CollectUi(ui.scene, list);
    // Without its own sorting the nested canvas shares the command of the canvas around it.
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_FLOAT_EQ(CoverageAt(list, {550, 550}), 1);
    nested->SetEnabled(false);
    CollectUi(ui.scene, list);
    EXPECT_FLOAT_EQ(CoverageAt(list, {550, 550}), 0);
    // The group's alpha is back at 1, so only the panel's own 0.5 is left.
    EXPECT_NEAR(CoverageAt(list, {150, 250}), 0.5f, 0.01f) << "the rest of the window still draws";

    // Overriding the sorting makes it a layer of its own, above or below by its order.
    nested->SetEnabled(true);
    nested->overrideSorting = true;
    // Below the root canvas's order of 0, so the popup now comes first although it is a child of
    // the window.
    nested->sortingOrder = -3;
    CollectUi(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.vertices[list.indices[list.commands[0].firstIndex]].x, 500.0f) << "drawn below its parent";
}

TEST(CollectUiTest, SteadyFramesAllocateNothing) {
    UiScene ui;
    for (int i = 0; i < 20; ++i) {
        Image* img = ui.Box("Box", {static_cast<float>(i * 40), 100}, {30, 30});
        // Shapes repeat every five boxes and fill methods every two, so 20 boxes cover all ten
        // pairs twice.
        img->shape = static_cast<ImageShape>(i % 5);
        if (img->shape == ImageShape::Custom) img->drawer = &DrawWedge;
        img->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Horizontal;
        img->SetFillAmount(0.7f);
    }
    GameObject* label = ui.scene.CreateObject("Label", ui.canvasObject);
    // Mixes three scripts, so the warm-up has varied glyphs to prepare before counting starts.
    label->AddComponent<Text>()->SetText("LEVEL 3 关卡 Уровень");
    ui.scene.Frame(1.0f / 60);
    UiDrawList list;
    CollectUi(ui.scene, list);  // warm-up: glyphs, vector capacity
    CollectUi(ui.scene, list);
    int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (int i = 0; i < 10; ++i) {
            ui.scene.Frame(1.0f / 60);
            CollectUi(ui.scene, list);
        }
        // Read before the checks below, so that the test framework's own allocations stay out of
        // the count.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    // Guards against passing for the wrong reason: a list with nothing in it would not allocate
    // either.
    EXPECT_GT(list.indices.size(), 20u * 6);
}

TEST(CollectUiTest, WorldCanvasesOfAnyNumberShareOneCommandInTheirOrder) {
    UiScene ui;
    ui.Box("Hud", {0, 0}, {10, 10});  // one screen canvas after them
    constexpr int kBars = 300;
    for (int i = 0; i < kBars; ++i) {
        GameObject* bar = ui.scene.CreateObject("HpBar");
        bar->transform().SetPosition({static_cast<float>(i), 2, 0});
        bar->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* canvas = bar->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingOrder = i % 3;  // orders differ: the merge follows the sorted order
        RectTransform::Of(*bar).SetSizeDelta({100, 16});
        GameObject* fill = ui.scene.CreateObject("Fill", bar);
        fill->AddComponent<Image>();
        RectTransform::Of(*fill).Stretch();
    }
    UiDrawList list;
    CollectUi(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 2u) << "all bars in one draw, then the screen canvas";
    const UiDrawCommand& bars = list.commands[0];
    EXPECT_TRUE(bars.worldSpace);
    EXPECT_FALSE(list.commands[1].worldSpace);
    // The bars are alike, so equal shares of the indices belong to one bar each. The check below
    // makes sure that the division leaves no remainder.
    const uint32_t perBar = bars.indexCount / kBars;
    ASSERT_EQ(perBar * kBars, bars.indexCount);
    // Sorted by order, then by creation: bars 0, 3, 6 ... first, each where it stands.
    std::vector<int> expected;
    for (int order = 0; order < 3; ++order)
        for (int i = order; i < kBars; i += 3) expected.push_back(i);
    // Bar i stands at x = i, so the mean x of a share names its bar. There are 100 bars to an
    // order: share 99 is bar 297, share 100 is bar 1 and share 101 is bar 4.
    for (int k = 0; k < kBars; ++k) {
        float centre = 0;
        for (uint32_t j = 0; j < perBar; ++j) centre += list.vertices[list.indices[bars.firstIndex + k * perBar + j]].x;
        ASSERT_NEAR(centre / static_cast<float>(perBar), static_cast<float>(expected[static_cast<size_t>(k)]), 0.01f)
            << "bar " << k << " in the draw";
    }
}

}  // namespace
}  // namespace sf
