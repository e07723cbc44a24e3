// Haptic feedback: one haptic per frame chosen by priority, the player's setting, and the
// vibration switch that ticks exactly once either way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/saves/Settings.h"
#include "game/services/MyVibration.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/UiSprite.h"
#include "game/ui/VibroButton.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

using T = MyHapticTypes;

// Each case puts several requests into one frame and then steps once, so the played count must
// rise by exactly one. LightImpact with Selection appears in both orders and Selection wins both
// times, which shows that rank decides and not arrival. The repeated SoftImpact must not add a
// second haptic.
TEST(VibrationTest, AFramePlaysOnlyItsHighestPriorityRequest) {
    struct Case {
        std::vector<T> requests;
        HapticPreset played;
    };
    const Case cases[] = {
        {{T::LightImpact, T::Selection}, HapticPreset::Selection},  // a pickup lands as the level is won
        {{T::Selection, T::LightImpact}, HapticPreset::Selection},
        {{T::Warning, T::Success, T::LightImpact}, HapticPreset::Warning},
        {{T::MediumImpact, T::HeavyImpact, T::RigidImpact}, HapticPreset::RigidImpact},
        {{T::SoftImpact, T::RigidImpact, T::SoftImpact}, HapticPreset::SoftImpact},
        {{T::Failure, T::Selection}, HapticPreset::Failure},
    };
    TestWorld world;
    for (const Case& c : cases) {
        // The world and its played list carry over from case to case, so every case measures from
        // its own starting count.
        const int before = Haptics::playedCount();
        for (T t : c.requests) MyVibration::Haptic(t);
        world.Step();
        ASSERT_EQ(Haptics::playedCount(), before + 1);
        EXPECT_EQ(Haptics::played().back(), c.played) << HapticPresetName(Haptics::played().back());
    }
    // Three frames without requests must leave the total at one haptic per case, so a request that
    // lost its frame is dropped and not played later.
    world.Step(3);
    EXPECT_EQ(Haptics::playedCount(), static_cast<int>(std::size(cases))) << "frames without requests play nothing";
}

// Walks the enum by value from 0 to Warning, so a kind placed after Warning would need the loop's
// bound moved. The check against i + 1 relies on a fresh world starting with nothing played.
TEST(VibrationTest, EachKindPlaysThePresetOfItsName) {
    TestWorld world;
    for (int i = 0; i <= static_cast<int>(T::Warning); ++i) {
        MyVibration::Haptic(static_cast<T>(i));
        world.Step();
        ASSERT_EQ(Haptics::playedCount(), i + 1);
        EXPECT_STREQ(HapticPresetName(Haptics::played().back()), MyHapticTypesName(static_cast<T>(i)));
    }
}

TEST(VibrationTest, WithVibrationOffNoRequestReachesTheHandlerAndNoneIsCreated) {
    TestWorld world;
    Settings::SetVibrationEnabled(false);
    MyVibration::Haptic(T::HeavyImpact);
    world.Step(2);
    EXPECT_EQ(Haptics::playedCount(), 0);
    EXPECT_EQ(world.scene().FindObjectOfType<VibrationHandler>(), nullptr);
    EXPECT_EQ(world.scene().Find("[Vibration Handler]"), nullptr) << "no handler object made";

    // The count of 1 after switching on also shows that the request made while vibration was off
    // was not kept for later.
    Settings::SetVibrationEnabled(true);
    MyVibration::Haptic(T::HeavyImpact);
    world.Step();
    EXPECT_EQ(Haptics::playedCount(), 1);
    EXPECT_NE(world.scene().Find("[Vibration Handler]"), nullptr) << "the handler's own object";
}

TEST(VibrationTest, TheHandlerSurvivesALoadOfTheMainScene) {
    TestWorld world;
    // The scene's builder is empty, so the new scene brings no handler of its own; the same
    // pointer after the load must be the old handler.
    world.scene().RegisterScene(1, "Main", [](Scene&) {});
    MyVibration::Haptic(T::LightImpact);
    world.Step();
    VibrationHandler* handler = VibrationHandler::Instance();
    world.scene().LoadSceneImmediate(1);
    EXPECT_EQ(VibrationHandler::Instance(), handler);
    MyVibration::Haptic(T::Success);
    world.Step();
    EXPECT_EQ(Haptics::playedCount(), 2);
}

/// The settings button and its panel on a canvas, with the panel already open.
struct SwitchFixture {
    SwitchFixture() {
        ui.scene.Build([&] {
            GameObject* canvas = ui.world.Create("Canvas");
            canvas->AddComponent<Canvas>();
            settings = ButtonTemplates::CreateSettings(*canvas, {1, 1}, {-40, -40});
        });
        ui.world.Step();
        settings->gameObject().GetComponent<Button>()->Press();
        // Half a second lets the panel finish opening before its parts are looked up.
        ui.world.StepSeconds(0.5f);
        vibro = ui.scene.FindObjectOfType<VibroButton>();
        icon = vibro->gameObject().transform().Find("Icon")->gameObject().GetComponent<Image>();
        // Drops anything played while the panel opened, so a test counts from zero.
        Haptics::ClearPlayed();
    }
    UiWorld ui;
    SettingsExpandButton* settings = nullptr;
    VibroButton* vibro = nullptr;
    Image* icon = nullptr;
};

TEST(VibrationTest, TheSwitchFlipsTheSettingAndTicksExactlyOnceEitherWay) {
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn ? "switching off" : "switching on");
        SwitchFixture f;
        Settings::SetVibrationEnabled(startOn);
        // The setting was written directly, past the button, so the icon is brought in line with
        // it before the press.
        f.vibro->ChangeImage();
        Button* button = f.ui.Pressable("VibroButton");
        ASSERT_NE(button, nullptr) << "the open panel takes input";
        EXPECT_TRUE(button->Press());
        // Three frames and not one, so that a second tick arriving in a later frame would be
        // counted too.
        f.ui.world.Step(3);
        EXPECT_EQ(Settings::VibrationEnabled(), !startOn);
        ASSERT_EQ(Haptics::playedCount(), 1);
        EXPECT_EQ(Haptics::played()[0], HapticPreset::LightImpact);
        EXPECT_EQ(UiSprite::ShownOn(*f.icon), UiSprite::Named(startOn ? "vibration_off" : "vibration_on"));
    }
}

}  // namespace
}  // namespace sf::test
