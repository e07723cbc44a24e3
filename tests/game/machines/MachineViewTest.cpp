// The machine views: one working animation for overlapping productions, stopped by the arrival
// that leaves nothing on its way, the settle back to rest, and the two item routes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Material.h"
#include "tests/game/machines/MachineFixture.h"

namespace sf::machines_test {
namespace {

// Checks what the two machine views show while items travel, by sampling transforms, smoke and
// texture offset at chosen times. TryProduce on the machine starts the view's work, the view
// carries the item along its route, and its report of arrival makes the item available. The
// expected values follow from the durations of the animations, so a change to a view's timing has
// to be carried over into the sampled moments here.
class MachineViewTest : public ::testing::Test, public MachineFixture {};

TEST_F(MachineViewTest, TwoPacksOrderedApartStartTheWorkOnceAndStopAfterTheSecond) {
    MachineRig rig = Make(Kind::BulletPack);
    const float rest = rig.pipes[0]->position().y;
    EXPECT_FALSE(rig.IsAnimating());
    EXPECT_FALSE(rig.smoke->IsEmitting());

    ASSERT_TRUE(rig.machine->TryProduce());
    EXPECT_TRUE(rig.IsAnimating());
    EXPECT_TRUE(rig.smoke->IsEmitting());
    world.StepSeconds(0.3f);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(0.3f);
    // Not restarted by the second order: the smoke's cycle runs on from the first, and the
    // pipe is on its way back down after 0.6 s of one up-and-down of 0.3 s each way.
    EXPECT_NEAR(rig.smoke->time(), 0.6f, 1.5f * TestWorld::kDt);
    EXPECT_NEAR(rig.pipes[0]->position().y, rest, 0.01f);
    world.StepSeconds(0.15f);
    // At 0.75 s the pipe is 0.15 s into its second cycle, halfway through the rise, and must be
    // between 0.1 and 0.2 above rest.
    EXPECT_GT(rig.pipes[0]->position().y, rest + 0.1f);
    EXPECT_LE(rig.pipes[0]->position().y, rest + 0.2f + 1e-4f);

    float firstReady = -1, secondReady = -1;
    // 180 frames are 3 s, a bound that keeps the loop finite. From 0.75 s on, the arrivals are due
    // after another 0.9 s and 1.2 s.
    for (int frame = 0; frame < 180 && secondReady < 0; ++frame) {
        world.Step();
        const bool ready = !rig.machine->IsEmpty();
        if (ready && firstReady < 0) {
            firstReady = static_cast<float>(world.scene().time());
            EXPECT_TRUE(rig.IsAnimating()) << "the second pack is still on its way";
            EXPECT_TRUE(rig.smoke->IsEmitting());
            // Taking the first pack empties the stock again, so the next time the machine is not
            // empty, it is the second pack that has arrived.
            ASSERT_NE(rig.Take(), nullptr);
        } else if (ready) {
            secondReady = static_cast<float>(world.scene().time());
            EXPECT_FALSE(rig.IsAnimating()) << "stopped by the arrival that leaves nothing on its way";
            EXPECT_FALSE(rig.smoke->IsEmitting());
        } else if (firstReady >= 0) {
            EXPECT_TRUE(rig.IsAnimating());
        }
    }
    ASSERT_GT(firstReady, 0);
    ASSERT_GT(secondReady, 0);
    // The gap between the arrivals equals the gap between the orders: overlapping productions do
    // not delay each other.
    EXPECT_NEAR(secondReady - firstReady, 0.3f, 0.5f * TestWorld::kDt);
}

TEST_F(MachineViewTest, AfterStoppingEverythingSettlesWithinTheSettleTime) {
    for (Kind kind : {Kind::BulletPack, Kind::Cannon}) {
        SCOPED_TRACE(KindName(kind));
        MachineRig rig = Make(kind, 3, KindName(kind));
        std::vector<float> rest;
        for (Transform* pipe : rig.pipes) rest.push_back(pipe->position().y);
        ASSERT_TRUE(rig.machine->TryProduce());
        // One frame before the item is ready: working, pipes off their rest, the line scrolled.
        const int readyFrame = kind == Kind::BulletPack ? 99 : 147;
        world.Step(readyFrame - 1);
        ASSERT_TRUE(rig.IsAnimating());
        ASSERT_TRUE(rig.machine->IsEmpty());
        // The margin is small because of the cannon: 146 frames are 2.433 s, only 0.033 s into the
        // fifth cycle of 0.6 s, so its pipes have barely left their rest.
        for (size_t i = 0; i < rig.pipes.size(); ++i) EXPECT_GT(rig.pipes[i]->position().y, rest[i] + 0.01f);
        EXPECT_NEAR(rig.body->localScale().x, kBodyScale, 0.01f);
        if (rig.line) {
            EXPECT_LT(rig.line->material()->mainTextureOffset().x, -0.01f);
        }

        world.Step();
        ASSERT_FALSE(rig.machine->IsEmpty()) << "ready this frame";
        EXPECT_FALSE(rig.IsAnimating());
        if (rig.line) {
            // The texture jumps back in the frame of arrival, whereas the pipes and the body ease
            // back over the following frames.
            EXPECT_EQ(rig.line->material()->mainTextureOffset(), (Vec2{0, 0})) << "at once";
        }
        world.StepSeconds(0.1f);
        EXPECT_GT(rig.body->localScale().x, 1.01f) << "still settling";
        world.StepSeconds(0.1f);  // 0.19 s is within these 12 frames
        for (size_t i = 0; i < rig.pipes.size(); ++i) EXPECT_NEAR(rig.pipes[i]->position().y, rest[i], 1e-4f);
        // The body settles at scale 1, not at the 1.2 it was built with. That difference is what
        // makes the settling visible.
        EXPECT_EQ(rig.body->localScale(), Vec3::One());
        if (rig.line) {
            EXPECT_EQ(rig.line->material()->mainTextureOffset(), (Vec2{0, 0}));
        }
        const float y = rig.pipes[0]->position().y;
        // Half a second is most of a 0.6 s cycle, so a bob that was still running would have moved
        // the pipe.
        world.StepSeconds(0.5f);
        EXPECT_EQ(rig.pipes[0]->position().y, y) << "nothing bobs any more";
    }
}

TEST_F(MachineViewTest, TheConveyorScrollsOneWidthPerTimerAndStartsOverFromItsStart) {
    MachineRig rig = Make(Kind::Cannon);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(kLineTimer / 2);
    // 0.4 s of the 0.8 s scroll gives -0.5. The tolerance of 0.03 is a little more than the 0.021
    // scrolled in one frame.
    EXPECT_NEAR(rig.line->material()->mainTextureOffset().x, -0.5f, 0.03f);
    world.StepSeconds(kLineTimer / 4);
    EXPECT_NEAR(rig.line->material()->mainTextureOffset().x, -0.75f, 0.03f);
    world.StepSeconds(kLineTimer / 2);
    // 1.0 s in total is 0.2 s into the second scroll: 0.2 / 0.8 = 0.25.
    EXPECT_NEAR(rig.line->material()->mainTextureOffset().x, -0.25f, 0.03f) << "the next scroll began again at 0";
    EXPECT_EQ(rig.line->material()->mainTextureOffset().y, 0);
    EXPECT_EQ(MeshRenderer::DefaultMaterial()->mainTextureOffset(), (Vec2{0, 0}))
        << "only the line's own material scrolls";
}

TEST_F(MachineViewTest, APackEndsAsAChildOfItsPointACannonStaysOnTheSpawnPoint) {
    for (Kind kind : {Kind::BulletPack, Kind::Cannon}) {
        SCOPED_TRACE(KindName(kind));
        MachineRig rig = Make(kind, 3, KindName(kind));
        ASSERT_TRUE(rig.machine->TryProduce());
        ASSERT_TRUE(rig.machine->TryProduce());
        // The second of two orders is followed because it goes to point 1, so a view that sent its
        // items to the first point would be noticed.
        Resource* item = rig.Newest();
        EXPECT_EQ(item->transform().parent(), rig.spawnPoint) << "made on the spawn point";
        // Longer than either route, including the wait after landing.
        world.StepSeconds(3);
        Transform* expected = kind == Kind::BulletPack ? rig.points[1] : rig.spawnPoint;
        EXPECT_EQ(item->transform().parent(), expected);
        EXPECT_EQ(item->transform().position(), rig.points[1]->position());
        EXPECT_EQ(item->transform().localScale(), Vec3::One()) << "the landing squash is over";
        if (kind == Kind::BulletPack) {
            EXPECT_EQ(item->transform().rotation(), Quat::Identity());
        }
    }
}

TEST_F(MachineViewTest, ThePackLeavesThroughTheHatchAndTheCannonRunsAlongTheLine) {
    MachineRig packs = Make(Kind::BulletPack, 3, "Packs");
    MachineRig cannons = Make(Kind::Cannon, 3, "Cannons");
    ASSERT_TRUE(packs.machine->TryProduce());
    ASSERT_TRUE(cannons.machine->TryProduce());
    Resource* pack = packs.Newest();
    Resource* cannon = cannons.Newest();
    const Vec3 packStart = pack->transform().position();

    const Quat closed = Quat::Euler(0, 0, -90), open = Quat::Identity();
    world.StepSeconds(0.35f);
    EXPECT_EQ(pack->transform().position(), packStart) << "waits for the hatch";
    EXPECT_GT(Quat::Angle(packs.hatch->localRotation(), closed), 10) << "the hatch opens";
    world.StepSeconds(0.35f);
    EXPECT_LT(Quat::Angle(packs.hatch->localRotation(), open), 0.5f) << "open";
    // The pack already belongs to its point 0.7 s in, well before it lands there.
    EXPECT_EQ(pack->transform().parent(), packs.points[0]);
    world.StepSeconds(0.35f);
    EXPECT_GT(pack->transform().position().y, packs.points[0]->position().y + 2) << "high in its jump";
    world.StepSeconds(0.15f);
    EXPECT_LT(Quat::Angle(packs.hatch->localRotation(), closed), 0.5f) << "closed again after 0.45 s";

    // 1.2 s in, the cannon is 80 % along the straight line to the middle point.
    const Vec3 cannonStart = cannons.spawnPoint->position();
    // The first leg takes 1.5 s, and 1.2 / 1.5 = 0.8. Of the 4 units to the middle point the
    // cannon has covered 3.2.
    const Vec3 along = cannonStart + (cannons.middlePoint->position() - cannonStart) * 0.8f;
    EXPECT_NEAR((cannon->transform().position() - along).Length(), 0, 0.02f);
    world.StepSeconds(0.3f);
    // 1.5 s in, the cannon has reached the middle point, where the straight leg ends.
    EXPECT_NEAR((cannon->transform().position() - cannons.middlePoint->position()).Length(), 0, 1e-3f);
    world.StepSeconds(0.35f);
    // 1.85 s in, the cannon is in the air between the middle point and its output point, and is
    // not ready until 2.45 s.
    EXPECT_GT(cannon->transform().position().y, cannons.points[0]->position().y + 2) << "jumps from the line's end";
}

}  // namespace
}  // namespace sf::machines_test
