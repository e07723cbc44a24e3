// The carrying feedback a player reads at a glance: the stack's count over the character once it
// holds more than one item (higher while the full-stack marker stands), and the "+N" rising over
// a cannon when bullets are added, loads close together adding up.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/cannons/BulletGainPopup.h"
#include "game/carrying/StackCountView.h"
#include "tests/game/carrying/CarryingFixture.h"

namespace sf {
namespace {

using carrying_test::CarryingFixture;

// Drives the two on-screen numbers by changing the stack and the cannon they watch, then reads the
// label's text, the holder's height and whether it shows. Each test builds holder, label and view
// in one Build and steps the world once before the first check. The stack label is placed in world
// space over the top item, so its tests wait for added items before measuring. The bullet label is
// a child of the cannon, so its height is read locally and its life is timed against kShowTime.
TEST(FeedbackLabelsTest, TheStackCountShowsFromTwoItemsAboveTheTopAndRisesOverTheFullMarker) {
    CarryingFixture f;
    f.MakeCourier(true, 3);
    StackCountView* view = nullptr;
    GameObject* holder = nullptr;
    Text* label = nullptr;
    f.world.scene().Build([&] {
        holder = f.world.Create("StackCount");
        label = f.world.Create("Label", holder)->AddComponent<Text>();
        view = f.courier->gameObject().AddComponent<StackCountView>();
        view->SetCourier(f.courier);
        view->SetLabel(holder, label);
    });
    f.world.Step();
    EXPECT_FALSE(view->IsShown()) << "an empty stack";
    Ref<Resource> first = f.Pack("first");
    f.stack->Add(first.Get());
    f.world.StepSeconds(0.7f);
    EXPECT_FALSE(view->IsShown()) << "one item reads as one";
    Ref<Resource> second = f.Pack("second");
    f.stack->Add(second.Get());
    f.world.StepSeconds(0.7f);
    ASSERT_TRUE(view->IsShown());
    EXPECT_EQ(label->text(), "x2");
    // Measured from the top item itself, so the check holds wherever the stack puts its items.
    const float overTop = holder->transform().position().y - second->transform().position().y;
    EXPECT_NEAR(overTop, StackCountView::kHeightOverTop, 1e-3f);

    Ref<Resource> third = f.Pack("third");
    f.stack->Add(third.Get());
    f.world.StepSeconds(0.7f);
    ASSERT_TRUE(f.courier->StackIsFull());
    EXPECT_EQ(label->text(), "x3");
    EXPECT_NEAR(holder->transform().position().y - third->transform().position().y,
                StackCountView::kHeightOverTop + StackCountView::kOverFullMarker, 1e-3f)
        << "above the MAX marker";

    // Indices are removed from the top down, so 1 is still a valid index after 2 has gone, and one
    // item is left.
    f.stack->Remove(2);
    f.stack->Remove(1);
    f.world.Step();
    EXPECT_FALSE(view->IsShown()) << "down to one";
}

TEST(FeedbackLabelsTest, BulletsAddedRiseOverTheCannonAsPlusNAndLoadsCloseTogetherAddUp) {
    CarryingFixture f;
    Cannon* cannon = f.MakeCannon(1, "cannon", {0, 0, 0});
    BulletGainPopup* popup = nullptr;
    GameObject* holder = nullptr;
    Text* label = nullptr;
    f.world.scene().Build([&] {
        holder = f.world.Create("BulletGain", &cannon->gameObject());
        label = f.world.Create("Label", holder)->AddComponent<Text>();
        popup = cannon->gameObject().AddComponent<BulletGainPopup>();
        popup->SetCannon(cannon);
        popup->SetLabel(holder, label);
    });
    f.world.Step();
    EXPECT_FALSE(popup->IsShown());
    cannon->AddBullets(10);
    // No frame runs between the load and this check, so the popup has to react within AddBullets
    // itself.
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(label->text(), "+10");
    EXPECT_NEAR(holder->transform().localPosition().y, BulletGainPopup::kHeight, 0.05f);
    f.world.StepSeconds(0.5f);
    EXPECT_GT(holder->transform().localPosition().y, BulletGainPopup::kHeight + 0.3f) << "rising";
    cannon->AddBullets(10);
    EXPECT_EQ(label->text(), "+20") << "a second pack while the first still shows";
    // The first load is now kShowTime + 0.4 s old and the second kShowTime - 0.1 s, so the label
    // is still up only if the second load restarted the clock. The next 0.2 s takes it past that
    // end too.
    f.world.StepSeconds(BulletGainPopup::kShowTime - 0.1f);
    EXPECT_TRUE(popup->IsShown()) << "the second load showed it anew";
    f.world.StepSeconds(0.2f);
    EXPECT_FALSE(popup->IsShown());
    cannon->AddBullets(-3);  // shots are not loads
    cannon->AddBullets(0);
    EXPECT_FALSE(popup->IsShown());
    // Expecting "+5" rules out a leftover 20, which would give "+25", and a counted shot of -3,
    // which would give "+2".
    cannon->AddBullets(5);
    EXPECT_EQ(label->text(), "+5") << "a load after it has gone starts from nothing";
}

}  // namespace
}  // namespace sf
