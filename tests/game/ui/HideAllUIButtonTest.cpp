// The developer panel's hide-all button: it takes away the windows, the counters and the panel;
// afterwards only a tap that goes down in the top-right square of the screen brings the windows
// and counters back, and the panel stays hidden. The square is the top-right corner as the
// window's mouse reports it, and the button works in the main scene as the game builds it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/ResourceData.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/level/Level.h"
#include "game/ui/DevPanel.h"
#include "game/ui/DevPanelTemplate.h"
#include "game/ui/GameWindow.h"
#include "game/ui/HideAllUIButton.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/ResourceView.h"
#include "game/ui/ResourceViewTemplates.h"
#include "game/ui/SceneUI.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/VictoryWindow.h"
#include "game/ui/WindowTemplates.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// Drives the button in a simulated UI world and judges it by object state: windows and counters by
// activeSelf, the panel by its canvas group, and the corner watch by IsWatchingCorner. HideFixture
// gives four tests an already open panel and a shown game window; they hide by a tap or by
// ClickButton, then move a finger and step the world before checking. Two table tests need no
// button at all, since IsInCorner is a static function of a point and a screen size. The last test
// repeats hide and restore in the registered main scene, then tries the panel's level buttons.
const ResourceData kMoney(ResourceType::Money, 0, "coin", "coin");

/// The windows, the counters and the open developer panel, with the game window shown.
struct HideFixture {
    HideFixture() {
        // The request is static and is made before the panel exists, so the panel comes up open.
        // Without it the first test's IsOpen assertion and its tap on the button would fail.
        DevPanel::SetRequested(true);
        sceneUi = ui.Instantiate(WindowTemplates::SceneUITemplate())->GetComponent<SceneUI>();
        counters = ui.Instantiate(ResourceViewTemplates::ResourceViewTemplate({&kMoney}))->GetComponent<ResourceView>();
        panel = ui.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
        // The button sits below the panel in the hierarchy, so it is looked up through the
        // children. A failed lookup leaves null, which the first test asserts against before using
        // it.
        button = panel->GetComponentInChildren<HideAllUIButton>();
        // As the flow controller shows it; taking input after its fade.
        sceneUi->GameWindow()->Enable(true, -1, -1);
        ui.world.StepSeconds(0.6f);  // the button finds the counters after 0.5 s
    }
    // Tests activeSelf, not IsShown: only the game window has been shown by the fixture, yet the
    // victory and losing windows count as active too.
    bool WindowsActive() const {
        return sceneUi->GameWindow()->gameObject().activeSelf() &&
               sceneUi->VictoryWindow()->gameObject().activeSelf() &&
               sceneUi->LosingWindow()->gameObject().activeSelf();
    }
    // Not the negation of WindowsActive. If just one or two windows change state, both functions
    // return false, so a partial hide or a partial restore fails whichever one a test expects.
    bool WindowsInactive() const {
        return !sceneUi->GameWindow()->gameObject().activeSelf() &&
               !sceneUi->VictoryWindow()->gameObject().activeSelf() &&
               !sceneUi->LosingWindow()->gameObject().activeSelf();
    }
    // The panel is hidden through its canvas group, so the check covers visibility, both input
    // flags and the panel's own idea of being open. Alpha must be exactly 0, so a fade still
    // running would not pass.
    bool PanelHidden() const {
        const CanvasGroup& group = *panel->canvasGroup();
        return group.alpha() == 0 && !group.interactable() && !group.blocksRaycasts() && !panel->IsOpen();
    }
    // Takes raw screen pixels, y up, unlike ui.Tap, which aims at an object. The step between down
    // and up gives the button a frame in which the finger has just gone down, which is the event
    // it watches for.
    void TapAt(Vec2 p) {
        ui.world.FingerDown(p);
        ui.world.Step();
        ui.world.FingerUp();
        ui.world.Step();
    }

