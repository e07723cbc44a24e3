// The vibration switch reads on or off at a glance, not by colour alone: the icon's shape
// (struck through when off), the face and the ON / OFF label all follow the setting.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/saves/Settings.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/GameIcons.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/VibroButton.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// The panel is opened once and the switch pressed twice, with a snapshot of its looks taken in
// each state. Off must differ from on in icon, label and brightness, and the second press must
// bring the first look back.
TEST(VibroButtonTest, OnAndOffDifferInShapeFaceAndLabel) {
    UiWorld ui;
    // The setting is saved, so the test sets its own starting state instead of relying on what is
    // stored.
    Settings::SetVibrationEnabled(true);
    SettingsExpandButton* settings = nullptr;
    ui.scene.Build([&] {
        GameObject* canvas = ui.world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        settings = ButtonTemplates::CreateSettings(*canvas, {1, 1}, {-40, -40});
    });
    ui.world.Step();
    settings->gameObject().GetComponent<Button>()->Press();
    ui.world.StepSeconds(0.5f);
    auto* vibro = ui.scene.FindObjectOfType<VibroButton>();
    ASSERT_NE(vibro, nullptr);
    Transform& t = vibro->gameObject().transform();
    const Image* icon = t.Find("Icon")->gameObject().GetComponent<Image>();
    const Image* face = vibro->gameObject().GetComponent<Image>();
    const Text* label = t.Find("State")->gameObject().GetComponent<Text>();

    // Holds copies of the values. The icon, face and label objects change in place, so comparing
    // through the pointers after a press would compare the new state with itself.
    struct Seen {
        GameIcon icon;
        Color face;
        std::string label;
    };
    auto seen = [&] { return Seen{GameIcons::Of(*icon), face->color(), label->text()}; };
    const Seen on = seen();
    EXPECT_EQ(on.icon, GameIcon::Vibration);
    EXPECT_EQ(on.label, "ON");

    ASSERT_TRUE(ui.Pressable("VibroButton")->Press());
    ui.world.Step();
    ASSERT_FALSE(Settings::VibrationEnabled());
    const Seen off = seen();
    EXPECT_EQ(off.icon, GameIcon::VibrationOff) << "a different shape, struck through";
    EXPECT_EQ(off.label, "OFF");
    // Brightness is the plain sum of the three colour channels, with alpha left out.
    EXPECT_LT(off.face.r + off.face.g + off.face.b, on.face.r + on.face.g + on.face.b) << "a darker face";

    ASSERT_TRUE(ui.Pressable("VibroButton")->Press());
    ui.world.Step();
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(seen().icon, GameIcon::Vibration);
    EXPECT_EQ(seen().label, "ON");
    // The face has to return to exactly the first colour, so pressing back and forth cannot make
    // it drift.
    EXPECT_EQ(seen().face, on.face);
}

}  // namespace
}  // namespace sf::test
