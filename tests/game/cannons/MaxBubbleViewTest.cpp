// The full-stack marker: on top of the stack exactly while a take has filled it to capacity,
// down again at the next drop whatever is dropped, and deaf while switched off.
#include <gtest/gtest.h>

#include "game/cannons/MaxBubbleView.h"
#include "tests/game/carrying/CarryingFixture.h"

namespace sf {
namespace {

using carrying_test::CarryingFixture;
using carrying_test::FakeSource;

/// Takes every item, as the bin does, so a drop can be of any kind.
class TakeAll : public Component, public IReceiver {
public:
    bool TryTransferToMe(Resource* resource) override {
        if (!resource) return false;
        scene().Destroy(&resource->gameObject(), 1);
        return true;
    }
};

class MaxBubbleViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.MakeCourier(true, 3);
        f.world.scene().Build([&] {
            GameObject* viewObj = f.world.Create("MaxBubbleView");
            marker = f.world.Create("MaxBubble", viewObj);
            view = viewObj->AddComponent<MaxBubbleView>();
            view->SetPlayer(f.courier);
            view->SetMaxBubble(marker);
        });
        marker->SetActive(false);
        source = f.MakeStation<FakeSource>("Machine");
        bin = f.MakeStation<TakeAll>("Bin", {-100, 0, 0});
    }

    /// Shown: on, under the top item, one unit above it.
    void ExpectShownOnTop() {
        EXPECT_TRUE(view->IsShown());
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_EQ(marker->transform().parent(), &f.stack->GetMaxElementTransform());
        EXPECT_EQ(marker->transform().localPosition(), (Vec3{0, 1, 0}));
    }
    void ExpectHidden() {
        EXPECT_FALSE(view->IsShown());
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(marker->transform().parent(), &view->transform());
    }

    CarryingFixture f;
    MaxBubbleView* view = nullptr;
    GameObject* marker = nullptr;
    FakeSource* source = nullptr;
    TakeAll* bin = nullptr;
};

TEST_F(MaxBubbleViewTest, TheMarkerGoesOnTopWhenATakeFillsTheStackAndOffAtTheNextDrop) {
    source->items = {f.Pack("p1"), f.MakeCannon(1, "c1"), f.Pack("p2"), f.Pack("p3")};
    f.Enter(source);
    // Takes at 0.5, 0.7 and 0.9 s: the first two leave room.
    f.world.StepSeconds(0.8f);
    EXPECT_EQ(f.stack->Count(), 2);
    ExpectHidden();
    f.world.StepSeconds(0.2f);
    ASSERT_EQ(f.stack->Count(), 3);
    ExpectShownOnTop();
    f.world.StepSeconds(1);  // full: no more takes, the marker stays
    ExpectShownOnTop();
    f.Leave(source);

    // The top item is a cannon: the bin takes it and the marker comes down at once, before the
    // item it sat on is disposed of.
    Resource* top = f.stack->Peek(2);
    Ref<GameObject> topObj(&top->gameObject());
    Ref<GameObject> markerRef(marker);
    f.Enter(bin);
    f.world.StepUntil([&] { return f.dropped > 0; }, 2);
    f.Leave(bin);
    ExpectHidden();
    f.world.StepSeconds(1.5f);
    EXPECT_FALSE(topObj.IsValid());
    EXPECT_TRUE(markerRef.IsValid());  // the marker outlived the item it sat on

    // Filling again shows it again, on the new top.
    f.Enter(source);
    f.world.StepUntil([&] { return f.stack->Count() == 3; }, 3);
    ExpectShownOnTop();
}

TEST_F(MaxBubbleViewTest, ASwitchedOffMarkerIgnoresTakesAndDrops) {
    view->SetEnabled(false);
    source->items = {f.Pack("p1"), f.Pack("p2"), f.Pack("p3")};
    f.Enter(source);
    f.world.StepSeconds(1.2f);
    ASSERT_EQ(f.stack->Count(), 3);
    ExpectHidden();

    // Switched on with a full stack, it waits for a take that fills it.
    view->SetEnabled(true);
    ExpectHidden();
    f.Leave(source);
    f.Enter(bin);
    f.world.StepUntil([&] { return f.dropped > 0; }, 2);
    f.Leave(bin);
    ExpectHidden();
    source->items = {f.Pack("p4")};
    f.Enter(source);
    f.world.StepUntil([&] { return f.stack->Count() == 3; }, 3);
    ExpectShownOnTop();
}

}  // namespace
}  // namespace sf
