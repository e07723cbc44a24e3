// The assistant's round, on a level built as in the game: it walks to the bullet machine, waits
// there until a pack is on its stack, waits in place while no cannon is deployed, walks to a
// deployed cannon, stays 3 s and walks back with what is left; and its timer has the machine
// make a free pack every 15 s, only while nothing waits at the outputs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/StaticState.h"

#include "engine/nav/NavAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/assistants/AssistantFixture.h"
#include "game/assistants/GoToBulletsMachine.h"
#include "game/assistants/GoToCannon.h"
#include "game/assistants/TakeBullets.h"
#include "game/assistants/TryFindCannon.h"
#include "game/assistants/Wait.h"
#include "game/assistants/WaitNearCannon.h"
#include "game/economy/Money.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/DeveloperCommands.h"
#include "game/player/Player.h"
#include "tests/game/saves/FlushTrackingStore.h"

namespace sf {
namespace {

using assistants_test::AssistantLevel;
using assistants_test::In;

constexpr const char* kFlagKey = "DataValue Assistant_isUnlocked";

float GroundDistance(Vec3 a, Vec3 b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

/// Makes a pack at the machine and steps until it has arrived at its output point.
void MakePack(TestWorld& world, Machine& machine) {
    ASSERT_TRUE(machine.TryProduce());
    ASSERT_GE(world.StepUntil([&] { return !machine.IsProducing(); }, 3), 0);
}

TEST(AssistantTest, AHiredAssistantCarriesPacksFromTheMachineToADeployedCannonAndBack) {
    TestWorld world;
    AssistantLevel level;
    level.Build(world);
    Assistant& assistant = level.Helper(world);
    Machine& machine = level.BulletMachine(world);
    ASSERT_EQ(assistant.CurrentState(), nullptr) << "not hired: no state machine yet";
    // Two packs wait at the machine, so the production timer makes none at the hire.
    MakePack(world, machine);
    MakePack(world, machine);
    ASSERT_EQ(AssistantLevel::PackCount(world), 2);
    ResourceHandler::AddResource(ResourceType::Money, 250, false);
    level.Hiring(world).Unlock();
    ASSERT_TRUE(level.Hiring(world).IsUnlocked());
    EXPECT_TRUE(In<GoToBulletsMachine>(assistant));
    EXPECT_EQ(AssistantLevel::PackCount(world), 2);

    // 5.7 m to the standing point at 4.5 m/s; it stops 1.3 short of it, in the machine's volume.
    const float walked = world.StepUntil([&] { return In<TakeBullets>(assistant); }, 5);
    EXPECT_NEAR(walked, 1.2f, 0.3f);
    EXPECT_LT(Vec3::Distance(assistant.transform().position(), AssistantLevel::kStandPoint), 1.3f);
    EXPECT_FALSE(assistant.GetComponent<NavAgent>()->enabled()) << "it stands while it takes";

    // The first pack comes within a take or two; no cannon is deployed, so it waits in place.
    EXPECT_GE(world.StepUntil([&] { return assistant.Stack().Count() >= 1; }, 1), 0);
    EXPECT_GE(world.StepUntil([&] { return In<Wait>(assistant); }, 0.1f), 0);
    EXPECT_NEAR(assistant.Timer, 3, 0.05f);
    const Vec3 waitingAt = assistant.transform().position();

    // 3 s of Wait, then a new search finds nothing and a new 3 s wait starts where it stood.
    const float waited = world.StepUntil([&] { return !In<Wait>(assistant); }, 4);
    EXPECT_NEAR(waited, 3, 0.05f);
    EXPECT_TRUE(In<TryFindCannon>(assistant));
    world.Step();
    EXPECT_TRUE(In<Wait>(assistant));
    EXPECT_NEAR(assistant.Timer, 3, 0.05f);
    EXPECT_FALSE(assistant.HasCannonTarget);
    // Still in the machine's volume, it took the second pack meanwhile.
    EXPECT_EQ(assistant.Stack().Count(), 2);
    world.StepSeconds(3.5f);
    EXPECT_TRUE(In<Wait>(assistant));
    EXPECT_LT(GroundDistance(assistant.transform().position(), waitingAt), 0.01f);

    // A cannon is deployed: at the next search (within 3 s) it walks off to it.
    Cannon* cannon = level.DeployCannon(world, AssistantLevel::kCannonPlace);
    const float found = world.StepUntil([&] { return In<GoToCannon>(assistant); }, 3.2f);
    EXPECT_GE(found, 0);
    EXPECT_TRUE(assistant.HasCannonTarget);
    EXPECT_LT(GroundDistance(assistant.CurrentTarget, cannon->transform().position()), 0.01f);
    EXPECT_GE(world.StepUntil([&] { return In<WaitNearCannon>(assistant); }, 8), 0);
    EXPECT_LT(Vec3::Distance(assistant.transform().position(), cannon->transform().position()), 1.3f);
    const int bulletsBefore = cannon->CurrentBulletsCount();

    // 3 s beside it: a 2.5 s ring hands one pack over (8 bullets once it lands), then it leaves
    // with the other one.
    const float stayed = world.StepUntil([&] { return In<GoToBulletsMachine>(assistant); }, 4);
    EXPECT_NEAR(stayed, 3, 0.05f);
    EXPECT_EQ(assistant.Stack().Count(), 1) << "the rest rides back";
    world.StepSeconds(1);
    EXPECT_EQ(cannon->CurrentBulletsCount(), bulletsBefore + 8);

    // Back at the machine it still holds a pack, so it heads for a cannon again at once.
    EXPECT_GE(world.StepUntil([&] { return In<TakeBullets>(assistant); }, 8), 0);
    world.Step(3);
    EXPECT_TRUE(In<GoToCannon>(assistant));
}

TEST(AssistantTest, AtAMachineWithNothingMadeItWaitsInTakeBulletsUntilThe15SecondPackIsOnItsStack) {
    TestWorld world;
    AssistantLevel level;
    level.Build(world);
    Assistant& assistant = level.Helper(world);
    Machine& machine = level.BulletMachine(world);
    // A pack waits at the hire (so the timer's first check makes none) and is taken away by hand.
    MakePack(world, machine);
    ResourceHandler::AddResource(ResourceType::Money, 200, false);
    level.Hiring(world).Unlock();
    Resource* taken = nullptr;
    ASSERT_TRUE(machine.TryGetResource(taken, true));
    world.scene().Destroy(&taken->gameObject());

    const float walked = world.StepUntil([&] { return In<TakeBullets>(assistant); }, 5);
    ASSERT_GE(walked, 0);
    world.StepSeconds(14.8f - walked);  // 14.8 s after the hire, just before the next check
    EXPECT_TRUE(In<TakeBullets>(assistant));
    EXPECT_EQ(assistant.Stack().Count(), 0);
    // The timer's next check 15 s after the hire makes a pack; 1.65 s on its way, 0.3 s to take.
    const float left = world.StepUntil([&] { return !In<TakeBullets>(assistant); }, 4);
    EXPECT_NEAR(left, 0.2f + 1.65f + 0.3f, 0.15f);
    EXPECT_EQ(assistant.Stack().Count(), 1);
    EXPECT_TRUE(In<TryFindCannon>(assistant) || In<Wait>(assistant));
}

TEST(AssistantTest, SwitchedOffInTheMachinesVolumeItTakesNothingMore) {
    TestWorld world;
    AssistantLevel level;
    level.Build(world);
    Assistant& assistant = level.Helper(world);
    Machine& machine = level.BulletMachine(world);
    // On a loaded level the first physics step can come before the hire flag is read: the
    // contact with the machine's volume starts an exchange that switching off must end.
    assistant.SetComponentEnableState(true);
    ASSERT_GE(world.StepUntil([&] { return assistant.IsCollecting(); }, 3), 0);
    assistant.SetComponentEnableState(false);
    MakePack(world, machine);
    const int waiting = AssistantLevel::PackCount(world);
    world.StepSeconds(16);
    EXPECT_EQ(assistant.Stack().Count(), 0);
    EXPECT_FALSE(assistant.IsCollecting());
    EXPECT_EQ(AssistantLevel::PackCount(world), waiting) << "nothing taken, and no free pack while off";
}

TEST(AssistantTest, TheTimerMakesAFreePackEvery15SecondsOnlyWhileNothingWaitsAtTheOutputs) {
    TestWorld world;
    AssistantLevel level;
    // Its standing point far from the machine: it never takes, the timer still runs.
    level.data.assistants[0].standPoint = {15, 0, 14};
    level.Build(world);
    Machine& machine = level.BulletMachine(world);
    EXPECT_EQ(AssistantLevel::PackCount(world), 0) << "not hired, no timer";
    world.StepSeconds(16);
    EXPECT_EQ(AssistantLevel::PackCount(world), 0);

    ResourceHandler::AddResource(ResourceType::Money, 200, false);
    level.Hiring(world).Unlock();
    EXPECT_EQ(AssistantLevel::PackCount(world), 1) << "the first check comes at once";
    EXPECT_TRUE(machine.IsProducing());
    // At 15 s the first pack still waits: no second one.
    world.StepSeconds(15.1f);
    EXPECT_EQ(AssistantLevel::PackCount(world), 1);
    // Taken away at 20 s; the check at 30 s makes the next.
    world.StepSeconds(4.9f);
    Resource* taken = nullptr;
    ASSERT_TRUE(machine.TryGetResource(taken, true));
    world.scene().Destroy(&taken->gameObject());
    world.StepSeconds(9.8f);
    EXPECT_EQ(AssistantLevel::PackCount(world), 0);
    world.StepSeconds(0.4f);
    EXPECT_EQ(AssistantLevel::PackCount(world), 1);
    EXPECT_TRUE(machine.IsProducing());
}

TEST(AssistantTest, PassingTheBinItKeepsItsPacks) {
    TestWorld world;
    AssistantLevel level(0.3f);  // a short ring: a second in the bin's volume would hand a pack over
    // The bin stands on its way from the machine to the cannon.
    level.data.bin.exists = true;
    level.data.bin.position = {2, 0, 3.4f};
    level.Build(world);
    Assistant& assistant = level.Helper(world);
    Machine& machine = level.BulletMachine(world);
    MakePack(world, machine);
    MakePack(world, machine);
    Cannon* cannon = level.DeployCannon(world, AssistantLevel::kCannonPlace);
    const int bulletsBefore = cannon->CurrentBulletsCount();
    ResourceHandler::AddResource(ResourceType::Money, 200, false);
    level.Hiring(world).Unlock();
    EXPECT_GE(world.StepUntil([&] { return In<GoToCannon>(assistant); }, 6), 0);
    ASSERT_GE(assistant.Stack().Count(), 1);
    float closest = 100;
    const Vec3 bin = level.data.bin.position;
    EXPECT_GE(world.StepUntil(
                  [&] {
                      closest = std::min(closest, GroundDistance(assistant.transform().position(), bin));
                      return In<WaitNearCannon>(assistant);
                  },
                  8),
              0);
    EXPECT_LT(closest, 0.5f) << "it walked through the bin's volume";
    EXPECT_EQ(AssistantLevel::PackCount(world), 2) << "nothing went into the bin";
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0) << "and nothing was paid back";
    // The cannon gets them.
    world.StepSeconds(2.5f);
    EXPECT_EQ(cannon->CurrentBulletsCount(), bulletsBefore + 16) << "two packs of 8";
}

TEST(AssistantTest, AFreePackTheMachineMakesForTheAssistantFetchesNothingAtTheBin) {
    TestWorld world;
    AssistantLevel level;
    level.data.bin.exists = true;
    level.data.bin.position = {6, 0, 0};
    level.Build(world);
    Machine& machine = level.BulletMachine(world);
    ResourceHandler::AddResource(ResourceType::Money, 200, false);
    level.Hiring(world).Unlock();  // its production runs from now on, whoever takes the packs
    ASSERT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0);
    // With no cannon to feed, the assistant fills its stack of three and waits; the next free
    // pack stays at the machine.
    Assistant& assistant = level.Helper(world);
    ASSERT_GE(world.StepUntil([&] { return assistant.Stack().Count() == 3; }, 50), 0);
    ASSERT_GE(world.StepUntil([&] { return !machine.IsEmpty(); }, 20), 0) << "a free pack";

