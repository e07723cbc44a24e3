/*
 * Plays finger gestures on real buttons and counts the pointer events that come out. ButtonFixture
 * sets up a scene with a test finger, an event system and one button whose four callbacks raise
 * the fields of a Counts. A test sets the finger, lets scene frames pass so that the input is
 * processed, then compares the counts. Press is the exception: it triggers a button from code,
 * with no finger and no frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace sf {
namespace {

using uitest::TestFinger;
using uitest::UiScene;

struct Counts {
    int down = 0, up = 0, exit = 0, click = 0;
    bool operator==(const Counts&) const = default;
};

// Lets a failed comparison print the counts by name.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{down " << c.down << ", up " << c.up << ", exit " << c.exit << ", click " << c.click << "}";
}

// A plain struct instead of a test fixture class, so one test can build several fresh scenes. The
// callbacks hold references to counts, so a copy would go on counting into the original.
struct ButtonFixture {
    ButtonFixture() {
        finger = &ui.scene.AddSystem<TestFinger>(ui.scene);
        ui.scene.GetOrAddSystem<EventSystem>();
        button = MakeButton("PlayButton", {100, 100}, counts);
    }
    // The callbacks capture c by reference and its address is passed along with them, so c has to
    // live for as long as the button can raise events.
    Button* MakeButton(const std::string& name, Vec2 min, Counts& c) {
        Image* img = ui.Box(name, min, {400, 200});
        auto* b = img->gameObject().AddComponent<Button>();
        b->OnPointerDown.Add(&c, [&c] { ++c.down; });
        b->OnPointerUp.Add(&c, [&c] { ++c.up; });
        b->OnPointerExit.Add(&c, [&c] { ++c.exit; });
        b->OnClick.Add(&c, [&c] { ++c.click; });
        return b;
    }
    /// One frame per point; the finger lifts after the last one.
    void Gesture(std::initializer_list<Vec2> points) {
        for (Vec2 p : points) {
            finger->down = true;
            finger->position = p;
            ui.scene.Frame(1.0f / 60);
        }
        // The first frame delivers the release. The second would bring to light an event that
        // comes late or twice.
        finger->down = false;
        ui.scene.Frame(1.0f / 60);
        ui.scene.Frame(1.0f / 60);
    }
    UiScene ui;
    TestFinger* finger = nullptr;
    Counts counts;
    Button* button = nullptr;
};

// The fixture's button spans x 100 to 500 and y 100 to 300, so the first two points lie on it and
// kOff is to its right.
const Vec2 kOn{300, 200}, kOn2{450, 150}, kOff{700, 200};

TEST(ButtonTest, AClickIsADownAndAnUpOnTheSameButton) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        Counts expected;
    };
    // Expected counts are in the order down, up, exit, click. The button that took the press gets
    // the up wherever the finger lifts, but a click needs the lift to be on it. Sliding off
    // reports an exit without cancelling the press, so coming back still clicks. A press begun
    // elsewhere gives the button nothing.
    const Case cases[] = {
        {"tap", {kOn}, {1, 1, 0, 1}},
        {"drag within the button", {kOn, kOn2, kOn2}, {1, 1, 0, 1}},
        {"slides off and lifts outside", {kOn, kOff, kOff}, {1, 1, 1, 0}},
        {"slides off and back", {kOn, kOff, kOn2}, {1, 1, 1, 1}},
        {"begins outside and slides on", {kOff, kOn, kOn}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        for (size_t i = 0; i < c.path.size(); ++i) {
            f.finger->down = true;
            f.finger->position = c.path[i];
            f.ui.scene.Frame(1.0f / 60);
        }
        f.finger->down = false;
        f.ui.scene.Frame(1.0f / 60);
        EXPECT_EQ(f.counts, c.expected) << c.name;
    }
}

TEST(ButtonTest, NonInteractableButtonsReportThePointerButDoNotClick) {
    ButtonFixture own;
    own.button->SetInteractable(false);
    own.Gesture({kOn});
    EXPECT_EQ(own.counts, (Counts{1, 1, 0, 0}));

    ButtonFixture grouped;
    // The group sits on the button's own object and has the same effect as switching off the
    // button itself.
    grouped.button->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    grouped.Gesture({kOn});
    EXPECT_EQ(grouped.counts, (Counts{1, 1, 0, 0}));

    ButtonFixture hidden;  // popped out: scale 0
    // At scale 0 the button covers no area, so even the down does not arrive.
    hidden.button->transform().SetLocalScale({0, 0, 0});
    hidden.Gesture({kOn});
    EXPECT_EQ(hidden.counts, (Counts{}));
}

TEST(ButtonTest, WhatLiesAboveDecidesWhetherThePressReachesTheButton) {
    for (bool overlayBlocks : {true, false}) {
        ButtonFixture f;
        // A full-screen window drawn after the button, with a panel over it.
        GameObject* window = f.ui.Layer("Window");
        // The flag is set on the window and not on the panel that covers the button, so it has to
        // hold for the children too.
        window->AddComponent<CanvasGroup>()->SetBlocksRaycasts(overlayBlocks);
        f.ui.Box("Panel", {0, 0}, {1080, 1920}, window);
        f.Gesture({kOn});
        EXPECT_EQ(f.counts.click, overlayBlocks ? 0 : 1) << "overlay blocks " << overlayBlocks;
        EXPECT_EQ(f.counts.down, overlayBlocks ? 0 : 1);
    }
}

TEST(ButtonTest, DownOnOneButtonAndUpOnAnotherClicksNeither) {
    ButtonFixture f;
    Counts other;
    f.MakeButton("OtherButton", {100, 400}, other);
    // The second point lies on the other button, which spans y 400 to 600. The first button still
    // gets the up and an exit.
    f.Gesture({kOn, {300, 500}});
    EXPECT_EQ(f.counts, (Counts{1, 1, 1, 0}));
    EXPECT_EQ(other, (Counts{}));
}

TEST(ButtonTest, ButtonDeactivatedWhileHeldDoesNotClick) {
    ButtonFixture f;
    f.finger->down = true;
    f.finger->position = kOn;
    f.ui.scene.Frame(1.0f / 60);
    f.button->gameObject().SetActive(false);
    f.finger->down = false;
    f.ui.scene.Frame(1.0f / 60);
    EXPECT_EQ(f.counts.click, 0);
    f.button->gameObject().SetActive(true);
    // A full new gesture gives exactly one click, so nothing of the interrupted press is left
    // over.
    f.Gesture({kOn});
    EXPECT_EQ(f.counts.click, 1) << "and works again once shown";
}

TEST(ButtonTest, PressByNameFindsOnlyActiveInteractableButtons) {
    ButtonFixture f;
    Counts hiddenCounts, lockedCounts;
    Button* hidden = f.MakeButton("Continue", {100, 400}, hiddenCounts);
    Button* locked = f.MakeButton("Continue", {100, 700}, lockedCounts);
    hidden->gameObject().SetActive(false);
    locked->SetInteractable(false);
    // Both buttons of that name are ruled out, one for being inactive and the other for not being
    // interactable.
    EXPECT_EQ(Button::FindActiveByName(f.ui.scene, "Continue"), nullptr);
    locked->SetInteractable(true);
    ASSERT_EQ(Button::FindActiveByName(f.ui.scene, "Continue"), locked);

    Button* play = Button::FindActiveByName(f.ui.scene, "PlayButton");
    ASSERT_EQ(play, f.button);
    EXPECT_TRUE(play->Press());
    // Press reports the same down, up and click as a tap and returns whether it did so.
    EXPECT_EQ(f.counts, (Counts{1, 1, 0, 1}));
    f.button->SetInteractable(false);
    EXPECT_FALSE(f.button->Press());
    EXPECT_EQ(f.counts.click, 1);
}

}  // namespace
}  // namespace sf
