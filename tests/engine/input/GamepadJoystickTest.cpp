// A controller's stick as the joystick's finger: nothing inside the dead zone, down at the
// centre first, then out by tilt x radius (full tilt at the radius); the mouse and the touch
// screen win over it and it wins over the keyboard; presses are raised at the frame's input,
// never while a script plays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/GamepadJoystick.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/input/TouchSourceSystem.h"

namespace sf {
namespace {

TEST(GamepadJoystickTest, TheDeadZoneThenTiltTimesRadiusFromTheCentre) {
    Screen::SetSize(1080, 1920);
    GamepadJoystick pad;
    pad.radius = 100;
    pad.deadZone = 0.2f;
    struct Case {
        Vec2 stick;
        float expectedLength;
    };
    for (Case c :
         {Case{{0.1f, 0.1f}, 0}, Case{{0.2f, 0}, 0}, Case{{0.6f, 0}, 0.5f}, Case{{0, -1}, 1}, Case{{1, 1}, 1}}) {
        SCOPED_TRACE(c.stick.x);
        pad.SetStick(c.stick);
        EXPECT_NEAR(pad.tilt().Length(), c.expectedLength, 1e-4f);
    }
    pad.SetStick({0, 0});
    EXPECT_TRUE(pad.Step().empty());
    pad.SetStick({0, 0.6f});
    const std::vector<Touch> first = pad.Step();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_TRUE(first[0].synthetic) << "it never presses the interface";
    EXPECT_NEAR(first[0].position.y, 960, 1e-3f) << "down at the centre";
    const std::vector<Touch> held = pad.Step();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NEAR(held[0].position.y, 960 + 50, 1e-3f) << "half of the 100-pixel radius";
    pad.SetStick({0, 0.1f});
    const std::vector<Touch> lifted = pad.Step();
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_EQ(lifted[0].phase, TouchPhase::Ended);
}

TEST(GamepadJoystickTest, TheMouseWinsOverTheStickAndTheStickOverTheKeysAndPressesWaitForTheFrame) {
    Screen::SetSize(1080, 1920);
    Scene scene;
    auto& sources = scene.GetOrAddSystem<TouchSourceSystem>();
    sources.mouse().SetWindowSize(1080, 1920);
    std::vector<GamepadButton> raised;
    int key = 0;
    Input::OnGamepadButton.Add(&key, [&](GamepadButton b) { raised.push_back(b); });

    sources.keyboard().SetKey(JoystickKey::Left, true);
    sources.gamepad().SetStick({1, 0});
    sources.gamepad().Press(GamepadButton::A);
    EXPECT_TRUE(raised.empty()) << "not before the frame's input";
    scene.Frame(1.0f / 60);
    EXPECT_EQ(raised, std::vector<GamepadButton>{GamepadButton::A});
    scene.Frame(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_GT(Input::GetTouch(0).position.x, 540) << "the stick's finger, to the right, not the keys'";

    sources.mouse().ButtonDown(100, 100);
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetTouch(0).synthetic) << "the mouse's";

    sources.SetScript(std::make_unique<ScriptedTouchSource>());
    sources.gamepad().Press(GamepadButton::A);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(raised.size(), 1u) << "a script plays alone";
    Input::OnGamepadButton.Remove(&key);
    Input::Clear();
}

}  // namespace
}  // namespace sf
