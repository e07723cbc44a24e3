// The game's button: clicks only while interactable, the pop in and out, the grey look, and
// the settings button that folds its panel and counts how long it is held.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/MyButton.h"
#include "game/ui/SettingsExpandButton.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// Checks the plain button and the settings button, each on a canvas built by its own fixture.
// Input arrives either as a finger tap through the world or as a direct Press or ClickButton,
// which lets a test reach a button that is shrinking or greyed out. Results are read from listener
// counters, the haptics record, scale, colour and the panel's canvas group. Pops, fades and hold
// time advance only as the world is stepped, so the step lengths in the tests bracket the moments
// at which state must change.
const Color kFace = Color::Hex(0x3b82f6);

struct ButtonFixture {
    ButtonFixture() {
        ui.scene.Build([&] {
            canvas = ui.world.Create("Canvas");
            canvas->AddComponent<Canvas>();
            ButtonTemplates::Look look;
            look.face = kFace;
            button = ButtonTemplates::Create(*canvas, "PlayButton", {0.5f, 0.5f}, {0, 0}, look);
            // A child of the button, handed over as its inactive overlay and switched off to match
            // a button that starts interactable.
            GameObject* overlay = ui.world.Create("Lock", &button->gameObject());
            button->SetInactiveButton(overlay->AddComponent<Image>());
            overlay->SetActive(false);
        });
        button->OnClick.Add(&clicks, [this] { ++clicks; });
        button->OnPointerDownAction.Add(&downs, [this] { ++downs; });
        ui.world.Step();
    }
    float Scale() const { return button->transform().localScale().x; }
    // The engine's button on the same object. Pressing it skips the pointer, so a refused click is
    // due to the button's state and not to a finger missing a shrunken shape.
    Button& platform() const { return *button->gameObject().GetComponent<Button>(); }

    UiWorld ui;
    GameObject* canvas = nullptr;
    MyButton* button = nullptr;
    int clicks = 0;
    int downs = 0;
};

TEST(MyButtonTest, AnAcceptedClickRaisesOnClickAndTicksOnce) {
    ButtonFixture f;
    f.ui.Tap(f.button->gameObject());
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.downs, 1);
    ASSERT_EQ(Haptics::playedCount(), 1);
    EXPECT_EQ(Haptics::played()[0], HapticPreset::LightImpact);
}

TEST(MyButtonTest, AButtonPoppedOutRefusesClicksWhileItShrinks) {
    ButtonFixture f;
    f.button->Show(false);
    // Refusal starts with the call, before any frame of the shrink has run; the press below lands
    // while the button is still partly visible.
    EXPECT_FALSE(f.button->IsInteractable());
    f.platform().Press();
    f.ui.world.Step();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(Haptics::playedCount(), 0);
    EXPECT_LT(f.Scale(), 1.0f) << "the shrink runs";
    f.ui.world.StepSeconds(0.1f);
    EXPECT_EQ(f.Scale(), 0.0f);
}

TEST(MyButtonTest, ShowingTwicePopsAgainFromTheCurrentScaleAndEndsAtOne) {
    ButtonFixture f;
    f.button->HideFast();
    EXPECT_EQ(f.Scale(), 0.0f);
    f.button->Show(true);
    f.ui.world.Step();
    const float afterFirstFrame = f.Scale();
    EXPECT_GT(afterFirstFrame, 0.0f);
    // Called one frame into the first pop, so the second starts from a scale between 0 and its
    // peak. The loop's 12 frames, 0.2 s at 60 frames a second, must hold the whole new pop,
    // overshoot to 1.25 included.
    f.button->Show(true);
    float peak = 0;
    for (int i = 0; i < 12; ++i) {
        f.ui.world.Step();
        peak = std::max(peak, f.Scale());
    }
    EXPECT_NEAR(peak, 1.25f, 1e-4f) << "the pop's peak scale";
    EXPECT_EQ(f.Scale(), 1.0f);
    EXPECT_TRUE(f.button->IsInteractable());
}

TEST(MyButtonTest, NotInteractableMeansNoClicksAGreyFaceAndTheOverlay) {
    struct Case {
        bool interactable;
        int clicks;
        Color face;
        bool overlay;
    };
    const Case cases[] = {
        {false, 0, {kFace.r * 0.5f, kFace.g * 0.5f, kFace.b * 0.5f, 1}, true},
        {true, 1, kFace, false},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        // Both cases are greyed out first, so the interactable case proves that the face, the
        // overlay and the clicks come back, not just that they were untouched.
        f.button->SetInteractable(false);
        f.button->SetInteractable(c.interactable);
        f.platform().Press();
        EXPECT_EQ(f.clicks, c.clicks);
        Color face = f.button->gameObject().GetComponent<Image>()->color();
        EXPECT_NEAR(face.r, c.face.r, 1e-5f);
        EXPECT_NEAR(face.g, c.face.g, 1e-5f);
        EXPECT_NEAR(face.b, c.face.b, 1e-5f);
        EXPECT_EQ(f.button->gameObject().transform().Find("Lock")->gameObject().activeSelf(), c.overlay);
    }
}

