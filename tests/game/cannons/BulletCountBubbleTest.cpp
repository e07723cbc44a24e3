// The bullet count over a cannon: the count and its look follow the cannon's bullet events
// against the maximum taken on attach, the low look stays pinned inside the screen with its
// indicator towards the cannon's edge (also for a cannon behind the camera), the bubble shows
// and hides with the unfold and the fold, and goes back to its pool when the cannon is disabled.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "game/cannons/BubbleTemplates.h"
#include "game/cannons/BubblesPool.h"
#include "game/common/ScreenPin.h"
#include "game/economy/ResourceData.h"
#include "game/ui/ResourceView.h"
#include "game/ui/ResourceViewTemplates.h"
#include "tests/game/cannons/BubbleKit.h"

namespace sf {
namespace {

using bubble_test::BubbleParts;
using bubble_test::BubbleWorld;

/// What the bubble shows.
struct Look {
    std::string count;
    bool low;  ///< low icon and background on, normal icon off, pinned
};

void ExpectLook(const BubbleParts& p, const Look& look) {
    EXPECT_EQ(p.count->text(), look.count);
    EXPECT_EQ(p.icon->enabled(), !look.low);
    EXPECT_EQ(p.lowIcon->enabled(), look.low);
    EXPECT_EQ(p.background->enabled(), look.low);
    EXPECT_EQ(p.bubble->ShowOnScreenEdge(), look.low);
    EXPECT_EQ(p.bubble->EnoughBullets(), !look.low);
}

TEST(BulletCountBubbleTest, ANewCannonShowsItsFullLoadInTheNormalLookAndPinningBoundsFromItsSize) {
    BubbleWorld w;
    Cannon* cannon = w.MakeCannon();
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    ExpectLook(p, {"10", false});
    EXPECT_EQ(p.bubble->MaxAmount(), 10);
    EXPECT_FLOAT_EQ(p.bubble->xMin(), 35);
    EXPECT_FLOAT_EQ(p.bubble->xMax(), 1080 - 35);
    EXPECT_FLOAT_EQ(p.bubble->yMin(), 35);
    EXPECT_FLOAT_EQ(p.bubble->yMax(), 1920 - 380);
}

TEST(BulletCountBubbleTest, TheCountFollowsTheCannonAndGoesLowBelowAFifthOfTheMaximum) {
    struct Case {
        int maximum;
        int count;
        bool low;
    };
    const Case cases[] = {
        {10, 9, false},  {10, 2, false}, {10, 1, true}, {10, 0, true}, {10, 6, false},  // back up
        {7, 2, false},   {7, 1, true},   {3, 1, false}, {3, 0, true},  {1, 0, true},
        {10, 25, false},  // above the maximum: packs have no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.maximum));
        BubbleWorld w;
        w.settings.BulletsCount = c.maximum;
        Cannon* cannon = w.MakeCannon();
        BubbleParts p = w.MakeBubble();
        p.bubble->Init(cannon);
        cannon->OnBulletAmountChanged.Raise(c.count);
        ExpectLook(p, {std::to_string(c.count), c.low});
    }
}

TEST(BulletCountBubbleTest, TheMaximumStaysTheOneTakenOnAttachAfterAMerge) {
    BubbleWorld w;
    CannonSettings level2 = w.settings;
    level2.Level = 2;
    level2.BulletsCount = 40;
    Cannon* cannon = w.MakeCannon();
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    cannon->InitSettings(&level2);
    cannon->AddBullets(-3);  // 7 of the first level's 10: a fifth of 40 would be low
    ExpectLook(p, {"7", false});
    EXPECT_EQ(p.bubble->MaxAmount(), 10);
}

TEST(BulletCountBubbleTest, ALowBubbleIsPinnedInsideTheScreenAndPointsAtItsCannonsEdge) {
    enum Edge { kNone, kLeft, kRight, kTop };
    struct Case {
        const char* name;
        Vec3 cannonAt;
        Edge edge;
        float angle;
    };
    const Case cases[] = {
        {"in view", {1, 0, 3}, kNone, 0},
        {"far left", {-200, 0, 10}, kLeft, -90},
        {"far right", {200, 0, 10}, kRight, 90},
        {"high above", {0, 200, 20}, kTop, 180},
        // Behind the camera and to its left: the plain projection would flip it to the right.
        {"behind, left", {-30, 0, -40}, kLeft, -90},
        {"behind, right", {30, 0, -40}, kRight, 90},
    };
    BubbleWorld w;
    Cannon* cannon = w.MakeCannon();
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    cannon->OnBulletAmountChanged.Raise(1);
    ASSERT_TRUE(p.bubble->ShowOnScreenEdge());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cannon->transform().SetPosition(c.cannonAt);
        w.world.Step(2);  // the indicator follows where the bubble stood one frame earlier
        const Vec3 at = p.bubble->InScreenPosition();
        EXPECT_EQ(p.bubble->transform().position(), at);
        EXPECT_GT(at.z, 0);  // always in front of the camera
        EXPECT_GE(at.x, p.bubble->xMin());
        EXPECT_LE(at.x, p.bubble->xMax());
        EXPECT_GE(at.y, p.bubble->yMin());
        EXPECT_LE(at.y, p.bubble->yMax());
        switch (c.edge) {
            case kNone: {
                // Where the camera shows the point, raised by the offset's y in pixels.
                const Vec3 seen = w.camera->WorldToScreenPoint(c.cannonAt + Vec3{0, 2, 0});
                EXPECT_NEAR(at.x, seen.x, 1e-2);
                EXPECT_NEAR(at.y, seen.y + 2, 1e-2);
                break;
            }
            case kLeft: EXPECT_FLOAT_EQ(at.x, p.bubble->xMin()); break;
            case kRight: EXPECT_FLOAT_EQ(at.x, p.bubble->xMax()); break;
            case kTop: EXPECT_FLOAT_EQ(at.y, p.bubble->yMax()); break;
        }
        EXPECT_NEAR(DeltaAngle(p.bubble->IndicatorAngle(), c.angle), 0, 1e-3) << p.bubble->IndicatorAngle();
    }
}

TEST(BulletCountBubbleTest, ABubbleWithEnoughBulletsFollowsItsCannonOffTheScreen) {
    BubbleWorld w;
    Cannon* cannon = w.MakeCannon({-200, 0, 10});
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);  // placed once at once
    const Vec3 seen = w.camera->WorldToScreenPoint(Vec3{-200, 2, 10});
    EXPECT_NEAR(p.bubble->InScreenPosition().x, seen.x, 1e-2);
    EXPECT_LT(p.bubble->InScreenPosition().x, 0);
    w.world.Step();
    EXPECT_NEAR(p.bubble->transform().position().y, seen.y, 1e-2);  // no pixel offset unpinned