    // Owns the scene that the raw pointers below point into; they are borrowed and must not
    // outlive it.
    UiWorld ui;
    SceneUI* sceneUi = nullptr;
    ResourceView* counters = nullptr;
    DevPanel* panel = nullptr;
    HideAllUIButton* button = nullptr;
};

TEST(HideAllUIButtonTest, AfterHidingOnlyATapInTheTopRightSquareBringsTheWindowsAndCountersBack) {
    HideFixture f;
    ASSERT_NE(f.button, nullptr);
    ASSERT_TRUE(f.panel->IsOpen());
    ASSERT_TRUE(f.WindowsActive());

    f.ui.Tap(f.button->gameObject());
    EXPECT_TRUE(f.WindowsInactive());
    EXPECT_FALSE(f.counters->gameObject().activeSelf());
    EXPECT_TRUE(f.PanelHidden());
    EXPECT_TRUE(f.button->IsWatchingCorner());

    // The test screen is 1080 x 1920, y up: the square is x above 864 and y above 1704.
    const Vec2 outside[] = {{540, 960},  {10, 10},     {10, 1910},  {1070, 10},
                            {863, 1910}, {1070, 1703}, {600, 1800}, {1070, 1200}};
    // A fifth of the shorter side is 1080 / 5 = 216, giving the limits 1080 - 216 = 864 and 1920 -
    // 216 = 1704. Point (863, 1910) misses only by x and (1070, 1703) only by y, so both axes are
    // shown to matter. The taps share one watch, so a miss must neither end it nor restore
    // anything.
    for (Vec2 p : outside) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        f.TapAt(p);
        EXPECT_TRUE(f.WindowsInactive());
        EXPECT_FALSE(f.counters->gameObject().activeSelf());
        EXPECT_TRUE(f.button->IsWatchingCorner());
    }
    EXPECT_EQ(f.ui.Pressable("HideAllUIButton"), nullptr) << "the hidden panel takes no input";

    // One pixel inside both limits. Down and up are stepped separately here, instead of through
    // TapAt, to show that the restore happens on the press and does not wait for the release.
    f.ui.world.FingerDown({865, 1705});
    f.ui.world.Step();
    EXPECT_TRUE(f.WindowsActive()) << "in the frame the finger went down";
    EXPECT_TRUE(f.counters->gameObject().activeSelf());
    EXPECT_FALSE(f.button->IsWatchingCorner());
    f.ui.world.FingerUp();
    f.ui.world.Step();
    // Being active is not enough: the game window must also come back in its shown state.
    EXPECT_TRUE(f.sceneUi->GameWindow()->IsShown());
    EXPECT_TRUE(f.PanelHidden()) << "the developer panel stays hidden";
    EXPECT_EQ(f.ui.Pressable("HideAllUIButton"), nullptr);

    // One tap in the middle and one in the corner, since the corner tap is the one a watch left
    // running would react to.
    f.TapAt({540, 960});
    f.TapAt({1070, 1910});
    EXPECT_TRUE(f.WindowsActive()) << "the watch has ended: taps change nothing any more";
}

TEST(HideAllUIButtonTest, AFingerAlreadyDownInTheCornerDoesNotCountOnlyOneThatGoesDown) {
    HideFixture f;
    // The finger must be down and stepped before the hide, so that its going down belongs to a
    // frame before the watch begins.
    f.ui.world.FingerDown({1070, 1910});
    f.ui.world.Step();
    f.button->ClickButton();  // as a script's press does, while the finger is held
    // Both (1070, 1910) and (1060, 1900) lie inside the square, so position alone would satisfy
    // the watch; only the missing press keeps the windows away over these ten frames.
    f.ui.world.FingerMove({1060, 1900});
    f.ui.world.Step(10);
    EXPECT_TRUE(f.WindowsInactive()) << "held and moving in the corner, not going down";
    f.ui.world.FingerUp();
    f.ui.world.Step();
    EXPECT_TRUE(f.WindowsInactive());
    f.TapAt({1060, 1900});
    EXPECT_TRUE(f.WindowsActive());
}

