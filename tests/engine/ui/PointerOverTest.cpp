/*
 * Checks when EventSystem counts a point as being over the interface, as canvas groups, the
 * panel's own state and the kind of touch change. Most tests pass a scene and a point and get
 * their answer without running a frame. The last one uses the form without arguments, which
 * follows the touches that TestFinger hands to Input while the scene runs a frame.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace sf {
namespace {

using uitest::UiScene;

// The `inner` flags are applied only when `withInner` is set, so they have no effect in the first
// four rows.
struct GroupCase {
    const char* name;
    bool outerBlocks, outerInteractable;
    float outerAlpha;
    bool withInner, innerBlocks, innerIgnoresParents;
    bool overUi;
};

// A window (canvas group) holding a panel that has its own group, over (100..500, 100..500).
TEST(PointerOverTest, CanvasGroupsDecideWhetherThePointerIsOverTheInterface) {
    const GroupCase cases[] = {
        {"plain panel", true, true, 1, false, true, false, true},
        {"group lets the pointer through", false, true, 1, false, true, false, false},
        {"not interactable still catches the pointer", true, false, 1, false, true, false, true},
        {"transparent but blocking", true, true, 0, false, true, false, true},
        {"inner group cannot undo an outer pass-through", false, true, 1, true, true, false, false},
        {"inner group that ignores its parents blocks again", false, true, 1, true, true, true, true},
        {"inner pass-through under a blocking window", true, true, 1, true, false, false, false},
    };
    for (const GroupCase& c : cases) {
        UiScene ui;
        // The window covers the whole canvas but has no graphic of its own. The probe at (600,
        // 300) is inside it and beside the panel, so it shows that a group alone catches nothing.
        GameObject* window = ui.Layer("Window");
        auto* outer = window->AddComponent<CanvasGroup>();
        outer->SetBlocksRaycasts(c.outerBlocks);
        outer->SetInteractable(c.outerInteractable);
        outer->SetAlpha(c.outerAlpha);
        Image* panel = ui.Box("Panel", {100, 100}, {400, 400}, window);
        if (c.withInner) {
            auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
            inner->SetBlocksRaycasts(c.innerBlocks);
            // Without this flag both groups have to block for a hit. With it the outer group no
            // longer counts, so a blocking inner group is enough.
            inner->ignoreParentGroups = c.innerIgnoresParents;
        }
        EXPECT_EQ(EventSystem::IsPointerOverUI(ui.scene, {300, 300}), c.overUi) << c.name;
        EXPECT_FALSE(EventSystem::IsPointerOverUI(ui.scene, {600, 300})) << c.name << ": beside the panel";
    }
}

TEST(PointerOverTest, HiddenOrNonTargetGraphicsAreNotHit) {
    UiScene ui;
    Image* panel = ui.Box("Panel", {100, 100}, {400, 400});
    const Vec2 p{300, 300};
    // Proves the panel is hit to begin with; otherwise the misses expected below would mean
    // nothing.
    ASSERT_TRUE(EventSystem::IsPointerOverUI(ui.scene, p));

    panel->raycastTarget = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI(ui.scene, p)) << "not a raycast target";
    // Each state is restored before the next is tried, so every miss has a single cause and the
    // final hit is possible.
    panel->raycastTarget = true;

    ui.canvas->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(ui.scene, p)) << "canvas disabled";
    ui.canvas->SetEnabled(true);

    panel->gameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(ui.scene, p)) << "object inactive";
    panel->gameObject().SetActive(true);

    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetEnabled(false);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(ui.scene, p)) << "a disabled group changes nothing";
}

TEST(PointerOverTest, FollowsTheFirstTouchButNeverTheKeyboardFinger) {
    UiScene ui;
    ui.Box("Panel", {100, 100}, {400, 400});
    auto& finger = ui.scene.AddSystem<uitest::TestFinger>(ui.scene);
    finger.down = true;
    finger.position = {300, 300};
    // The finger's fields are read in OnInput, so a change to them counts only once the next frame
    // has run.
    ui.scene.Frame(1.0f / 60);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    finger.position = {700, 300};
    ui.scene.Frame(1.0f / 60);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    // The keyboard joystick's finger sits at the screen centre, here over a panel.
    ui.Box("Centre", {440, 860}, {200, 200});
    // Lifting the finger for one frame ends the first touch, so the synthetic one starts as a new
    // press.
    finger.down = false;
    ui.scene.Frame(1.0f / 60);
    finger.down = true;
    finger.synthetic = true;
    // The middle of the new box, which spans 440..640 by 860..1060. An ordinary finger would hit
    // it, so the miss is due to `synthetic` alone.
    finger.position = {540, 960};
    ui.scene.Frame(1.0f / 60);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace sf