    // Going low pins it from the next frame; refilling lets it go again.
    cannon->OnBulletAmountChanged.Raise(0);
    w.world.Step();
    EXPECT_FLOAT_EQ(p.bubble->transform().position().x, p.bubble->xMin());
    cannon->OnBulletAmountChanged.Raise(5);
    w.world.Step();
    EXPECT_LT(p.bubble->transform().position().x, 0);
}

TEST(BulletCountBubbleTest, WhileTheViewFollowsARunnerTheBubbleStandsWhereThisFramesCameraSeesItsCannon) {
    struct Case {
        const char* name;
        int bullets;  ///< 10 in the normal look, 1 pinned in the low look
    };
    for (const Case c : {Case{"normal", 10}, Case{"low, pinned", 1}}) {
        BubbleWorld w;
        CameraBrain& brain = w.world.scene().GetOrAddSystem<CameraBrain>();
        brain.blendTime = 0;
        Transform* runner = nullptr;
        w.world.scene().Build([&] {
            runner = &w.world.Create("Runner")->transform();
            auto* view = w.world.Create("FollowCamera")->AddComponent<VirtualCamera>();
            view->follow = runner;
            view->followOffset = {0, 20, -10};
            view->transform().SetEulerAngles({60, 0, 0});
        });
        Cannon* cannon = w.MakeCannon({1, 0, 3});
        BubbleParts p = w.MakeBubble();
        p.bubble->Init(cannon);
        cannon->OnBulletAmountChanged.Raise(c.bullets);
        w.world.Step();
        for (int frame = 0; frame < 30; ++frame) {
            runner->SetPosition(runner->position() + Vec3{0.25f, 0, 0.1f});  // 15 m/s: the view moves
            w.world.Step();
            Vec3 seen = ScreenPin::ToScreen(*w.camera, cannon->transform().position() + Vec3{0, 2, 0});
            if (c.bullets == 1)
                seen =
                    ScreenPin::Pin(seen, 2, {p.bubble->xMin(), p.bubble->xMax(), p.bubble->yMin(), p.bubble->yMax()});
            ASSERT_NEAR(p.bubble->transform().position().x, seen.x, 0.5f) << c.name << ", frame " << frame;
            ASSERT_NEAR(p.bubble->transform().position().y, seen.y, 0.5f) << c.name << ", frame " << frame;
        }
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(BulletCountBubbleTest, ALowBubblePinnedAtTheTopLeftStaysClearOfTheWalletsCounter) {
    BubbleWorld w;
    const ResourceData money(ResourceType::Money, 1, "coin", "");
    w.world.scene().Instantiate(ResourceViewTemplates::ResourceViewTemplate({&money}));
    GameObject* canvas = nullptr;
    w.world.scene().Build([&] {
        canvas = w.world.Create("LevelCanvas");
        canvas->AddComponent<Canvas>()->sortingOrder = -10;  // under the counters, as in a level
    });
    w.world.Step();  // the counter shows the wallet
    Rect counter;
    ASSERT_TRUE(ResourceView::Instance()->CountersScreenRect(counter));

    struct Case {
        const char* name;
        Vec3 cannon;
    };
    const Case cases[] = {
        {"off the top left corner", {-200, 0, 200}},
        {"off the left edge, level with the counter", {-60, 0, 60}},
        {"off the top, over the counter's column", {-12, 0, 200}},
        {"off the top, just right of the counter", {-6, 0, 200}},
    };
    for (const Case& c : cases) {
        Cannon* cannon = w.MakeCannon(c.cannon);
        GameObject* root = w.world.scene().Instantiate(BubbleTemplates::BulletCount({0, 2, 0}), canvas);
        auto* bubble = root->GetComponent<BulletCountBubble>();
        bubble->Init(cannon);
        cannon->OnBulletAmountChanged.Raise(0);
        w.world.Step(3);  // pinned, its pointer turned and the visible part moved back from it
        ASSERT_TRUE(bubble->ShowOnScreenEdge()) << c.name;
        UiTree::LayoutScreen(w.world.scene());
        const Rect seen = RectTransform::Of(root->transform().Find("Bubble")->gameObject()).worldRect();
        EXPECT_FALSE(Overlap(seen, counter))
            << c.name << ": the bubble at (" << seen.x << ", " << seen.y << ") " << seen.width << " x " << seen.height
            << " under the counter at (" << counter.x << ", " << counter.y << ") " << counter.width << " x "
            << counter.height;
        EXPECT_GE(seen.x, 0) << c.name;
        EXPECT_LE(seen.y + seen.height, 1920) << c.name << ": on the screen";
        w.world.scene().Destroy(root);
        w.world.scene().Destroy(&cannon->gameObject());
        w.world.Step();
    }
}

TEST(BulletCountBubbleTest, TheBubbleShowsWhileDeployedAndKeepsFollowingWhileHidden) {
    BubbleWorld w;
    Cannon* cannon = w.MakeCannon();
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    p.bubble->Hide();  // as the machine does
    EXPECT_FALSE(p.visible->activeSelf());

    // A refresh while hidden does not show it.
    cannon->OnBulletAmountChanged.Raise(4);
    EXPECT_FALSE(p.visible->activeSelf());
    EXPECT_EQ(p.count->text(), "4");

    // Carried around hidden: it still follows.
    cannon->transform().SetPosition({4, 0, 6});
    w.world.Step();
    const Vec3 seen = w.camera->WorldToScreenPoint(Vec3{4, 2, 6});
    EXPECT_NEAR(p.bubble->transform().position().x, seen.x, 1e-2);

    cannon->UnpackCannon();  // without a view the unfold ends at once
    EXPECT_TRUE(p.visible->activeSelf());
    EXPECT_TRUE(p.bubble->IsShown());
    cannon->PackCannon();
    EXPECT_FALSE(p.visible->activeSelf());
    EXPECT_FALSE(p.bubble->IsShown());
}

TEST(BulletCountBubbleTest, ADisabledCannonSendsItsBubbleBackToThePoolDetached) {
    BubbleWorld w;
    BubblesPool* pool = nullptr;
    GameObject* canvas = nullptr;
    w.world.scene().Build([&] {
        canvas = w.world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* poolObj = w.world.Create("BubblesPool");
        pool = poolObj->AddComponent<BubblesPool>();
        pool->SetTemplate(bubble_test::BubbleTemplate());
        pool->SetAmountInPool(2);
        pool->SetParent(canvas);
    });
    // Built up front under the canvas, switched off.
    ASSERT_EQ(canvas->transform().childCount(), 2);
    for (Transform* child : canvas->transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());

    Cannon* cannon = w.MakeCannon();
    BulletCountBubble* bubble = pool->Take();
    EXPECT_TRUE(bubble->gameObject().activeSelf());
    EXPECT_EQ(bubble->transform().parent(), &canvas->transform());
    bubble->Init(cannon);
    EXPECT_EQ(cannon->OnBulletAmountChanged.Count(), 1);

    cannon->SetEnabled(false);
    EXPECT_FALSE(bubble->gameObject().activeSelf());
    EXPECT_EQ(cannon->OnBulletAmountChanged.Count(), 0);
    EXPECT_EQ(cannon->OnCannonDisable.Count(), 0);
    EXPECT_EQ(cannon->OnCannonPack.Count(), 0);
    EXPECT_EQ(cannon->OnCannonUnpack.Count(), 0);

    // The pool hands the same bubble out next, for another cannon.
    EXPECT_EQ(pool->Take(), bubble);
    Cannon* other = w.MakeCannon({2, 0, 4}, nullptr, "Other");
    bubble->Init(other);
    other->AddBullets(-9);
    EXPECT_TRUE(bubble->ShowOnScreenEdge());
    EXPECT_EQ(bubble->AttachedCannon(), other);

    // Three in use at once: the pool grows.
    BulletCountBubble* second = pool->Take();
    BulletCountBubble* third = pool->Take();
    EXPECT_NE(second, third);
    EXPECT_NE(third, bubble);
    EXPECT_EQ(canvas->transform().childCount(), 3);
}

TEST(BulletCountBubbleTest, ABubbleDestroyedBeforeItsCannonLeavesNoSubscription) {
    // A level being unloaded may remove the interface canvas before the cannons.
    BubbleWorld w;
    Cannon* cannon = w.MakeCannon();
    BubbleParts p = w.MakeBubble();
    p.bubble->Init(cannon);
    w.world.scene().Destroy(&p.bubble->gameObject());
    w.world.Step();
    EXPECT_EQ(cannon->OnBulletAmountChanged.Count(), 0);
    EXPECT_EQ(cannon->OnCannonDisable.Count(), 0);
    cannon->AddBullets(-9);
    cannon->SetEnabled(false);  // raises OnCannonDisable to nobody
}

}  // namespace
}  // namespace sf
