// The cannon's range and life: listing enemies in entry order, folding and unfolding, a merge's
// new settings, the range disc drawn in immediate mode and the range outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/common/GameObjectExtension.h"
#include "tests/game/cannons/CannonFixture.h"

namespace sf::test {
namespace {

// Runs a cannon inside a small simulated field and checks how its trigger range, its body and its
// range drawings react to deploying, folding and new settings. Enemies are placed or moved through
// their transforms, and the cannon's list catches up only when a later physics step reports the
// contact, so a test steps the world or waits before it expects an enemy there. What PackCannon,
// InitSettings, DrawCircle and HideCircle change directly is read with no step in between. The
// cannon keeps a pointer to its settings, which is why they are declared before the field and
// outlive it.
constexpr float kDt = TestWorld::kDt;

// Takes a snapshot in list order, so one comparison checks membership, order and duplicates
// together. Call it again after stepping.
std::vector<Enemy*> Listed(const Cannon* cannon) {
    std::vector<Enemy*> out;
    for (const Ref<Enemy>& e : cannon->EnemiesInRange()) out.push_back(e.Get());
    return out;
}

TEST(CannonRangeTest, EnemiesAreListedInOrderOfEntryOnceAndLeaveWhenTheyGo) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    Enemy* a = f.AddEnemy({20, 0, 0});
    Enemy* b = f.AddEnemy({-20, 0, 0});
    Enemy* c = f.AddEnemy({0, 0, 20});

    // Entering as b, c, a while they were created as a, b, c tells entry order apart from creation
    // order.
    for (Enemy* e : {b, c, a}) {
        e->transform().SetPosition(e->transform().position() * 0.15f);  // 3 m out: inside the 5 m range
        // Waiting for one more entry before moving the next enemy keeps the entries in separate
        // physics steps; moved together, their order would depend on how the contacts are
        // reported.
        ASSERT_TRUE(f.WaitListed(cannon, Listed(cannon).size() + 1));
    }
    f.world.StepSeconds(1);  // many stays
    EXPECT_EQ(Listed(cannon), (std::vector<Enemy*>{b, c, a}));

    c->transform().SetPosition({0, 0, 30});
    ASSERT_TRUE(f.WaitListed(cannon, 2));
    EXPECT_EQ(Listed(cannon), (std::vector<Enemy*>{b, a}));
}

TEST(CannonRangeTest, UnfoldDeploysAfterTheViewEndsAndTheBodyTurnsKinematicLater) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f);
    CannonField f;
    Cannon* cannon = f.AddCannon({0, 0, 0}, settings);
    SphereCollider* range = RangeOf(cannon);
    SphereCollider* solid = SolidOf(cannon);
    auto* body = cannon->GetComponent<Rigidbody>();
    EXPECT_FALSE(cannon->IsDeployed());
    EXPECT_FALSE(range->enabled());
    EXPECT_FALSE(solid->enabled());
    EXPECT_FLOAT_EQ(range->radius(), 5);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(cannon->CurrentBulletsCount(), 10);

    int unpacks = 0;
    double unpackedAt = -1;
    cannon->OnCannonUnpack.Add(&unpacks, [&] {
        ++unpacks;
        unpackedAt = f.scene.time();
    });
    const double start = f.scene.time();
    cannon->UnpackCannon();
    f.world.StepSeconds(0.9f);
    EXPECT_FALSE(cannon->IsDeployed()) << "still unfolding";
    ASSERT_GE(f.world.StepUntil([&] { return cannon->IsDeployed(); }, 1), 0);
    EXPECT_EQ(unpacks, 1);
    // 2.5 frames of 1/60 s are about 0.042 s, so the event must fall between roughly 0.958 and
    // 1.042 s.
    EXPECT_NEAR(unpackedAt - start, 1.0, 2.5 * kDt);
    EXPECT_TRUE(range->enabled());
    EXPECT_TRUE(solid->enabled());
    EXPECT_FALSE(body->IsKinematic());
    // 0.25 s is before and 0.35 s after the switch at 0.3 s, so the two checks enclose the delay
    // from both sides.
    f.world.StepSeconds(0.25f);
    EXPECT_FALSE(body->IsKinematic());
    f.world.StepSeconds(0.1f);
    EXPECT_TRUE(body->IsKinematic()) << "0.3 s after the unfold";
}

TEST(CannonRangeTest, FoldingSwitchesTheRangeOffAndRaisesPackAtOnce) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    // Past the 0.3 s delay, so the body is kinematic first and the fold has something to undo.
    f.world.StepSeconds(0.5f);
    auto* body = cannon->GetComponent<Rigidbody>();
    ASSERT_TRUE(body->IsKinematic());
    cannon->DrawCircle();
    int packs = 0;
    cannon->OnCannonPack.Add(&packs, [&] { ++packs; });

    // No frame is stepped between this call and the checks: the event, both colliders, the body
    // and the outline must all change inside it.
    cannon->PackCannon();
    EXPECT_EQ(packs, 1);
    EXPECT_FALSE(cannon->IsDeployed());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(RangeOf(cannon)->enabled());
    EXPECT_FALSE(SolidOf(cannon)->enabled());
    EXPECT_FALSE(cannon->GetComponent<LineDrawing>()->enabled()) << "the outline goes with the fold";
}

