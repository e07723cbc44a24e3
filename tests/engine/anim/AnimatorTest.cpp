/*
 * Checks an animator's parameters, state changes, clocks and weights by driving a small scene in
 * fixed steps of 1/60 s. Most tests share one two-layer controller: they set parameters or call
 * Play, advance whole frames and read back state names and times. The frame counts rest on one
 * rule: the frame that enters a state, or the first one after Play, leaves its clock at zero. Play
 * shows in the state name at once, while a trigger's transition is read after a frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

// An enemy-like controller: runs on a trigger, falls on "GoDead" from anywhere, and a
// hit-reaction layer whose "Hit" plays once and returns to an empty pose.
class AnimatorTest : public ::testing::Test {
protected:
    // AddState takes a name, a layer and a length in seconds: at 60 frames a second Run lasts 36
    // frames, Dead 120 and Hit 30. Idle and Empty are added first in their layers, which makes
    // them the starting states. No transition leads into Hit, so a test enters it with Play.
    AnimatorTest() {
        anim = scene.CreateObject("enemy")->AddComponent<Animator>();
        anim->AddFloat("Speed");
        anim->AddBool("Carrying");
        anim->AddTrigger("GoRun");
        anim->AddTrigger("GoDead");
        anim->AddState("Idle", 0, 1, true);
        anim->AddState("Run", 0, 0.6f, true);
        anim->AddState("Dead", 0, 2.0f, false);
        anim->AddState("Empty", 1, 1, true);
        anim->AddState("Hit", 1, 0.5f, false);
        anim->AddTransition("Idle", "Run", AnimatorCondition::OnTrigger("GoRun"));
        anim->AddTransition(Animator::kAnyState, "Dead", AnimatorCondition::OnTrigger("GoDead"));
        anim->AddTransition("Hit", "Empty", AnimatorCondition::AtEnd(), 1);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }
    Scene scene;
    Animator* anim = nullptr;
};

TEST(AnimatorHashTest, IdsAreStableAcrossRunsAndDistinct) {
    // Pinned: ids are computed once into statics and may be stored, so they must never change.
    EXPECT_EQ(Animator::StringToHash("Speed"), 174817312);
    EXPECT_EQ(Animator::StringToHash("GoDead"), 1277605693);
    EXPECT_NE(Animator::StringToHash("GoRun"), Animator::StringToHash("GoDead"));
    EXPECT_NE(Animator::StringToHash("Hit"), Animator::StringToHash("hit"));
}

TEST_F(AnimatorTest, ParametersReadBackAndUnknownNamesLogOnceAndReadZero) {
    static const int kSpeed = Animator::StringToHash("Speed");
    anim->SetFloat(kSpeed, 0.8f);
    anim->SetBool("Carrying", true);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.8f);
    EXPECT_TRUE(anim->GetBool(Animator::StringToHash("Carrying")));

    LogCapture log;
    // Three sets and the read below use the same unknown name and give one error between them; the
    // wrong-type SetFloat later adds the second.
    for (int i = 0; i < 3; ++i) anim->SetFloat("Sped", 1.0f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Sped"), 0.0f);
    EXPECT_EQ(log.ErrorCount(), 1) << "a typo in a per-frame call logs once";
    anim->SetFloat("Carrying", 2.0f);
    EXPECT_TRUE(anim->GetBool("Carrying")) << "a bool is not overwritten through SetFloat";
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(AnimatorTest, ATriggerSwitchesStateAndIsConsumedOnlyByATransition) {
    EXPECT_EQ(anim->currentStateName(), "Idle") << "a layer starts in its first state";
    anim->SetTrigger("GoRun");
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_FALSE(anim->GetTrigger("GoRun")) << "consumed by Idle -> Run";

    // No rule leaves Run on GoRun: the trigger waits, and fires once Idle is entered again.
    anim->SetTrigger("GoRun");
    Run(30);
    EXPECT_TRUE(anim->GetTrigger("GoRun"));
    // Play does not clear triggers: the one set 30 frames ago is still up, so the first frame in
    // Idle takes Idle -> Run.
    anim->Play("Idle");
    Run(1);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_FALSE(anim->GetTrigger("GoRun"));

    anim->SetTrigger("GoRun");
    anim->ResetTrigger("GoRun");
    anim->Play("Idle");
    Run(5);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, GoDeadFromAnyStatePlaysTheFallOnceAndFinishes) {
    anim->SetTrigger("GoRun");
    Run(10);
    anim->SetTrigger("GoDead");
    Run(1);
    ASSERT_EQ(anim->currentStateName(), "Dead");
    EXPECT_FALSE(anim->GetTrigger("GoDead"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f) << "the clock starts with the next update";

    Run(60);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f) << "1 s of a 2 s fall";
    EXPECT_FALSE(anim->IsStateFinished());
    anim->SetTrigger("GoDead");  // hit again while falling: the fall does not restart
    // 60 + 59 = 119 of the fall's 120 frames. Had the second GoDead restarted the clock, the fall
    // would still be about a second short of its end after the next frame.
    Run(59);
    EXPECT_EQ(anim->currentStateName(), "Dead");
    EXPECT_FALSE(anim->IsStateFinished()) << "one frame short of 2 s";
    Run(1);
    EXPECT_TRUE(anim->IsStateFinished());
    EXPECT_NEAR(anim->stateTime(), 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayFindsTheLayerRestartsTheClockAndEndsOnTheExitRule) {
    LogCapture log;
    anim->Play("Hit");  // layer -1: the first layer that has it
    EXPECT_EQ(anim->currentStateName(1), "Hit");
    EXPECT_EQ(anim->currentStateName(0), "Idle");
    // Hit lasts 0.5 s, or 30 frames; the first of these 15 only starts the clock, which leaves 14
    // / 30.
    Run(15);
    EXPECT_NEAR(anim->normalizedTime(1), 14.0f / 30, 1e-4f);
    anim->Play("Hit");  // a second hit restarts the reaction
    Run(1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 0.0f);
    // These bring the restarted clock to 29 / 30; the next frame reaches the end and leaves for
    // Empty in that same frame.
    Run(29);
    EXPECT_EQ(anim->currentStateName(1), "Hit");
    Run(1);
    EXPECT_EQ(anim->currentStateName(1), "Empty") << "AtEnd leaves after 0.5 s";

    // Hit exists only on layer 1 and Flying on none; each call logs one error, and the valid calls
    // above logged none.
    anim->Play("Hit", 0);
    anim->Play("Flying");
    EXPECT_EQ(anim->currentStateName(0), "Idle") << "unknown state or wrong layer changes nothing";
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, FloatAndBoolConditions) {
    Scene s;
    auto* a = s.CreateObject("courier")->AddComponent<Animator>();
    a->AddFloat("Speed");
    a->AddBool("Carrying");
    a->AddState("Stand");
    a->AddState("Walk");
    a->AddState("Hold", 1);
    a->AddState("Free", 1);
    a->AddTransition("Stand", "Walk", AnimatorCondition::WhenGreater("Speed", 0.1f));
    a->AddTransition("Walk", "Stand", AnimatorCondition::WhenLess("Speed", 0.1f));
    a->AddTransition("Hold", "Free", AnimatorCondition::WhenBool("Carrying", false), 1);
    a->AddTransition("Free", "Hold", AnimatorCondition::WhenBool("Carrying", true), 1);
    struct Case {
        float speed;
        bool carrying;
        const char* base;
        const char* arms;
    };
    // The rows run in order on one animator, so each starts from the states the row before left. A
    // speed of exactly 0.1 stays in Stand because WhenGreater is strict; 0.2 stays in Walk because
    // it is not below 0.1, while the other layer moves to Free in the same frame.
    const Case cases[] = {
        {0.0f, true, "Stand", "Hold"}, {0.1f, true, "Stand", "Hold"},   {0.5f, true, "Walk", "Hold"},
        {0.2f, false, "Walk", "Free"}, {0.05f, false, "Stand", "Free"}, {0.3f, true, "Walk", "Hold"},
    };
    for (const Case& c : cases) {
        a->SetFloat("Speed", c.speed);
        a->SetBool("Carrying", c.carrying);
        s.Frame(kDt);
        EXPECT_EQ(a->currentStateName(0), c.base) << c.speed;
        EXPECT_EQ(a->currentStateName(1), c.arms) << c.carrying;
    }
}

// What a game component sets in Update is applied before LateUpdate, where rigs read it.
struct DeathRig : Component {
    // Must be set before the first frame: Update and LateUpdate use it without a check.
    Animator* animator = nullptr;
    int killFrame = 3;
    int frame = 0;
    std::string seenInLateUpdate;
    void Update() override {
        if (++frame == killFrame) animator->SetTrigger("GoDead");
    }
    void LateUpdate() override { seenInLateUpdate = animator->currentStateName(); }
};

// The trigger is set in the rig's third Update, and LateUpdate of that frame must already see
// Dead. The animator therefore has to apply triggers after the rig's Update and before its
// LateUpdate.
TEST_F(AnimatorTest, ChangesMadeInUpdateReachLateUpdateTheSameFrame) {
    auto* rig = scene.CreateObject("rig")->AddComponent<DeathRig>();
    rig->animator = anim;
    Run(2);
    EXPECT_EQ(rig->seenInLateUpdate, "Idle");
    Run(1);
    EXPECT_EQ(rig->seenInLateUpdate, "Dead");
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsClock) {
    anim->Play("Dead");
    // 31 frames give 0.5 s, as the first only starts the clock. The 30 after enabling bring it to
    // 1.0 s, well inside the 2 s fall, so its end does not affect the sum.
    Run(31);
    float t = anim->stateTime();
    anim->SetEnabled(false);
    Run(30);
    EXPECT_FLOAT_EQ(anim->stateTime(), t);
    anim->SetEnabled(true);
    Run(30);
    EXPECT_NEAR(anim->stateTime(), t + 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, LayerAimAndMorphWeightsAreClampedAndKeptApart) {
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
    anim->SetLayerWeight(2, 0.4f);
    anim->SetLayerWeight(1, 1.7f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 0.4f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.0f);
    LogCapture log;
    anim->SetLayerWeight(Animator::kMaxLayers, 1.0f);
    EXPECT_EQ(log.ErrorCount(), 1);

    anim->SetAimWeight(-0.5f);
    EXPECT_FLOAT_EQ(anim->aimWeight(), 0.0f);
    anim->SetAimWeight(1.0f);
    EXPECT_FLOAT_EQ(anim->aimWeight(), 1.0f);

    // A fold routine may step a hair past the ends; the mesh sees 0..100.
    anim->SetBlendShapeWeight(2, 0, 101.5f);
    anim->SetBlendShapeWeight(0, 0, 37.5f);
    anim->SetBlendShapeWeight(1, 3, -2.0f);
    EXPECT_FLOAT_EQ(anim->GetBlendShapeWeight(2, 0), 100.0f);
    EXPECT_FLOAT_EQ(anim->GetBlendShapeWeight(0, 0), 37.5f);
    EXPECT_FLOAT_EQ(anim->GetBlendShapeWeight(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(anim->GetBlendShapeWeight(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(anim->GetBlendShapeWeight(7, 0), 0.0f) << "a part never set reads open";
    // Parts 0, 1 and 2 were set; reading part 7 above added none.
    EXPECT_EQ(anim->morphPartCount(), 3);
}

}  // namespace
}  // namespace sf
