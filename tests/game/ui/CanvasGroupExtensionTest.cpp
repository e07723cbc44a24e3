// The canvas group's hide: it refuses negative times before touching anything, switches input
// off when the fade begins (after its delay), fades to 0 and calls back at the end, and
// replaces whatever tween the group was running.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/CanvasGroupExtension.h"
#include "support/TestWorld.h"

namespace sf::test {
namespace {

// Builds a canvas group in a stepped world and follows CanvasGroupExtension::Hide through the
// group's alpha, its two input flags and a callback counter. The constructor steps the world once
// before a test makes its first call. Each later Step is a frame of 1/60 s, so the tests count
// frames to land just before and exactly on the moment a delay or fade ends. TakesInput and
// RefusesInput are not opposites: both are false when the two flags disagree, so a hide that
// switches only one flag off fails either check.
struct GroupFixture {
    GroupFixture() {
        world.scene().Build([&] {
            GameObject* obj = world.Create("Panel");
            obj->AddComponent<Canvas>();
            group = obj->AddComponent<CanvasGroup>();
        });
        world.Step();
    }
    bool TakesInput() const { return group->interactable() && group->blocksRaycasts(); }
    bool RefusesInput() const { return !group->interactable() && !group->blocksRaycasts(); }

    TestWorld world;
    CanvasGroup* group = nullptr;
    int callbacks = 0;
};

TEST(CanvasGroupExtensionTest, ANegativeDurationOrDelayIsRefusedByNameAndChangesNothing) {
    struct Case {
        float duration, delay;
        const char* named;
    };
    // The last case has both values negative and expects "duration", which pins the order of the
    // checks: duration first, then delay.
    const Case cases[] = {{-1, 0, "duration"}, {0.3f, -0.5f, "delay"}, {-0.01f, -2, "duration"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named) + " " + std::to_string(c.duration) + " " + std::to_string(c.delay));
        GroupFixture f;
        // 0.4 is neither the shown nor the hidden value, so a refused call that wrote either alpha
        // would be noticed.
        f.group->SetAlpha(0.4f);
        // A fade already running on the group must survive the refused call.
        int fadeDone = 0;
        CanvasGroup* group = f.group;
        Tween running = f.world.scene().tweens().Float(group->gameObject(), 0.4f, 1.0f, 0.5f,
                                                       [group](float a) { group->SetAlpha(a); });
        running.OnComplete([&fadeDone] { ++fadeDone; });

        try {
            CanvasGroupExtension::Hide(*f.group, c.duration, c.delay, [&f] { ++f.callbacks; });
            ADD_FAILURE() << "no argument error";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Value cannot be negative"), std::string::npos) << what;
            // The quotes are part of the search, so the message must name the argument itself; the
            // bare word elsewhere in the text would not match.
            EXPECT_NE(what.find(std::string("'") + c.named + "'"), std::string::npos) << what;
        }
        EXPECT_FLOAT_EQ(f.group->alpha(), 0.4f);
        EXPECT_TRUE(f.TakesInput());
        EXPECT_TRUE(running.IsActive());

        // 0.6 s outlasts the 0.5 s fade, and would also reveal a hide that had been queued despite
        // the exception.
        f.world.StepSeconds(0.6f);
        EXPECT_EQ(fadeDone, 1) << "the running fade went on to its end";
        EXPECT_FLOAT_EQ(f.group->alpha(), 1.0f);
        EXPECT_EQ(f.callbacks, 0);
    }
}

TEST(CanvasGroupExtensionTest, InputGoesOffWhenTheFadeBeginsAfterItsDelayAndTheCallbackComesAtTheEnd) {
    GroupFixture f;
    CanvasGroupExtension::Hide(*f.group, 0.5f, 0.25f, [&f] { ++f.callbacks; });
    EXPECT_TRUE(f.TakesInput()) << "nothing changes during the delay";
    // 14 frames are 14/60 = 0.233 s, the last frame short of the 0.25 s delay; the next one
    // reaches it.
    f.world.Step(14);
    EXPECT_TRUE(f.TakesInput()) << "0.233 s";
    EXPECT_FLOAT_EQ(f.group->alpha(), 1.0f);
    f.world.Step();
    EXPECT_TRUE(f.RefusesInput()) << "0.25 s: the fade begins";

    // Frame 30 is 0.25 s into the 0.5 s fade. Only the open range is checked, so the test doesn't
    // depend on the easing curve.
    f.world.Step(15);
    EXPECT_GT(f.group->alpha(), 0.0f) << "0.5 s, half way";
    EXPECT_LT(f.group->alpha(), 1.0f);
    f.world.Step(14);
    EXPECT_EQ(f.callbacks, 0) << "0.733 s";
    EXPECT_GT(f.group->alpha(), 0.0f);
    f.world.Step();
    // Compared exactly, not within a tolerance: the fade has to finish on 0 itself at frame 45,
    // which is 0.25 + 0.5 s.
    EXPECT_EQ(f.group->alpha(), 0.0f) << "0.75 s";
    EXPECT_EQ(f.callbacks, 1);
    f.world.StepSeconds(1);
    EXPECT_EQ(f.callbacks, 1) << "once";
    EXPECT_TRUE(f.RefusesInput());
}

TEST(CanvasGroupExtensionTest, WithoutDelayInputGoesOffInTheCallAndTheFadeStartsFromTheCurrentAlpha) {
    GroupFixture f;
    f.group->SetAlpha(0.5f);
    CanvasGroupExtension::Hide(*f.group, 0.3f, 0, [&f] { ++f.callbacks; });
    EXPECT_TRUE(f.RefusesInput());
    EXPECT_FLOAT_EQ(f.group->alpha(), 0.5f);
    f.world.Step();
    // A fade that started from 1 would still be near 0.94 after one of its 18 frames if linear, so
    // being below 0.5 shows that it began at the current alpha.
    EXPECT_LT(f.group->alpha(), 0.5f);
    EXPECT_GT(f.group->alpha(), 0.0f);
    f.world.Step(16);
    EXPECT_EQ(f.callbacks, 0) << "0.283 s";
    f.world.Step();
    EXPECT_EQ(f.group->alpha(), 0.0f) << "0.3 s";
    EXPECT_EQ(f.callbacks, 1);
}

TEST(CanvasGroupExtensionTest, NoDurationAndNoDelayHideInTheCallAndTheCallbackIsOptional) {
    GroupFixture f;
    CanvasGroupExtension::Hide(*f.group, 0, 0, [&f] { ++f.callbacks; });
    // No Step comes before these checks, so alpha, input and callback must all be settled by the
    // time Hide returns.
    EXPECT_EQ(f.group->alpha(), 0.0f);
    EXPECT_TRUE(f.RefusesInput());
    EXPECT_EQ(f.callbacks, 1);

    GroupFixture g;
    CanvasGroupExtension::Hide(*g.group, 0, 0);
    EXPECT_EQ(g.group->alpha(), 0.0f);
    // Runs the delayed path without a callback, on a group that is already hidden: 0.1 + 0.2 s
    // ends well within the 0.5 s stepped.
    CanvasGroupExtension::Hide(*g.group, 0.2f, 0.1f);
    g.world.StepSeconds(0.5f);
    EXPECT_EQ(g.group->alpha(), 0.0f);
    EXPECT_TRUE(g.RefusesInput());
}

TEST(CanvasGroupExtensionTest, AHideReplacesTheGroupsRunningTweensWithoutCompletingThem) {
    GroupFixture f;
    f.group->SetAlpha(0);
    int fadeInDone = 0;
    CanvasGroup* group = f.group;
    f.world.scene()
        .tweens()
        .Float(group->gameObject(), 0, 1, 1.0f, [group](float a) { group->SetAlpha(a); })
        .OnComplete([&fadeInDone] { ++fadeInDone; });
    f.world.StepSeconds(0.5f);
    // Makes sure the fade-in is really under way; otherwise the final alpha of 0 would say nothing
    // about replacing it.
    ASSERT_GT(f.group->alpha(), 0.0f);

    int first = 0;
    CanvasGroupExtension::Hide(*f.group, 0.4f, 0.2f, [&first] { ++first; });
    // Stops halfway through the first hide's 0.2 s delay, so the second call replaces a hide that
    // is still waiting.
    f.world.StepSeconds(0.1f);
    // A second hide replaces the first, whose callback never comes.
    CanvasGroupExtension::Hide(*f.group, 0.2f, 0, [&f] { ++f.callbacks; });
    // Long enough for any survivor to finish: the fade-in had 0.4 s left and the first hide 0.5 s.
    // Counters still at 0 therefore mean that both were killed.
    f.world.StepSeconds(2);
    EXPECT_EQ(fadeInDone, 0) << "killed, not completed";
    EXPECT_EQ(first, 0);
    EXPECT_EQ(f.callbacks, 1);
    EXPECT_EQ(f.group->alpha(), 0.0f);
}

}  // namespace
}  // namespace sf::test
