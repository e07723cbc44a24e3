/*
 * Checks how TouchScreenSource turns finger events with arbitrary ids and normalised positions
 * into touches in screen pixels, with small finger numbers that are reused. Events collect between
 * frames and each Step() reports one phase per finger. The last test puts the source beside the
 * mouse in a TouchSourceSystem and reads from Input which of them is heard.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/TouchScreenSource.h"
#include "engine/input/TouchSourceSystem.h"

namespace sf {
namespace {

TEST(TouchScreenSourceTest, FingersKeepTheirOrderNumbersAndPhases) {
    Screen::SetSize(1000, 2000);
    TouchScreenSource glass;
    // On the 1000 x 2000 screen x is 0.25 * 1000 = 250, and y is turned over: (1 - 0.75) * 2000 =
    // 500.
    glass.FingerDown(71, 0.25f, 0.75f);  // SDL ids are arbitrary; positions normalised, y down
    auto t = glass.Step();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].position, (Vec2{250, 500}));

    glass.FingerDown(9, 0.5f, 0.5f);
    glass.FingerMotion(71, 0.3f, 0.75f);
    t = glass.Step();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved) << "the first finger stays first";
    EXPECT_EQ(t[0].deltaPosition, (Vec2{50, 0}));
    EXPECT_EQ(t[1].phase, TouchPhase::Began);
    EXPECT_EQ(t[1].fingerId, 1);

    glass.FingerUp(71, 0.3f, 0.75f);
    t = glass.Step();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
    t = glass.Step();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 1) << "the second finger is now the first touch";

    // A new finger takes the lowest free number; a tap between two frames is not lost.
    glass.FingerDown(5, 0.1f, 0.1f);
    // Number 0 is free since finger 71 left, yet the new touch comes second: the list is ordered
    // by arrival, not by number.
    glass.FingerUp(5, 0.1f, 0.1f);
    t = glass.Step();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].fingerId, 0);
    EXPECT_EQ(t[1].phase, TouchPhase::Began);
    t = glass.Step();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].phase, TouchPhase::Ended);
    Screen::SetSize(1080, 1920);
}

TEST(TouchScreenSourceTest, FingersOnTheGlassWinOverTheMouse) {
    Scene scene;
    auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
    sources.mouse().ButtonDown(10, 10);
    // Both go down before the same frame. The mouse would give (10, 1910), so the centre position
    // proves whose touch it is.
    sources.touchScreen().FingerDown(1, 0.5f, 0.5f);
    scene.Frame(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{540, 960}));
    // Lifting still takes a frame, in which Input reports Ended.
    sources.ReleaseAll();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Clear();
}

}  // namespace
}  // namespace sf
