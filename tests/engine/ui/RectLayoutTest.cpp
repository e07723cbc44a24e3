#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/UiTree.h"

namespace sf {
namespace {

using uitest::UiScene;

void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct LayoutCase {
    const char* name;
    int screenW, screenH;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected;  // screen pixels
};

TEST(RectLayoutTest, AnchorsPivotAndCanvasScaleAcrossWindowSizes) {
    const Vec2 corner{1, 1};
    const LayoutCase cases[] = {
        // A 200 x 100 badge 20 units in from the top-right corner.
        {"corner at the reference size",
         1080,
         1920,
         corner,
         corner,
         corner,
         {-20, -20},
         {200, 100},
         {860, 1800, 200, 100}},
        {"corner at half size", 540, 960, corner, corner, corner, {-20, -20}, {200, 100}, {430, 900, 100, 50}},
        // Square window: scale 0.75 (match 0.5), the canvas is 1440 x 1440 reference units.
        {"corner in a square window", 1080, 1080, corner, corner, corner, {-20, -20}, {200, 100}, {915, 990, 150, 75}},
        {"corner in a landscape window",
         1920,
         1080,
         corner,
         corner,
         corner,
         {-20, -20},
         {200, 100},
         {1700, 960, 200, 100}},
        // A bar stretched along the bottom, 40 units from the sides and the bottom.
        {"bottom bar", 1080, 1920, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}, {40, 40, 1000, 120}},
        {"bottom bar at half size", 540, 960, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}, {20, 20, 500, 60}},
        {"bottom bar in a square window",
         1080,
         1080,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {-80, 120},
         {30, 30, 1020, 90}},
        // Centred anchor with the pivot on the left edge.
        {"left pivot at the centre",
         540,
         960,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {100, 0},
         {300, 200},
         {320, 430, 150, 100}},
    };
    for (const LayoutCase& c : cases) {
        UiScene ui(c.screenW, c.screenH);
        GameObject* g = ui.scene.CreateObject("Element", ui.canvasObject);
        RectTransform& rt = RectTransform::Of(*g);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        UiTree::Layout(ui.scene);
        ExpectRect(rt.worldRect(), c.expected, c.name);
        EXPECT_NEAR(ui.canvas->transform().localScale().x, ui.canvas->scaleFactor(), 1e-6f) << c.name;
    }
}

TEST(RectLayoutTest, ChildrenAreLaidOutInsideTheirParentAndScaleAboutTheirPivot) {
    UiScene ui(540, 960);  // canvas scale 0.5
    GameObject* panel = ui.scene.CreateObject("Panel", ui.canvasObject);
    RectTransform& prt = RectTransform::Of(*panel);
    prt.SetSizeDelta({600, 400});  // centred: reference (240..840, 760..1160)
    GameObject* child = ui.scene.CreateObject("Child", panel);
    RectTransform& crt = RectTransform::Of(*child);
    crt.SetAnchors({0, 0}, {1, 1});
    crt.SetOffsets({10, 20}, {-30, -40});  // inset from the panel's edges
    UiTree::Layout(ui.scene);
    ExpectRect(prt.worldRect(), {120, 380, 300, 200}, "panel");
    ExpectRect(crt.worldRect(), {125, 390, 280, 170}, "child");

    // A pop animation scales the Transform: the rectangle shrinks about its pivot (the centre).
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    UiTree::Layout(ui.scene);
    ExpectRect(prt.worldRect(), {195, 430, 150, 100}, "scaled panel");
    EXPECT_NEAR(crt.worldRect().width, 140, 0.01f) << "the child scales with it";

    // Scale 0 (a hidden button) leaves nothing to draw or hit.
    panel->transform().SetLocalScale({0, 0, 0});
    UiTree::Layout(ui.scene);
    EXPECT_EQ(prt.worldRect().width, 0);
}

TEST(RectLayoutTest, TransformPositionIsTheScreenPixelOfThePivotAndMovesTheRect) {
    UiScene ui(1080, 1920);
    GameObject* icon = ui.scene.CreateObject("Icon", ui.canvasObject);
    RectTransform& rt = RectTransform::Of(*icon);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({-100, -100});
    UiTree::Layout(ui.scene);
    Vec3 p = icon->transform().position();
    EXPECT_NEAR(p.x, 980, 0.01f);
    EXPECT_NEAR(p.y, 1820, 0.01f);

    // Game code moves interface objects in screen pixels (flying icons, the joystick).
    icon->transform().SetPosition({540, 960, 0});
    EXPECT_NEAR(rt.anchoredPosition().x, -540, 0.01f);
    UiTree::Layout(ui.scene);
    ExpectRect(rt.worldRect(), {490, 910, 100, 100}, "moved through the Transform");

    // The anchored position survives a change of window size.
    Screen::SetSize(540, 960);
    UiTree::Layout(ui.scene);
    EXPECT_NEAR(rt.anchoredPosition().x, -540, 0.01f);
    ExpectRect(rt.worldRect(), {245, 455, 50, 50}, "after the resize");
    p = icon->transform().position();
    EXPECT_NEAR(p.x, 270, 0.01f);
    EXPECT_NEAR(p.y, 480, 0.01f);
}

}  // namespace
}  // namespace sf