TEST(HideAllUIButtonTest, TheTapThatBringsTheWindowsBackDoesNotAlsoPressTheSettingsButtonUnderIt) {
    HideFixture f;
    // The cast is unchecked and relies on the game window's settings button really being a
    // SettingsExpandButton.
    auto* settings = static_cast<SettingsExpandButton*>(f.sceneUi->GameWindow()->SettingsButton());
    const Vec2 onSettings = f.ui.CentreOf(settings->gameObject());
    // Precondition for the whole test: if the layout moved the gear out of the square, the tap
    // below would not restore the windows and the overlap would go untested.
    ASSERT_TRUE(HideAllUIButton::IsInCorner(onSettings, 1080, 1920)) << "the gear sits in the corner square";
    ASSERT_NE(f.ui.Pressable("SettingsButton"), nullptr);
    f.button->ClickButton();
    f.TapAt(onSettings);
    EXPECT_TRUE(f.WindowsActive());

    EXPECT_FALSE(settings->IsActivated()) << "the finger went down while the windows were away";
    // The watch ended with the previous tap and the gear is active again before this finger goes
    // down, so the same point now works the gear.
    f.TapAt(onSettings);
    EXPECT_TRUE(settings->IsActivated()) << "the next tap is the gear's";
}

TEST(HideAllUIButtonTest, HidingAgainRestartsTheWatchAndOneCornerTapEndsIt) {
    HideFixture f;
    f.button->ClickButton();
    // The second hide finds the windows already inactive, yet the tap below must still bring them
    // back, so hiding again must not lose track of what to restore.
    f.button->ClickButton();
    EXPECT_TRUE(f.button->IsWatchingCorner());
    f.TapAt({1070, 1910});
    EXPECT_TRUE(f.WindowsActive());
    EXPECT_FALSE(f.button->IsWatchingCorner()) << "the first watch was stopped, not left running";
}

TEST(HideAllUIButtonTest, TheSquareIsAFifthOfTheShorterSideInTheTopRightCornerOfTheScreen) {
    struct Case {
        int width, height;
        Vec2 point;  ///< screen pixels, y up
        bool inside;
    };
    // The limits are exclusive: at 1080 x 1920, x = 864 and y = 1704 are already outside. In
    // landscape 1920 x 1080 the side is still 216, with limits 1704 and 864; at 540 x 960 it is
    // 108, with limits 432 and 852.
    const Case cases[] = {
        {1080, 1920, {1079, 1919}, true},  {1080, 1920, {865, 1705}, true},   {1080, 1920, {864, 1919}, false},
        {1080, 1920, {1079, 1704}, false}, {1080, 1920, {1079, 1}, false},    {1080, 1920, {1, 1919}, false},
        {1920, 1080, {1705, 865}, true},   {1920, 1080, {1703, 1079}, false}, {1920, 1080, {1919, 863}, false},
        {540, 960, {433, 853}, true},      {540, 960, {431, 959}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.point.x) +
                     ", " + std::to_string(c.point.y));
        EXPECT_EQ(HideAllUIButton::IsInCorner(c.point, c.width, c.height), c.inside);
    }
}

