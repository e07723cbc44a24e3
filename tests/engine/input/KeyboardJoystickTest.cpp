/*
 * Checks that held direction keys act as one synthetic finger, which goes down at the screen
 * centre, moves out by a radius and lifts when the keys are released. The first test drives
 * KeyboardJoystick directly, where each Step() stands for one frame and returns that frame's
 * touches. The second goes through TouchSourceSystem and reads the outcome from Input, with the
 * mouse competing for the same frames. Screen size and Input outlive a test, so the fixture resets
 * both.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/KeyboardJoystick.h"
#include "engine/input/TouchSourceSystem.h"

namespace sf {
namespace {

class KeyboardJoystickTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        Input::Clear();
    }
    static void ExpectTouch(const std::vector<Touch>& t, TouchPhase phase, Vec2 at, const char* what) {
        // The size must be an ASSERT because t[0] is read next. It leaves only this helper, so the
        // calling test goes on with its next step.
        ASSERT_EQ(t.size(), 1u) << what;
        EXPECT_EQ(t[0].phase, phase) << what;
        EXPECT_NEAR(t[0].position.x, at.x, 1e-3f) << what;
        EXPECT_NEAR(t[0].position.y, at.y, 1e-3f) << what;
        EXPECT_TRUE(t[0].synthetic) << what;
    }
};

TEST_F(KeyboardJoystickTest, HeldKeysHoldAFingerAwayFromTheScreenCentre) {
    KeyboardJoystick keys;  // radius 150 reference pixels
    const Vec2 c{540, 960};
    EXPECT_TRUE(keys.Step().empty()) << "no key, no finger";
    keys.SetKey(JoystickKey::Right, true);
    ExpectTouch(keys.Step(), TouchPhase::Began, c, "goes down at the centre");
    ExpectTouch(keys.Step(), TouchPhase::Moved, c + Vec2{150, 0}, "then steers right");
    ExpectTouch(keys.Step(), TouchPhase::Stationary, c + Vec2{150, 0}, "and rests there");
    keys.SetKey(JoystickKey::W, true);
    // Each axis gets 150 / 1.414 = 106.07, so the finger stays 150 from the centre.
    const float d = 150 / std::sqrt(2.0f);
    ExpectTouch(keys.Step(), TouchPhase::Moved, c + Vec2{d, d}, "diagonals keep the radius");
    keys.SetKey(JoystickKey::Up, true);
    keys.SetKey(JoystickKey::W, false);
    ExpectTouch(keys.Step(), TouchPhase::Stationary, c + Vec2{d, d}, "arrow and letter are the same direction");
    // D still counts as right after the Right arrow is released, so it cancels Left and only Up
    // remains.
    keys.SetKey(JoystickKey::Right, false);
    keys.SetKey(JoystickKey::Left, true);
    keys.SetKey(JoystickKey::D, true);
    ExpectTouch(keys.Step(), TouchPhase::Moved, c + Vec2{0, 150}, "left and right cancel out");
    keys.ReleaseAll();
    ExpectTouch(keys.Step(), TouchPhase::Ended, c + Vec2{0, 150}, "lifts when released");
    EXPECT_TRUE(keys.Step().empty());

    // Half the reference size halves the radius to 75 and puts the centre at (270, 480). The first
    // Step() below only reports Began there.
    Screen::SetSize(540, 960);
    keys.SetKey(JoystickKey::S, true);
    keys.Step();
    ExpectTouch(keys.Step(), TouchPhase::Moved, Vec2{270, 480 - 75}, "the radius scales with the screen");
}

TEST_F(KeyboardJoystickTest, TheMouseWinsAndTheKeyboardFingerComesBackAfterIt) {
    Scene scene;
    auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
    auto frame = [&] { scene.Frame(1.0f / 60); };
    sources.keyboard().SetKey(JoystickKey::Up, true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).synthetic);
    frame();

    sources.mouse().ButtonDown(100, 1820);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetTouch(0).synthetic) << "the mouse took over";
    // Mouse y counts down from the top and touch y counts up: 1920 - 1820 = 100.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 100}));
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetTouch(0).synthetic);

    sources.mouse().ButtonUp(100, 1820);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetTouch(0).synthetic);
    // The mouse's Ended fills a whole frame, so the keyboard can only begin in the next one, at
    // the centre again.
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "the held keys put the finger down again";
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{540, 960}));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, 100})) << "the pointer stays where the mouse is";
}

}  // namespace
}  // namespace sf