struct SettingsFixture {
    SettingsFixture() {
        ui.scene.Build([&] {
            GameObject* canvas = ui.world.Create("Canvas");
            canvas->AddComponent<Canvas>();
            settings = ButtonTemplates::CreateSettings(*canvas, {1, 1}, {-40, -40});
            // The panel hangs from the canvas and not from the button, so either can be destroyed
            // without the other.
            panel = &canvas->transform().Find("SettingsPanel")->gameObject();
        });
        settings->OnPointerDownAction.Add(&downs, [this] { ++downs; });
        ui.world.Step();
    }
    CanvasGroup& group() const { return *panel->GetComponent<CanvasGroup>(); }
    // Both flags are required, so a half-open state with only one of them set counts as taking no
    // input.
    bool TakesInput() const { return group().interactable() && group().blocksRaycasts(); }

    UiWorld ui;
    SettingsExpandButton* settings = nullptr;
    GameObject* panel = nullptr;
    int downs = 0;
};

TEST(SettingsPanelTest, ThePanelFoldsOverAFadeAndTakesInputOnlyOnceOpen) {
    enum class Close { SettingsButton, CloseButton };
    for (Close how : {Close::SettingsButton, Close::CloseButton}) {
        SCOPED_TRACE(how == Close::SettingsButton ? "closed by the settings button" : "closed by its close button");
        // A fresh fixture for each way of closing, so both start from a folded panel and a zero
        // down count.
        SettingsFixture f;
        EXPECT_FALSE(f.TakesInput());

        f.ui.Tap(f.settings->gameObject());
        EXPECT_TRUE(f.settings->IsActivated());
        f.ui.world.StepSeconds(0.2f);
        EXPECT_GT(f.group().alpha(), 0.5f);
        EXPECT_FALSE(f.TakesInput()) << "no input before the fade ends";
        // At 0.2 s the fade is past half but unfinished, and by 0.35 s it must be done, so its
        // length lies between the two. The closing half below uses the same pair of times.
        f.ui.world.StepSeconds(0.15f);
        EXPECT_EQ(f.group().alpha(), 1.0f);
        EXPECT_TRUE(f.TakesInput());

        if (how == Close::SettingsButton)
            f.ui.Tap(f.settings->gameObject());
        else
            f.ui.Tap(f.panel->transform().Find("HideSettingsButton")->gameObject());
        EXPECT_FALSE(f.settings->IsActivated());
        f.ui.world.StepSeconds(0.2f);
        EXPECT_TRUE(f.TakesInput()) << "input stays until the fade ends";
        f.ui.world.StepSeconds(0.15f);
        EXPECT_EQ(f.group().alpha(), 0.0f);
        EXPECT_FALSE(f.TakesInput());
        EXPECT_EQ(f.downs, 0) << "a press on the settings button is no pointer-down action";
    }
}

TEST(SettingsPanelTest, HoldTimeAddsUpOverPressesToTheDebuggerLine) {
    SettingsFixture f;
    LogCapture log;
    f.ui.Hold(f.settings->gameObject(), 3.0f);
    // The idle second must not count: the hold time is still about 3.0 after it.
    f.ui.world.StepSeconds(1.0f);
    EXPECT_NEAR(f.settings->holdTime(), 3.0f, 0.05f) << "a release keeps the time held so far";
    // The total is now about 3.0 + 1.8 = 4.8 s and nothing is logged; the next 0.3 s takes it to
    // about 5.1 and the line appears, so the threshold lies between them.
    f.ui.Hold(f.settings->gameObject(), 1.8f);
    EXPECT_FALSE(log.Contains("ShowMediationDebugger", LogLevel::Info));
    f.ui.Hold(f.settings->gameObject(), 0.3f);
    EXPECT_TRUE(log.Contains("ShowMediationDebugger", LogLevel::Info));
    // The reset comes partway through the last hold, so only the part held after it may remain.
    EXPECT_LT(f.settings->holdTime(), 0.3f) << "reset when the line is written";
}

TEST(SettingsPanelTest, EitherTheSettingsButtonOrThePanelMayGoFirst) {
    {
        SCOPED_TRACE("the settings button goes first");
        SettingsFixture f;
        auto* close = f.panel->transform().Find("HideSettingsButton")->gameObject().GetComponent<MyButton>();
        // The close button has the settings button among its listeners, so the count is taken
        // relative to this number and other listeners do not matter.
        const int listeners = close->OnClick.Count();
        f.ui.scene.Destroy(&f.settings->gameObject());
        f.ui.world.Step();
        EXPECT_EQ(close->OnClick.Count(), listeners - 1);
        close->ClickButton();  // reaches nobody that is gone
        EXPECT_TRUE(close->IsInteractable());
    }
    {
        SCOPED_TRACE("the panel with its close button goes first, as when the window is torn down");
        SettingsFixture f;
        // The Ref can tell when its object is destroyed, which the fixture's raw pointer cannot;
        // it shows that the settings button outlives the panel and goes only when destroyed
        // itself.
        const Ref<SettingsExpandButton> settings(f.settings);
        f.ui.scene.Destroy(f.panel);
        f.ui.world.Step();
        ASSERT_TRUE(settings.IsValid());
        f.ui.scene.Destroy(&f.settings->gameObject());  // ends its subscription on a button already gone
        f.ui.world.Step();
        EXPECT_FALSE(settings.IsValid());
    }
}

}  // namespace
}  // namespace sf::test
