// The walk over the canvases: the pointer test's screen-only walk against the full one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

namespace sf {
namespace {

using uitest::UiScene;

/// One layer of a walk, as the tests compare it.
struct LayerView {
    const Canvas* canvas;
    bool worldSpace;
    std::vector<const Graphic*> graphics;
    std::vector<float> alphas;
    std::vector<bool> blocks;
    bool operator==(const LayerView&) const = default;
};

std::vector<LayerView> Walk(Scene& scene, UiTree::Scope scope, bool screenLayersOnly) {
    UiTree& tree = UiTree::Shared();
    tree.Build(scene, scope);
    std::vector<LayerView> out;
    for (const UiTree::Layer& l : tree.layers()) {
        if (screenLayersOnly && l.worldSpace) continue;
        LayerView v{l.canvas, l.worldSpace, {}, {}, {}};
        for (int i = l.first; i < l.first + l.count; ++i) {
            const UiTree::Item& it = tree.items()[static_cast<size_t>(i)];
            v.graphics.push_back(it.graphic);
            v.alphas.push_back(it.alpha);
            v.blocks.push_back(it.blocksRaycasts);
        }
        out.push_back(v);
    }
    return out;
}

/// A world canvas (a bar) at `x`, with an image filling it; its rectangle covers screen
/// pixels (0..100, 0..16) if it were ever taken for a screen canvas.
Canvas* WorldBar(UiScene& ui, const std::string& name, float x, GameObject* parent = nullptr) {
    GameObject* bar = ui.scene.CreateObject(name, parent);
    bar->transform().SetPosition({x, 2, 0});
    bar->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = bar->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    RectTransform& rt = RectTransform::Of(*bar);
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 16});
    GameObject* fill = ui.scene.CreateObject("Fill", bar);
    fill->AddComponent<Image>();
    RectTransform::Of(*fill).Stretch();
    return canvas;
}

struct SceneCase {
    const char* name;
    std::function<void(UiScene&)> build;
};

// The screen-only walk lists exactly the full walk's screen layers, in the same order with the
// same items; it leaves out every world layer, nested canvases of world canvases included.
TEST(UiTreeTest, ScreenOnlyWalkEqualsTheScreenPartOfTheFullWalk) {
    const SceneCase cases[] = {
        {"screen canvas alone",
         [](UiScene& ui) {
             ui.Box("Panel", {0, 0}, {50, 50});
         }},
        {"bars only",
         [](UiScene& ui) {
             ui.canvas->SetEnabled(false);
             for (int i = 0; i < 5; ++i) WorldBar(ui, "Bar", static_cast<float>(i));
         }},
        {"bars between screen canvases of several orders",
         [](UiScene& ui) {
             ui.Box("Bottom", {0, 0}, {50, 50});
             WorldBar(ui, "Bar1", 0);
             GameObject* topObj = ui.scene.CreateObject("Top");
             auto* top = topObj->AddComponent<Canvas>();
             top->sortingOrder = 4;
             ui.Box("TopPanel", {10, 10}, {20, 20}, topObj);
             WorldBar(ui, "Bar2", 1)->sortingOrder = 9;
             GameObject* lowObj = ui.scene.CreateObject("Low");
             lowObj->AddComponent<Canvas>()->sortingOrder = -2;
             ui.Box("LowPanel", {5, 5}, {20, 20}, lowObj);
         }},
        {"nested canvases, groups, a disabled canvas",
         [](UiScene& ui) {
             GameObject* window = ui.Layer("Window");
             auto* group = window->AddComponent<CanvasGroup>();
             group->SetAlpha(0.5f);
             group->SetBlocksRaycasts(false);
             ui.Box("Panel", {0, 0}, {80, 80}, window);
             GameObject* popup = ui.Layer("Popup", window);
             auto* nested = popup->AddComponent<Canvas>();
             nested->overrideSorting = true;
             nested->sortingOrder = 3;
             ui.Box("PopupPanel", {20, 20}, {10, 10}, popup);
             GameObject* hidden = ui.Layer("Hidden", window);
             hidden->AddComponent<Canvas>()->SetEnabled(false);
             ui.Box("HiddenPanel", {30, 30}, {10, 10}, hidden);
             // A nested canvas keeps its own render mode unread: it is on the screen here.
             GameObject* odd = ui.Layer("WorldModeInside", window);
             auto* oddCanvas = odd->AddComponent<Canvas>();
             oddCanvas->renderMode = RenderMode::WorldSpace;
             ui.Box("OddPanel", {40, 40}, {10, 10}, odd);
             WorldBar(ui, "Bar", 0);
         }},
        {"a world canvas with canvases inside it",
         [](UiScene& ui) {
             ui.Box("Panel", {0, 0}, {50, 50});
             Canvas* bar = WorldBar(ui, "Bar", 0);
             GameObject* label = ui.scene.CreateObject("Label", &bar->gameObject());
             auto* labelCanvas = label->AddComponent<Canvas>();  // screen mode, but inside a world one
             labelCanvas->overrideSorting = true;
             labelCanvas->sortingOrder = 7;
             ui.Box("LabelBack", {0, 0}, {10, 10}, label);
             GameObject* plain = ui.scene.CreateObject("Plain", &bar->gameObject());
             plain->AddComponent<Canvas>();
             ui.Box("PlainBack", {0, 0}, {10, 10}, plain);
         }},
    };
    for (const SceneCase& c : cases) {
        UiScene ui;
        c.build(ui);
        const std::vector<LayerView> full = Walk(ui.scene, UiTree::Scope::All, true);
        const std::vector<LayerView> screen = Walk(ui.scene, UiTree::Scope::ScreenOnly, false);
        EXPECT_TRUE(screen == full) << c.name << ": " << screen.size() << " screen layers against " << full.size();
        for (const LayerView& l : screen) EXPECT_FALSE(l.worldSpace) << c.name;
        // The full walk still has the world layers (drawing needs them).
        const std::vector<LayerView> all = Walk(ui.scene, UiTree::Scope::All, false);
        size_t worldLayers = 0;
        for (const LayerView& l : all) worldLayers += l.worldSpace ? 1 : 0;
        EXPECT_EQ(all.size(), full.size() + worldLayers) << c.name;
    }
}