    Player* player = world.scene().FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    player->GoTo(level.data.machines[0].outputPoints[0]);
    ASSERT_GE(world.StepUntil([&] { return player->Stack().Count() > 0; }, 5), 0);
    world.StepSeconds(0.6f);
    player->GoTo(level.data.bin.position);
    ASSERT_GE(world.StepUntil([&] { return player->Stack().Count() == 0; }, 8), 0) << "binned";
    world.StepSeconds(3);
    EXPECT_EQ(world.scene().FindObjectOfType<Money>(), nullptr) << "no refund flies out";
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0) << "no money from nothing";
}

TEST(AssistantTest, HiringIsRefusedWithoutTheMoneyAndWithItPaysSavesAndSwitchesTheAssistantOn) {
    struct Case {
        int32_t money;
        bool hired;
        int32_t left;
    };
    for (const Case c : {Case{150, false, 150}, Case{200, true, 0}, Case{250, true, 50}}) {
        SCOPED_TRACE(c.money);
        TestWorld world;
        AssistantLevel level;
        level.Build(world);
        Assistant& assistant = level.Helper(world);
        AssistantUpgrade& hiring = level.Hiring(world);
        EXPECT_EQ(hiring.UpgradeCost(), 200);
        EXPECT_FALSE(assistant.enabled());
        EXPECT_FALSE(assistant.IsViewShown());
        int raised = 0;
        auto connection = hiring.OnUnlocked.Add(&raised, [&raised] { ++raised; });
        ResourceHandler::AddResource(ResourceType::Money, c.money, false);

        hiring.Unlock();
        EXPECT_EQ(hiring.IsUnlocked(), c.hired);
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.left);
        EXPECT_EQ(assistant.enabled(), c.hired);
        EXPECT_EQ(assistant.IsViewShown(), c.hired);
        EXPECT_EQ(raised, c.hired ? 1 : 0);
        // The flag and the wallet that paid reach the store together: a stop now keeps both or neither.
        EXPECT_EQ(world.prefs().GetInt(kFlagKey, -1), c.hired ? 1 : -1);
        EXPECT_EQ(world.prefs().GetInt("DataValue Money", -1), c.hired ? c.left : -1);
        if (!c.hired) continue;

        // Working: it walks off to the machine and the timer has made a pack.
        EXPECT_TRUE(In<GoToBulletsMachine>(assistant));
        EXPECT_EQ(AssistantLevel::PackCount(world), 1);
        world.StepSeconds(0.5f);
        EXPECT_GT(GroundDistance(assistant.transform().position(), AssistantLevel::kStart), 1);
        // Hired for good: asking again charges nothing.
        ResourceHandler::AddResource(ResourceType::Money, 300, false);
        hiring.Unlock();
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.left + 300);
        EXPECT_EQ(raised, 1);
    }
}

