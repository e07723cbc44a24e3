// The joystick: offsets clamped to 70 reference units times the canvas scale, the knob on the
// offset, a resting finger still reported, and touches that begin on the interface ignored.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/JoystickTemplate.h"
#include "game/input/TouchInput.h"
#include "game/input/TouchInputView.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Each test gets a fresh world with a canvas at scale 2 and one joystick instantiated under it.
// SetUp subscribes the fixture to the three touch events, so a test moves a simulated finger,
// steps the world and compares what was recorded with where the joystick's parts are drawn.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the canvas exists; the pixel numbers in these tests rest on it, such as the
        // radius of 70 * 2 = 140.
        Screen::SetSize(2160, 3840);  // twice the reference: canvas scale 2
        world.scene().Build([&] {
            canvasObj = world.Create("Canvas");
            canvas = canvasObj->AddComponent<Canvas>();
        });
        joystick = world.scene().Instantiate(JoystickTemplate::Make(&canvas->rectTransform()), canvasObj);
        input = TouchInput::Instance();
        // The fixture's own listeners sit beside the view's, so listener counts are never just the
        // view's.
        input->OnTouchBegan.Add(this, [this](Vec2 p) { began.push_back(p); });
        input->OnTouchStay.Add(this, [this](Vec2 o) { stays.push_back(o); });
        input->OnTouchEnded.Add(this, [this] { ++ended; });
    }
    Vec2 Knob() const { return Pos("TouchPad"); }
    Vec2 Ring() const { return Pos("TouchCircle"); }
    // Reads the knob's own active flag only; the ring's is not looked at.
    bool Shown() const { return joystick->transform().Find("TouchPad")->gameObject().activeSelf(); }
    // World position without z, compared directly with finger pixels. The child is dereferenced at
    // once, so the template must keep these child names.
    Vec2 Pos(const char* name) const {
        Vec3 p = joystick->transform().Find(name)->position();
        return {p.x, p.y};
    }

    // Declared first, so it is destroyed after the recorded vectors; the raw pointers below are
    // never deleted here.
    TestWorld world;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    GameObject* joystick = nullptr;
    TouchInput* input = nullptr;
    std::vector<Vec2> began, stays;
    int ended = 0;
};

TEST_F(TouchInputTest, OffsetsAreClampedToTheRadiusInPixelsAndTheKnobFollowsThem) {
    ASSERT_EQ(input, joystick->GetComponent<TouchInput>());
    EXPECT_FLOAT_EQ(input->MaxTouchShift(), 140);
    const Vec2 start{1000, 1500};
    world.FingerDown(start);
    world.Step();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], start);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Ring(), start);

    struct Case {
        Vec2 finger;    ///< from the first contact
        Vec2 expected;  ///< reported offset
    };
    // Clamping shortens the offset's length and keeps its direction: {120, 160} is 200 long, so it
    // is scaled by 140 / 200 = 0.7 to {84, 112}. {60, 80} is 100 long and passes unchanged, as
    // does {139, 0} just inside the edge.
    const Case cases[] = {
        {{300, 0}, {140, 0}}, {{50, 0}, {50, 0}},      {{0, -200}, {0, -140}},
        {{60, 80}, {60, 80}}, {{120, 160}, {84, 112}}, {{139, 0}, {139, 0}},
    };
    for (const Case& c : cases) {
        // Measured from the first contact, not from the previous case, so the cases don't add up.
        world.FingerMove(start + c.finger);
        world.Step();
        ASSERT_FALSE(stays.empty());
        EXPECT_NEAR(stays.back().x, c.expected.x, 1e-3) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(stays.back().y, c.expected.y, 1e-3) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(Knob().x - Ring().x, c.expected.x, 1e-3);
        EXPECT_NEAR(Knob().y - Ring().y, c.expected.y, 1e-3);
        EXPECT_EQ(Ring(), start) << "the ring stays at the first contact";
    }

    // A finger resting after the drag keeps reporting the same offset every frame.
    const size_t before = stays.size();
    world.Step(3);
    // One report per frame, with no finger movement in between.
    ASSERT_EQ(stays.size(), before + 3);
    for (size_t i = before; i < stays.size(); ++i) EXPECT_EQ(stays[i], stays[before - 1]);

    world.FingerUp();
    world.Step();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(TouchInputTest, ATouchThatBeginsOnTheInterfaceIsNotRead) {
    world.scene().Build([&] {
        GameObject* button = world.Create("Button", canvasObj);
        RectTransform& rect = RectTransform::Of(*button);
        rect.SetSizeDelta({200, 200});
        button->AddComponent<Image>();
    });
    world.FingerDown({1080, 1920});  // the centre of the screen, on the "button"
    world.Step();
    // Still within the button, 20 and 10 pixels from its centre.
    world.FingerMove({1100, 1930});
    world.Step(3);
    world.FingerUp();
    world.Step();
    EXPECT_TRUE(began.empty());
    EXPECT_TRUE(stays.empty());
    // A gesture that never began must not report an end either.
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(Shown());

    // The next touch beside it works as usual.
    world.FingerDown({300, 300});
    world.Step(2);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_TRUE(Shown());
}

TEST_F(TouchInputTest, SwitchingInputOffEndsTheGestureForEveryListener) {
    world.FingerDown({500, 500});
    world.Step();
    input->TurnOffInput();
    // Checked without a step in between: the end is raised inside the call itself.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Shown());
    world.FingerMove({700, 500});
    world.Step(2);
    // Covers the contact frame too, which reports a beginning but no offset.
    EXPECT_TRUE(stays.empty());
    input->TurnOnInput();
    world.Step();
    EXPECT_FALSE(stays.empty()) << "the still-held finger is read again once switched on";
}

TEST_F(TouchInputTest, ASwitchedOffViewNoLongerDrawsTheJoystick) {
    world.Step();  // the view's Start
    auto* view = joystick->GetComponent<TouchInputView>();
    // Taken after that step so the view's subscriptions are included; comparing with one less
    // leaves the fixture's own listener out of the reckoning.
    const int listeners[] = {input->OnTouchBegan.Count(), input->OnTouchStay.Count(), input->OnTouchEnded.Count()};
    view->SetEnabled(false);
    EXPECT_EQ(input->OnTouchBegan.Count(), listeners[0] - 1);
    EXPECT_EQ(input->OnTouchStay.Count(), listeners[1] - 1);
    EXPECT_EQ(input->OnTouchEnded.Count(), listeners[2] - 1);
    world.FingerDown({1000, 1500});
    world.Step(2);
    EXPECT_EQ(began.size(), 1u) << "the input still reads the finger";
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace sf