TEST(CannonRangeTest, ACannonPickedUpRightAfterItsUnfoldKeepsAMovingBody) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    cannon->PackCannon();  // within the 0.3 s before the body would turn kinematic
    // Runs past the moment the unfold's delayed switch was due; if it still took effect after the
    // fold, the carried body would turn kinematic.
    f.world.StepSeconds(0.5f);
    EXPECT_FALSE(cannon->GetComponent<Rigidbody>()->IsKinematic());
}

TEST(CannonRangeTest, FoldingEndsTheShotRoutineOnItsNextTickAndDeployingRestartsIt) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.2f, 50);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    f.AddEnemy({3, 0, 0});
    ASSERT_TRUE(f.WaitListed(cannon, 1));
    f.world.StepSeconds(0.05f);
    ASSERT_TRUE(cannon->IsShooting());

    cannon->PackCannon();
    EXPECT_TRUE(cannon->EnemiesInRange().empty());
    EXPECT_TRUE(cannon->IsShooting()) << "not stopped directly";
    const double packed = f.scene.time();
    ASSERT_GE(f.world.StepUntil([&] { return !cannon->IsShooting(); }, 1), 0);
    // The fold can come right after a tick, so up to one full 0.5 s delay may pass before the
    // routine sees the empty list; 1.5 frames cover the stepping.
    EXPECT_LE(f.scene.time() - packed, 0.5 + 1.5 * kDt) << "ends on the next tick";
    // Read only after the routine has ended, so a shot begun before the fold cannot be taken for a
    // later one.
    const int left = cannon->CurrentBulletsCount();
    f.world.StepSeconds(2);
    EXPECT_EQ(cannon->CurrentBulletsCount(), left);
    EXPECT_TRUE(cannon->EnemiesInRange().empty()) << "the switched-off range lists nobody";

    // The enemy has not moved; switching the range on again is enough to list it and start a new
    // routine.
    f.Deploy(cannon);
    ASSERT_TRUE(f.WaitListed(cannon, 1));
    EXPECT_TRUE(cannon->IsShooting());
    ASSERT_GE(f.world.StepUntil([&] { return cannon->CurrentBulletsCount() < left; }, 1), 0);
}

TEST(CannonRangeTest, NewSettingsClearTheListAndTheNextPhysicsStepListsEnemiesAgain) {
    const CannonSettings level1 = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonSettings level2 = MakeCannonSettings(0.4f, 0.4f, 0);
    level2.Level = 2;
    level2.Radius = 8;
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, level1);
    Enemy* near = f.AddEnemy({3, 0, 0});
    Enemy* far = f.AddEnemy({0, 0, -7});  // outside 5 m, inside 8 m
    ASSERT_TRUE(f.WaitListed(cannon, 1));
    // Brings the count from 0 to 4, a number neither level's settings would give, since both start
    // with none.
    cannon->AddBullets(4);

    cannon->InitSettings(&level2);
    EXPECT_TRUE(cannon->EnemiesInRange().empty());
    EXPECT_EQ(cannon->Settings(), &level2);
    EXPECT_EQ(cannon->CurrentBulletsCount(), 4) << "bullets are kept";
    EXPECT_FLOAT_EQ(RangeOf(cannon)->radius(), 8);

    // One frame may pass without a physics step (0.02 s steps, 1/60 s frames).
    ASSERT_GE(f.world.StepUntil([&] { return cannon->EnemiesInRange().size() == 2; }, 2 * kDt), 0);
    // Both enemies can be reported in the same physics step, so only membership is checked, not
    // order.
    std::vector<Enemy*> listed = Listed(cannon);
    EXPECT_NE(std::find(listed.begin(), listed.end(), near), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), far), listed.end());
}