// The hire and the wallet that paid for it are flushed when the hire is made, not at the next
// save of the game (a kill 4 s after hiring lost both).
TEST(AssistantTest, AHireReachesTheDiskWhenItIsMade) {
    TestWorld world;
    FlushTrackingStore disk;
    PlayerPrefs::SetStore(&disk);
    AssistantLevel level;
    level.Build(world);
    ResourceHandler::AddResource(ResourceType::Money, 250, false);
    const int flushes = disk.saves;
    level.Hiring(world).Unlock();
    ASSERT_TRUE(level.Hiring(world).IsUnlocked());
    EXPECT_EQ(disk.saves, flushes + 1);
    EXPECT_EQ(disk.durable.GetInt(kFlagKey, -1), 1);
    EXPECT_EQ(disk.durable.GetInt("DataValue Money", -1), 50);
    PlayerPrefs::SetStore(&world.prefs());
}

TEST(AssistantTest, TheHireIsKeptByObjectNameAcrossARestartAndAnotherNameStaysHidden) {
    TestWorld world;
    {
        AssistantLevel level;
        level.Build(world);
        ResourceHandler::AddResource(ResourceType::Money, 250, false);
        level.Hiring(world).Unlock();
        ASSERT_TRUE(level.Hiring(world).IsUnlocked());
        world.scene().Destroy(level.root);
        world.Step();
    }
    StaticState::ResetAll();  // the next start of the game, over the same store

    struct Case {
        const char* name;
        bool hired;
    };
    for (const Case c : {Case{"Assistant", true}, Case{"Helper", false}}) {
        SCOPED_TRACE(c.name);
        AssistantLevel level;
        level.data.assistants[0].name = c.name;
        level.data.assistants[0].position = {3, 0, -4};  // another level's layout
        level.Build(world);
        Assistant& assistant = level.Helper(world);
        EXPECT_EQ(level.Hiring(world).IsUnlocked(), c.hired);
        EXPECT_EQ(assistant.enabled(), c.hired) << "switched before the first frame";
        EXPECT_EQ(assistant.IsViewShown(), c.hired);
        EXPECT_EQ(In<GoToBulletsMachine>(assistant), c.hired);
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 50) << "the price stays paid";
        world.scene().Destroy(level.root);
        world.Step();
    }
}

TEST(AssistantTest, TheHireCommandHiresByNameAndSaysWhyItCannot) {
    TestWorld world;
    AssistantLevel level;
    level.Build(world);
    Scene& scene = world.scene();
    EXPECT_FALSE(DeveloperCommands::Hire(scene, "Nobody"));
    ResourceHandler::AddResource(ResourceType::Money, 150, false);
    EXPECT_FALSE(DeveloperCommands::Hire(scene, "Assistant")) << "150 does not pay 200";
    EXPECT_FALSE(level.Hiring(world).IsUnlocked());
    ResourceHandler::AddResource(ResourceType::Money, 100, false);
    EXPECT_TRUE(DeveloperCommands::Hire(scene, "Assistant"));
    EXPECT_TRUE(level.Helper(world).IsViewShown());
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 50);
    EXPECT_FALSE(DeveloperCommands::Hire(scene, "Assistant")) << "already hired";
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 50);
}

}  // namespace
}  // namespace sf
