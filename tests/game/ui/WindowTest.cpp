// Windows: the delayed show and the fades, input switched only after a fade, the one routine
// slot, and the game and victory windows' texts, bars and buttons as the templates build them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/LevelProgress.h"
#include "game/saves/Statistics.h"
#include "game/ui/CanvasBasedWindow.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/VictoryWindow.h"
#include "game/ui/WindowTemplates.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// The tests count time in whole steps of this length, 60 to the second: 30 steps make 0.5 s.
constexpr float kDt = TestWorld::kDt;

/// A bare window (no buttons) with the given timing, hidden and started.
struct BareWindow {
    // The arguments become the window's own timings. In Enable(show, delay, fade), -1 for a delay
    // or fade means "use the window's own" and 0 means "at once", so a test can pick either per
    // call.
    BareWindow(float showDelay, float fadeIn, float fadeOut) {
        ui.scene.Build([&] {
            GameObject* obj = ui.world.Create("Window");
            canvas = obj->AddComponent<Canvas>();
            group = obj->AddComponent<CanvasGroup>();
            window = obj->AddComponent<CanvasBasedWindow>();
            window->SetShowDelay(showDelay);
            window->SetFadeInDuration(fadeIn);
            window->SetFadeOutDuration(fadeOut);
        });
        window->OnEnabled.Add(&raised, [this](bool enabled) { raised.push_back(enabled); });
        ui.world.Step();
        // A hide with no fade ends within the call, so each test begins with the canvas off, alpha
        // 0 and no input. The event it raises is dropped so that only the test's own are recorded.
        window->Enable(false, -1, 0);
        raised.clear();
    }
    // True needs both flags. False only says that at least one of them is off.
    bool TakesInput() const { return group->interactable() && group->blocksRaycasts(); }

    UiWorld ui;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    CanvasBasedWindow* window = nullptr;
    std::vector<bool> raised;
};

// With a delay of 0.5 s and a fade of 0.3 s the show is complete at 0.8 s, which is step 48. Each
// boundary is checked one step before and on the step itself: 29 and 30 for the delay, 47 and 48
// for the fade.
TEST(WindowTest, ADelayedShowEnablesTheCanvasAtOnceFadesAfterTheDelayAndTakesInputAfterTheFade) {
    BareWindow w(0.5f, 0.3f, 0.3f);
    w.window->Enable(true, -1, -1);
    EXPECT_TRUE(w.canvas->enabled()) << "drawn at once, at its old alpha";
    EXPECT_EQ(w.group->alpha(), 0.0f);
    EXPECT_FALSE(w.window->IsShown());

    w.ui.world.Step(29);
    EXPECT_FALSE(w.window->IsShown()) << "0.483 s";
    EXPECT_EQ(w.group->alpha(), 0.0f);
    w.ui.world.Step();
    EXPECT_TRUE(w.window->IsShown()) << "0.5 s";
    EXPECT_EQ(w.raised, (std::vector<bool>{true}));

    // 30 + 17 = 47 steps, one short of the end of the fade.
    w.ui.world.Step(17);
    EXPECT_FALSE(w.TakesInput()) << "0.783 s";
    w.ui.world.Step();
    EXPECT_TRUE(w.TakesInput()) << "0.8 s";
    EXPECT_EQ(w.group->alpha(), 1.0f);
}

TEST(WindowTest, AHideNeverWaitsAndAHideWithoutFadeEndsInTheSameCall) {
    BareWindow w(0.5f, 0.3f, 0.3f);
    w.window->Enable(true, 0, 0);
    ASSERT_TRUE(w.window->IsShown());
    w.raised.clear();

    // No step follows this call before the checks: the window counts as hidden at once, while
    // canvas and input wait for the fade.
    w.window->Enable(false, 2, -1);
    EXPECT_FALSE(w.window->IsShown()) << "a hide ignores its delay";
    EXPECT_TRUE(w.canvas->enabled()) << "still drawn while it fades out";
    EXPECT_TRUE(w.TakesInput()) << "input until the fade has finished";
    w.ui.world.StepSeconds(0.32f);
    EXPECT_FALSE(w.canvas->enabled());
    EXPECT_FALSE(w.TakesInput());

    w.window->Enable(true, 0, 0);
    w.raised.clear();
    // With a fade of 0 everything is read back without a step in between, and the event must have
    // been raised exactly once.
    w.window->Enable(false, -1, 0);
    EXPECT_EQ(w.group->alpha(), 0.0f);
    EXPECT_FALSE(w.canvas->enabled());
    EXPECT_FALSE(w.TakesInput());
    EXPECT_EQ(w.raised, (std::vector<bool>{false}));
}