TEST(CannonRangeTest, TheRangeDiscIsDrawnEveryFrameOnlyWhileDeployed) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonField f;
    GameObject* cam = f.world.Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 15, -15});
    cam->transform().LookAt({0, 0, 0});
    RenderSystem& render = f.scene.GetOrAddSystem<RenderSystem>();
    // Away from the origin, so a disc drawn round the world's centre would fail the distance
    // check.
    const Vec3 at{4, 0, -2};
    Cannon* cannon = f.AddCannon(at, settings);

    f.world.Step();
    EXPECT_TRUE(render.frame().immediate.commands().empty()) << "a boxed cannon draws nothing";

    f.Deploy(cannon);
    for (int frame = 0; frame < 3; ++frame) {
        f.world.Step();
        const ImmediateDrawList& list = render.frame().immediate;
        ASSERT_EQ(list.commands().size(), 1u);
        EXPECT_EQ(list.commands()[0].blend, BlendMode::Additive);
        EXPECT_EQ(list.commands()[0].depthTest, CompareFunction::Less);
        float farthest = 0;
        for (const ImmediateVertex& v : list.vertices()) {
            EXPECT_NEAR(v.position.y, 0, 1e-4f) << "flat on the ground";
            farthest = std::max(farthest, Vec3::Distance(v.position, at));
        }
        EXPECT_NEAR(farthest, 5, 1e-3f) << "the range radius";
    }

    // The outline is drawn as well, 0.15 m above the ground round the cannon.
    cannon->DrawCircle();
    f.world.Step();
    ASSERT_EQ(render.frame().immediate.commands().size(), 2u);
    // The disc's vertices lie at height 0, so a vertex at 0.15 m can only come from the outline.
    // One match is enough, and the 0.1 m slack leaves room for half the line's 0.17 m width.
    bool raised = false;
    for (const ImmediateVertex& v : render.frame().immediate.vertices())
        raised = raised || (std::fabs(v.position.y - 0.15f) < 1e-4f &&
                            std::fabs(Vec3::Distance(v.position, at + Vec3{0, 0.15f, 0}) - 5) < 0.1f);
    EXPECT_TRUE(raised);

    cannon->PackCannon();
    f.world.Step();
    EXPECT_TRUE(render.frame().immediate.commands().empty()) << "a folded cannon stops drawing at once";
}

TEST(CannonRangeTest, TheDiscTakesTheAuthoredStyle) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonField f;
    f.world.Create("Main Camera")->AddComponent<Camera>();
    RenderSystem& render = f.scene.GetOrAddSystem<RenderSystem>();
    Cannon* cannon = f.AddCannon({0, 0, 0}, settings);
    // Both values differ from the Additive and Less that an unstyled cannon draws with, and they
    // are set before it is deployed.
    cannon->SetBlendMode(BlendMode::Transparent);
    cannon->SetCompareFunction(CompareFunction::Always);
    f.Deploy(cannon);
    f.world.Step();
    ASSERT_EQ(render.frame().immediate.commands().size(), 1u);
    EXPECT_EQ(render.frame().immediate.commands()[0].blend, BlendMode::Transparent);
    EXPECT_EQ(render.frame().immediate.commands()[0].depthTest, CompareFunction::Always);
}

TEST(CannonRangeTest, TheCircleHas91PointsAtFourDegreesRaisedAboveTheGround) {
    CannonField f;
    LineDrawing* line = f.world.Create("Line")->AddComponent<LineDrawing>();
    GameObjectExtension::DrawCircle(nullptr, 2, 0.3f, *line);
    // 360 / 4 gives 90 steps, plus one point that repeats the first and closes the circle.
    ASSERT_EQ(line->positionCount(), 91);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.3f);
    struct Case {
        int index;
        Vec3 point;
    };
    // Point i lies at 4 * i degrees, from +z towards +x: x = 2 sin, z = 2 cos. Index 22 is 88
    // degrees, giving 1.999 and 0.070, and fixes the direction of travel; 45 is 180 degrees and 90
    // is back at the start.
    for (Case c :
         {Case{0, {0, 0.15f, 2}}, Case{22, {2.00f, 0.15f, 0.07f}}, Case{45, {0, 0.15f, -2}}, Case{90, {0, 0.15f, 2}}}) {
        SCOPED_TRACE(c.index);
        const Vec3 p = line->GetPosition(c.index);
        EXPECT_NEAR(p.x, c.point.x, 0.005f);
        EXPECT_NEAR(p.y, c.point.y, 1e-6f);
        EXPECT_NEAR(p.z, c.point.z, 0.005f);
    }
}

TEST(CannonRangeTest, TheCannonsOutlineFollowsItsCurrentRangeAndHides) {
    const CannonSettings level1 = MakeCannonSettings(0.5f, 0.5f, 0);
    CannonSettings level2 = level1;
    level2.Radius = 7;
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, level1);
    auto* line = cannon->GetComponent<LineDrawing>();
    ASSERT_FALSE(line->enabled());

    cannon->DrawCircle();
    EXPECT_TRUE(line->enabled());
    EXPECT_FLOAT_EQ(line->startWidth, 0.17f);
    // Point 0 lies straight ahead on +z, so its z is the drawn radius.
    EXPECT_NEAR(line->GetPosition(0).z, 5, 1e-5f);

    cannon->InitSettings(&level2);
    cannon->DrawCircle();
    EXPECT_NEAR(line->GetPosition(0).z, 7, 1e-5f);

    cannon->HideCircle();
    EXPECT_FALSE(line->enabled());
}

TEST(CannonRangeTest, DisablingTheCannonRaisesDisable) {
    const CannonSettings settings = MakeCannonSettings(0.5f, 0.5f);
    CannonField f;
    Cannon* cannon = f.AddDeployedCannon({0, 0, 0}, settings);
    int disables = 0;
    cannon->OnCannonDisable.Add(&disables, [&] { ++disables; });
    f.scene.Destroy(&cannon->gameObject());
    // Lets a frame pass, so the destruction counts whether it is carried out at once or at the
    // frame's end; the event must come exactly once.
    f.world.Step();
    EXPECT_EQ(disables, 1);
}

}  // namespace
}  // namespace sf::test
