// A held button shows the press: a little smaller and darker while the pointer is down on it,
// back as it was when the pointer lifts or slides off; a greyed-out button shows none.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/MyButton.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// Holds a finger on a lone button and samples its scale and image colour to tell three looks
// apart: pressed (scale 0.92, colour times 0.78), greyed out (colour times 0.5) and popping.
// PressFixture builds the button, counts its clicks and stores its centre, where the tests put the
// finger down. Finger changes are followed by a world step before the look is read, while
// SetInteractable is expected to act at once.
const Color kFace = Color::Hex(0x3b82f6);

struct PressFixture {
    PressFixture() {
        ui.scene.Build([&] {
            GameObject* canvas = ui.world.Create("Canvas");
            canvas->AddComponent<Canvas>();
            ButtonTemplates::Look look;
            look.face = kFace;
            button = ButtonTemplates::Create(*canvas, "PlayButton", {0.5f, 0.5f}, {0, 0}, look);
        });
        button->OnClick.Add(&clicks, [this] { ++clicks; });
        ui.world.Step();
        centre = ui.CentreOf(button->gameObject());
    }
    // Only x is read and stands for the whole scale.
    float Scale() const { return button->transform().localScale().x; }
    Color Face() const { return button->gameObject().GetComponent<Image>()->color(); }

    UiWorld ui;
    MyButton* button = nullptr;
    Vec2 centre;
    int clicks = 0;
};

TEST(MyButtonPressTest, HeldDownItSitsSmallerAndDarkerAndComesBackOnRelease) {
    PressFixture f;
    ASSERT_FLOAT_EQ(f.Scale(), 1);
    f.ui.world.FingerDown(f.centre);
    f.ui.world.Step(2);
    EXPECT_TRUE(f.button->IsPressed());
    EXPECT_NEAR(f.Scale(), 0.92f, 1e-5f);
    // The red of 0x3b is 59 / 255, about 0.231, so the pressed face should read about 0.180.
    EXPECT_NEAR(f.Face().r, kFace.r * 0.78f, 1e-4f);
    EXPECT_NEAR(f.Face().b, kFace.b * 0.78f, 1e-4f);
    EXPECT_FLOAT_EQ(f.Face().a, kFace.a) << "darker, not see-through";
    EXPECT_EQ(f.clicks, 0) << "the click comes on release";
    f.ui.world.FingerUp();
    f.ui.world.Step();
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FLOAT_EQ(f.Scale(), 1);
    // Exact equality: the original colour has to be put back as it was, since dividing the
    // darkened one by 0.78 could leave a rounding error.
    EXPECT_EQ(f.Face(), kFace);
    EXPECT_EQ(f.clicks, 1);
}

TEST(MyButtonPressTest, SlidingOffReleasesTheLookWithoutAClick) {
    PressFixture f;
    f.ui.world.FingerDown(f.centre);
    f.ui.world.Step();
    ASSERT_TRUE(f.button->IsPressed());
    f.ui.world.FingerMove({f.centre.x + 600, f.centre.y + 600});
    f.ui.world.Step();
    // The finger is still down here, so leaving the button alone ends the press; the later release
    // must then not count as a click.
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FLOAT_EQ(f.Scale(), 1);
    EXPECT_EQ(f.Face(), kFace);
    f.ui.world.FingerUp();
    f.ui.world.Step();
    EXPECT_EQ(f.clicks, 0);
}

TEST(MyButtonPressTest, AGreyedOutButtonShowsNoPressAndGreyingOutMidPressPutsTheScaleBack) {
    PressFixture f;
    f.button->SetInteractable(false);
    f.ui.world.FingerDown(f.centre);
    f.ui.world.Step();
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FLOAT_EQ(f.Scale(), 1);
    EXPECT_NEAR(f.Face().r, kFace.r * 0.5f, 1e-4f) << "only the grey";
    // Lifting before the button is enabled again makes the next FingerDown a fresh press.
    f.ui.world.FingerUp();
    f.ui.world.Step();

    f.button->SetInteractable(true);
    f.ui.world.FingerDown(f.centre);
    f.ui.world.Step();
    ASSERT_TRUE(f.button->IsPressed());
    f.button->SetInteractable(false);
    // No step runs after SetInteractable(false), so the call itself must drop the press and
    // restore the scale instead of leaving it to the next frame.
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FLOAT_EQ(f.Scale(), 1);
    // Grey replaces the pressed shade and is not laid over it: the factor is 0.5, not 0.78 * 0.5 =
    // 0.39.
    EXPECT_NEAR(f.Face().r, kFace.r * 0.5f, 1e-4f);
    f.ui.world.FingerUp();
    f.ui.world.Step();
}

TEST(MyButtonPressTest, APopRunningWhenPressedKeepsItsScaleAndEndsAtOne) {
    PressFixture f;
    // The pop and the press both want to set the scale. The pop keeps it, so the press may change
    // only the colour, and the release must not write a scale that cuts the pop short.
    f.button->Show(true);
    f.ui.world.FingerDown(f.centre);
    f.ui.world.Step();
    EXPECT_TRUE(f.button->IsPressed()) << "darkened even while popping";
    f.ui.world.StepSeconds(0.2f);
    f.ui.world.FingerUp();
    f.ui.world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(f.Scale(), 1) << "the pop's end scale, not a press's";
    EXPECT_EQ(f.Face(), kFace);
}

}  // namespace
}  // namespace sf::test