// The hide comes 0.1 s into the show's 0.3 s fade and gets its full 0.3 s: the canvas is still on
// 0.25 s after the hide and off at 0.35 s. The last wait runs well past the moment the show's own
// fade would have ended, so a fade left running would show up as a raised alpha.
TEST(WindowTest, AHideDuringTheShowsFadeEndsWithTheCanvasOffOnceTheHidesFadeIsDone) {
    BareWindow w(0, 0.3f, 0.3f);
    w.window->Enable(true, 0, -1);
    w.ui.world.StepSeconds(0.1f);
    w.window->Enable(false, -1, -1);
    w.ui.world.StepSeconds(0.25f);
    EXPECT_TRUE(w.canvas->enabled());
    w.ui.world.StepSeconds(0.1f);
    EXPECT_FALSE(w.canvas->enabled());
    EXPECT_EQ(w.group->alpha(), 0.0f);
    w.ui.world.StepSeconds(0.5f);
    EXPECT_EQ(w.group->alpha(), 0.0f) << "the show's fade does not come back";
    EXPECT_FALSE(w.TakesInput());
}

TEST(WindowTest, ADelayedShowDuringAHidesFadeEndsDrawn) {
    // With 0.2 the hide is still fading when the second show arrives. With 0 it has already
    // switched the canvas off, so the show has to switch it on again. One second covers the 0.5 s
    // delay and the 0.3 s fade in both cases.
    for (float fadeOut : {0.2f, 0.0f}) {
        SCOPED_TRACE(fadeOut);
        BareWindow w(0.5f, 0.3f, fadeOut);
        w.window->Enable(true, 0, 0);
        w.window->Enable(false, -1, -1);
        w.window->Enable(true, -1, -1);  // before the hide's fade has ended
        w.ui.world.StepSeconds(1.0f);
        EXPECT_TRUE(w.window->IsShown());
        EXPECT_TRUE(w.canvas->enabled()) << "a shown window is drawn";
        EXPECT_EQ(w.group->alpha(), 1.0f);
    }
}