TEST(HideAllUIButtonTest, TheSquareIsWhereTheWindowsMouseSeesTheTopRightCorner) {
    // The window's mouse counts y downwards from the top; the game's screen counts upwards.
    Screen::SetSize(1080, 1920);
    struct Case {
        float x, y;  ///< window points of a 540 x 960 window, y down
        bool inside;
    };
    // The screen is twice the window's size, so (450, 90) lands near x 900, y 1920 - 180 = 1740,
    // inside; (420, 90) gives x 840, left of 864. Point (535, 955) is the bottom right and would
    // pass if y were not flipped.
    const Case cases[] = {{535, 5, true}, {535, 955, false}, {5, 5, false}, {450, 90, true}, {420, 90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // A new source for each case, so the press is reported as Began and not as the
        // continuation of an earlier one.
        MouseTouchSource mouse;
        mouse.SetWindowSize(540, 960);
        mouse.ButtonDown(c.x, c.y);
        const std::vector<Touch>& touches = mouse.Step();
        ASSERT_EQ(touches.size(), 1u);
        ASSERT_EQ(touches[0].phase, TouchPhase::Began);
        EXPECT_EQ(HideAllUIButton::IsInCorner(touches[0].position, Screen::width(), Screen::height()), c.inside);
    }
}

TEST(HideAllUIButtonTest, InTheMainSceneThePanelIsClosedUntilAskedForAndHidesTheGamesInterface) {
    ContentLibrary library{STACKFORT_CONTENT_DIR};
    ASSERT_TRUE(library.Load());
    UiWorld ui;
    Scene& scene = ui.scene;
    RegisterGameScenes(scene, library);
    scene.LoadSceneImmediate(0);
    ui.world.Step(3);
    ASSERT_EQ(scene.activeSceneName(), "Main");
    DevPanel* panel = scene.FindObjectOfType<DevPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsOpen()) << "off by default";
    EXPECT_FALSE(panel->canvas()->enabled());
    EXPECT_EQ(ui.Pressable("HideAllUIButton"), nullptr);

    DevPanel::ToggleRequested();  // what F2 does
    EXPECT_TRUE(panel->IsOpen());
    // The button needs 0.5 s to find the counters, so pressing it sooner could leave them on
    // screen.
    ui.world.StepSeconds(0.6f);
    SceneUI* sceneUi = scene.FindObjectOfType<SceneUI>();
    ASSERT_TRUE(sceneUi->GameWindow()->IsShown());
    Button* hide = ui.Pressable("HideAllUIButton");
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->Press());
    ui.world.Step();
    EXPECT_FALSE(sceneUi->GameWindow()->gameObject().activeSelf());
    // The search passes over inactive objects, so null means the counters are switched off, not
    // destroyed; the same search finds them again after the corner tap.
    EXPECT_EQ(scene.FindObjectOfType<ResourceView>(), nullptr) << "the counters are off";
    EXPECT_FALSE(panel->IsOpen());

    ui.world.FingerDown({1070, 1910});
    ui.world.Step();
    ui.world.FingerUp();
    ui.world.Step();
    EXPECT_TRUE(sceneUi->GameWindow()->gameObject().activeSelf());
    EXPECT_TRUE(sceneUi->GameWindow()->IsShown());
    EXPECT_NE(scene.FindObjectOfType<ResourceView>(), nullptr);
    EXPECT_FALSE(panel->IsOpen());

    // A single toggle must reopen the panel, so hiding through the button has to leave the toggle
    // in its off state; otherwise this call would close what is already closed.
    DevPanel::ToggleRequested();
    EXPECT_TRUE(panel->IsOpen()) << "F2 brings the hidden panel back";

    // The level buttons as the main scene wires them: the next level, then back round the list.
    LevelManagerBase* manager = scene.FindObjectOfType<LevelManagerController>()->Current();
    ASSERT_EQ(manager->currentLevelIndex(), 0);
    Button* next = ui.Pressable("NextLevelButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Press());
    ui.world.Step(2);
    EXPECT_EQ(manager->currentLevelIndex(), 1);
    EXPECT_EQ(manager->CurrentLevel()->gameObject().name(), "Level 02-bridge");
    ASSERT_NE(ui.Pressable("PreviousLevelButton"), nullptr);
    // Two presses from index 1 with no step between: the first goes to 0, the second wraps to the
    // last level.
    ui.Pressable("PreviousLevelButton")->Press();
    ui.Pressable("PreviousLevelButton")->Press();
    ui.world.Step(2);
    // The cast result is used unchecked, so the main scene's current manager must be a
    // PrefabBasedLevelManager.
    const int last = static_cast<int>(dynamic_cast<PrefabBasedLevelManager*>(manager)->Levels().size()) - 1;
    EXPECT_EQ(manager->currentLevelIndex(), last) << "from the first level back round to the last";
}

}  // namespace
}  // namespace sf::test