TEST(UiTreeTest, WorldCanvasesNeverCatchThePointerAndScreenOnesStillDo) {
    UiScene ui;
    ui.canvas->SetEnabled(false);
    // Bars whose canvas units would cover (0..100, 0..16) on the screen.
    for (int i = 0; i < 3; ++i) WorldBar(ui, "Bar", static_cast<float>(i));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(ui.scene, {50, 8}));
    std::vector<Graphic*> hits;
    EventSystem::RaycastAll(ui.scene, {50, 8}, hits);
    EXPECT_TRUE(hits.empty());

    ui.canvas->SetEnabled(true);
    Image* panel = ui.Box("Panel", {0, 0}, {100, 100});
    EXPECT_TRUE(EventSystem::IsPointerOverUI(ui.scene, {50, 8}));
    EventSystem::RaycastAll(ui.scene, {50, 8}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], panel);
}

// Drawing lays the world canvases out whatever pointer tests ran in between: a bar that
// changes (a new size, its fill) draws as it is now.
TEST(UiTreeTest, DrawingLaysOutWorldCanvasesAfterPointerTests) {
    UiScene ui;
    Canvas* bar = WorldBar(ui, "Bar", 0);
    Image* fill = bar->gameObject().transform().children()[0]->gameObject().GetComponent<Image>();
    fill->fillMethod = FillMethod::Horizontal;
    UiDrawList list;
    CollectUi(ui.scene, list);
    EXPECT_NEAR(fill->rectTransform().worldRect().width, 100, 1e-3f);

    RectTransform::Of(bar->gameObject()).SetSizeDelta({60, 16});
    fill->SetFillAmount(0.25f);
    for (int i = 0; i < 3; ++i) {
        ui.scene.Frame(1.0f / 60);
        EventSystem::IsPointerOverUI(ui.scene, {10, 10});
    }
    CollectUi(ui.scene, list);
    EXPECT_NEAR(fill->rectTransform().worldRect().width, 60, 1e-3f) << "laid out again for the drawing";
    ASSERT_EQ(list.commands.size(), 1u);
    float highX = -1e9f;
    for (uint32_t i = list.commands[0].firstIndex; i < list.commands[0].firstIndex + list.commands[0].indexCount; ++i)
        highX = std::max(highX, list.vertices[list.indices[i]].x);
    // A quarter of 60 canvas units at 0.01 world units each.
    EXPECT_NEAR(highX, 0.15f, 1e-3f);
}

}  // namespace
}  // namespace sf