// Each case starts a show that is due in 0.5 s, makes a second call before any step, and then
// looks for the frame in which the window becomes shown. Calls that start a routine of their own
// push the pending show out of the slot; calls that finish at once leave it there.
TEST(WindowTest, ThePendingShowSharesTheWindowsOneRoutineSlot) {
    struct Case {
        const char* name;
        std::function<void(CanvasBasedWindow&)> then;
        float shownAt;  ///< seconds after the first call; < 0: never
    };
    const Case cases[] = {
        {"an input switch with a duration cancels it", [](CanvasBasedWindow& w) { w.EnableInteractable(true, 0.2f); },
         -1},
        {"a later delayed show replaces it", [](CanvasBasedWindow& w) { w.Enable(true, 0.7f, -1); }, 0.7f},
        {"a hide with a fade cancels it", [](CanvasBasedWindow& w) { w.Enable(false, -1, 0.2f); }, -1},
        {"a hide without a fade starts no routine: it still fires",
         [](CanvasBasedWindow& w) { w.Enable(false, -1, 0); }, 0.5f},
        {"an input switch without a duration leaves it", [](CanvasBasedWindow& w) { w.EnableInteractable(false, 0); },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareWindow w(0.5f, 0.3f, 0.3f);
        w.window->Enable(true, -1, -1);
        c.then(*w.window);
        float shownAt = -1;
        // 90 frames are 1.5 s, well past the latest expected show at 0.7 s, so a value still at -1
        // after the loop means the show was cancelled. The loop stops at the first shown frame:
        // 0.5 s is frame 30, 0.7 s is frame 42.
        for (int frame = 1; frame <= 90 && shownAt < 0; ++frame) {
            w.ui.world.Step();
            if (w.window->IsShown()) shownAt = static_cast<float>(frame) * kDt;
        }
        if (c.shownAt < 0)
            EXPECT_LT(shownAt, 0.0f);
        else
            EXPECT_NEAR(shownAt, c.shownAt, kDt / 2);
    }
}

/// The scene interface from its template, hidden by its Start.
struct SceneUiFixture {
    explicit SceneUiFixture(WindowTemplates::Settings settings = {}) {
        // Instantiate also runs one step, so Start has been called before the windows are fetched.
        root = ui.Instantiate(WindowTemplates::SceneUITemplate(settings));
        sceneUI = root->GetComponent<SceneUI>();
        game = sceneUI->GameWindow();
        victory = sceneUI->VictoryWindow();
        losing = sceneUI->LosingWindow();
        // Leaves time for the hides begun by Start to finish before a test shows anything.
        ui.world.StepSeconds(0.5f);
    }
    static float Scale(MyButton* b) { return b->transform().localScale().x; }

    UiWorld ui;
    GameObject* root = nullptr;
    SceneUI* sceneUI = nullptr;
    GameWindow* game = nullptr;
    VictoryWindow* victory = nullptr;
    LosingWindow* losing = nullptr;
};

TEST(SceneUITest, StartHidesEveryWindowAndTheButtonsPopWithTheirWindow) {
    SceneUiFixture f;
    // The casts give the three window types one common pointer type, which the braced list needs.
    for (CanvasBasedWindow* w : {static_cast<CanvasBasedWindow*>(f.game), static_cast<CanvasBasedWindow*>(f.victory),
                                 static_cast<CanvasBasedWindow*>(f.losing)}) {
        EXPECT_FALSE(w->IsShown()) << w->gameObject().name();
        EXPECT_FALSE(w->canvas()->enabled()) << w->gameObject().name();
    }
    EXPECT_EQ(f.Scale(f.game->RestartButton()), 0.0f);
    EXPECT_EQ(f.Scale(f.game->SettingsButton()), 0.0f);
    EXPECT_EQ(f.Scale(f.victory->ContinueButton()), 0.0f);
    EXPECT_EQ(f.Scale(f.losing->RestartButton()), 0.0f);

    // All three are shown together, and one second has to cover each window's delay and fade and
    // the pop of its buttons. The scales are compared exactly, so a pop must end on 1 and not
    // merely near it.
    f.game->Enable(true, -1, -1);
    f.victory->Enable(true, -1, -1);
    f.losing->Enable(true, -1, -1);
    f.ui.world.StepSeconds(1.0f);
    EXPECT_EQ(f.Scale(f.game->RestartButton()), 1.0f);
    EXPECT_EQ(f.Scale(f.game->SettingsButton()), 1.0f);
    EXPECT_EQ(f.Scale(f.victory->ContinueButton()), 1.0f);
    EXPECT_EQ(f.Scale(f.losing->RestartButton()), 1.0f);
    EXPECT_EQ(f.Scale(f.game->TapToPlayButton()), 1.0f) << "tap-to-play is the flow controller's";
}

TEST(SceneUITest, ItMovesItselfLastAmongItsSiblings) {
    UiWorld ui;
    GameObject* parent = ui.world.Create("Interface");
    GameObject* sceneUiObj = nullptr;
    ui.scene.Build([&] {
        // The scene interface is created first and the panel after it, so it starts at index 0 and
        // has to move past its sibling during the first step.
        sceneUiObj = ui.scene.Instantiate(WindowTemplates::SceneUITemplate(), parent);
        ui.world.Create("DeveloperPanel", parent);
    });
    ASSERT_EQ(sceneUiObj->transform().GetSiblingIndex(), 0);
    ui.world.Step();
    EXPECT_EQ(sceneUiObj->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(sceneUiObj->transform().parent(), &parent->transform());
}

TEST(SceneUITest, TheTextsNameTheLevelAndTheVictoryNamesTheOneJustWon) {
    struct Case {
        int playerLevel;
        const char* game;
        const char* victory;
    };
    const Case cases[] = {{2, "LEVEL 2", "LEVEL 1 COMPLETED"}, {11, "LEVEL 11", "LEVEL 10 COMPLETED"}};
    for (const Case& c : cases) {
        SceneUiFixture f;
        // The level changes after the fixture has started, and no step follows Enable, so the
        // texts must be up to date by the time Enable returns. The victory text shows the saved
        // level minus one: 11 gives "LEVEL 10 COMPLETED".
        Statistics::SetPlayerLevel(c.playerLevel);
        f.game->Enable(true, -1, -1);
        f.victory->Enable(true, -1, -1);
        EXPECT_EQ(f.game->currentLevelText()->text(), c.game);
        auto* completed = f.victory->completedLevelNumberText();
        EXPECT_EQ(completed->text(), c.victory);
    }
}

TEST(SceneUITest, TheLevelTextFadesAfterPlayStartsAndAShowOrHideBringsItBackWithAnEmptyBar) {
    WindowTemplates::Settings settings;
    settings.hideLevelTextInterval = 1.0f;
    SceneUiFixture f(settings);
    f.game->Enable(true, -1, -1);
    f.ui.world.StepSeconds(0.5f);
    // The fill is the value's share of its range: 9 of 0 to 12 is 0.75. For -20 of 0 to 30 the
    // share would be negative, and it is held at 0.
    f.game->UpdateProgressBar(LevelProgress(9, 0, 12));
    f.game->UpdateBaseHitPoints(LevelProgress(-20, 0, 30));
    EXPECT_FLOAT_EQ(f.game->progressImage()->fillAmount(), 0.75f);
    EXPECT_EQ(f.game->hitPointsImage()->fillAmount(), 0.0f) << "a negative value shows an empty bar";

    // The first check comes at 0.95 s, just before the 1 s interval is over. The second comes at
    // 1.3 s, so the fade has to finish within 0.3 s.
    f.game->HideLevelTextAfterDelay();
    f.ui.world.StepSeconds(0.95f);
    EXPECT_EQ(f.game->currentLevelText()->color(), Color::White()) << "the text stays for the interval";
    f.ui.world.StepSeconds(0.35f);
    EXPECT_EQ(f.game->currentLevelText()->color(), Color::Clear());

    f.game->HideLevelTextAfterDelay();
    f.ui.world.StepSeconds(1.1f);  // part way through the fade
    ASSERT_LT(f.game->currentLevelText()->color().a, 1.0f);
    // The hide interrupts the fade: text colour and progress bar are put back within the call, not
    // when the window's own fade ends.
    f.game->Enable(false, -1, -1);
    EXPECT_EQ(f.game->currentLevelText()->color(), Color::White());
    EXPECT_EQ(f.game->progressImage()->fillAmount(), 0.0f);
    f.ui.world.StepSeconds(1.0f);
    EXPECT_EQ(f.game->currentLevelText()->color(), Color::White()) << "the stopped fade does not resume";
}

TEST(SceneUITest, AWindowsButtonsTakeInputOnlyOnceItHasFadedIn) {
    SceneUiFixture f;
    EXPECT_EQ(f.ui.Pressable("ContinueButton"), nullptr);
    f.victory->Enable(true, -1, -1);
    // The timings are read from the window, so the test still holds when the template's values
    // change. The two checks fall 0.05 s before and 0.05 s after the end of the fade.
    const float delay = f.victory->showDelay(), fade = f.victory->fadeInDuration();
    f.ui.world.StepSeconds(delay + fade - 0.05f);
    EXPECT_EQ(f.ui.Pressable("ContinueButton"), nullptr);
    f.ui.world.StepSeconds(0.1f);
    Button* pressable = f.ui.Pressable("ContinueButton");
    ASSERT_NE(pressable, nullptr);
    // The lookup goes by name, so this makes sure that the button found is the victory window's
    // own.
    EXPECT_EQ(pressable->gameObject().GetComponent<MyButton>(), f.victory->ContinueButton());
}

}  // namespace
}  // namespace sf::test
