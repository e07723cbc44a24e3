// The machine's bookkeeping: capacity counts items still travelling, nothing is handed out
// before its view reports it arrived, newest first, player-only machines, freed points reused
// and the pick-up marker shown while anything is made and not yet taken.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/Trace.h"
#include "tests/game/machines/MachineFixture.h"

namespace sf::machines_test {
namespace {

// Follows items through the three states a Machine keeps: travelling, waiting and taken.
// TryProduce reserves an output point and starts the journey, the view's report of arrival makes
// the item available, and TryGetResource hands it over and frees the point. Tests order items,
// step the world by known times and check IsFull, IsEmpty and IsProducing along the way. Each test
// has its own world through MachineFixture, but several machines made in one test share it.
class MachineTest : public ::testing::Test, public MachineFixture {};

TEST_F(MachineTest, ThreePointsAcceptThreeTravellingItemsAndRefuseTheFourth) {
    for (Kind kind : {Kind::BulletPack, Kind::Cannon}) {
        SCOPED_TRACE(KindName(kind));
        MachineRig rig = Make(kind, 3, KindName(kind));
        // Counted after Make, so the machine's own parts, and those of the rig from the previous
        // pass, do not disturb the difference.
        const int objectsBefore = world.scene().ObjectCount();
        EXPECT_FALSE(rig.machine->IsFull());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(rig.machine->TryProduce()) << "production " << i + 1;
            world.Step();
        }
        EXPECT_TRUE(rig.machine->IsFull());
        EXPECT_TRUE(rig.machine->IsProducing());
        // IsEmpty speaks only of items that have arrived, so a machine can be full and empty at
        // the same time.
        EXPECT_TRUE(rig.machine->IsEmpty()) << "all three still on their way";
        EXPECT_FALSE(rig.machine->TryProduce());
        EXPECT_EQ(world.scene().ObjectCount(), objectsBefore + 3) << "a refused production makes nothing";
    }
}

TEST_F(MachineTest, ItemsAreReadyOnlyWhenTheirRouteAndArrivalWaitAreOver) {
    struct Case {
        Kind kind;
        float ready;  // seconds from TryProduce
    };
    // At 60 frames a second these times are 99 frames for a pack and 147 for a cannon. The
    // tolerance of half a frame below therefore pins the exact frame.
    for (Case c : {Case{Kind::BulletPack, 1.65f}, Case{Kind::Cannon, 2.45f}}) {
        SCOPED_TRACE(KindName(c.kind));
        MachineRig rig = Make(c.kind, 3, KindName(c.kind));
        ASSERT_TRUE(rig.machine->TryProduce());
        Resource* made = rig.Newest();
        int refusals = 0;
        Resource* taken = nullptr;
        const float after = world.StepUntil([&] {
            // A non-null value that is never dereferenced. It shows that a refusal really writes
            // null, which a pointer starting as null could not show.
            Resource* item = reinterpret_cast<Resource*>(1);
            const bool got = rig.machine->TryGetResource(item, true);
            if (!got) {
                EXPECT_EQ(item, nullptr) << "a refusal hands out no item";
                ++refusals;
            }
            taken = got ? item : nullptr;
            return got;
        });
        EXPECT_NEAR(after, c.ready, 0.5f * TestWorld::kDt);
        EXPECT_EQ(taken, made);
        // A pack needs 99 frames, so more than 90 refusals means that the question was put
        // throughout the journey.
        EXPECT_GT(refusals, 90) << "asked every frame while it travelled";
        EXPECT_EQ(made->transform().position(), rig.points[0]->position()) << "rests on its point";
        EXPECT_EQ(made->ResourceSettings(), rig.machine->Settings());
    }
}

TEST_F(MachineTest, SwitchedOffAndOnAgainAMachineCountsEachArrivalOnce) {
    MachineRig rig = Make(Kind::BulletPack, 3, "Packs");
    // Switching off has to undo what switching on set up. If the machine listened to its view
    // twice, one arrival would be handled twice.
    rig.machine->SetEnabled(false);
    rig.machine->SetEnabled(true);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(2);
    Resource* item = nullptr;
    EXPECT_TRUE(rig.machine->TryGetResource(item, true));
    EXPECT_FALSE(rig.machine->TryGetResource(item, true)) << "the one arrival was counted twice";
    EXPECT_FALSE(rig.machine->IsProducing());
}

TEST_F(MachineTest, EachKindGetsTheMachinesSettings) {
    MachineRig packs = Make(Kind::BulletPack, 3, "Packs");
    MachineRig cannons = Make(Kind::Cannon, 3, "Cannons");
    ASSERT_TRUE(packs.machine->TryProduce());
    ASSERT_TRUE(cannons.machine->TryProduce());
    // Newest returns the base type, and the cast also proves that the template of the right kind
    // was used.
    auto* pack = dynamic_cast<BulletPack*>(packs.Newest());
    auto* cannon = dynamic_cast<Cannon*>(cannons.Newest());
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(pack->Settings(), &packSettings);
    EXPECT_EQ(pack->ResourceSettings(), &packSettings);
    EXPECT_EQ(cannon->Settings(), &cannonSettings);
    EXPECT_EQ(cannon->CannonLevel(), 1);

    // Settings of the wrong kind: the item keeps its ResourceSettings but gets no kind settings.
    MachineRig mismatched = Make(Kind::Cannon, 3, "Mismatched");
    // The settings are exchanged before the order, because an item gets them when it is made.
    mismatched.machine->SetSettings(&packSettings);
    ASSERT_TRUE(mismatched.machine->TryProduce());
    auto* odd = dynamic_cast<Cannon*>(mismatched.Newest());
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Settings(), nullptr);
    EXPECT_EQ(odd->ResourceSettings(), &packSettings);
}

TEST_F(MachineTest, TheNewestArrivalIsHandedOutFirst) {
    MachineRig rig = Make(Kind::BulletPack);
    ASSERT_TRUE(rig.machine->TryProduce());
    Resource* first = rig.Newest();
    world.StepSeconds(0.3f);
    ASSERT_TRUE(rig.machine->TryProduce());
    Resource* second = rig.Newest();
    // The first pack is now 1.95 s old and the second 1.65 s, so the second has only just arrived.
    world.StepSeconds(1.65f);
    EXPECT_FALSE(rig.machine->IsEmpty());
    EXPECT_FALSE(rig.machine->IsProducing());
    EXPECT_EQ(rig.Take(), second);
    EXPECT_EQ(rig.Take(), first);
    EXPECT_EQ(rig.Take(), nullptr);
    EXPECT_TRUE(rig.machine->IsEmpty());
}

TEST_F(MachineTest, APlayerOnlyMachineRefusesAssistantsEvenWithItemsWaiting) {
    for (bool playerOnly : {false, true}) {
        SCOPED_TRACE(playerOnly ? "player only" : "anyone");
        MachineRig rig = Make(Kind::BulletPack, 3, playerOnly ? "PlayerOnly" : "Anyone");
        rig.machine->SetInteractOnlyWithPlayer(playerOnly);
        ASSERT_TRUE(rig.machine->TryProduce());
        // Two items are needed: where assistants are allowed, one goes to the assistant and one to
        // the player, leaving none. A player-only machine loses just the player's item and still
        // holds one.
        ASSERT_TRUE(rig.machine->TryProduce());
        world.StepSeconds(2);
        ASSERT_FALSE(rig.machine->IsEmpty());

        Resource* item = reinterpret_cast<Resource*>(1);
        EXPECT_EQ(rig.machine->TryGetResource(item, false), !playerOnly);
        if (playerOnly) {
            EXPECT_EQ(item, nullptr);
        }
        EXPECT_NE(rig.Take(true), nullptr) << "the player is served";
        EXPECT_EQ(rig.machine->IsEmpty(), !playerOnly) << "an assistant's refusal changes nothing";
    }
}

TEST_F(MachineTest, TakingAnItemFreesItsPointForTheNextProductionFirstFreeFirst) {
    MachineRig rig = Make(Kind::BulletPack);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.machine->TryProduce());
        // The point is already assigned when the item is made, long before it lands there. This is
        // what lets capacity count travelling items.
        EXPECT_EQ(rig.machine->OutputPointOf(rig.Newest()), rig.points[static_cast<size_t>(i)]);
        world.StepSeconds(0.1f);
    }
    world.StepSeconds(2);
    ASSERT_TRUE(rig.machine->IsFull());
    // Newest first: the item on point 2, then the one on point 1.
    Resource* a = rig.Take();
    Resource* b = rig.Take();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Taking does not move the item. It stays a child of its point until the taker places it
    // elsewhere, although the machine has already given the point up.
    EXPECT_EQ(a->transform().parent(), rig.points[2]);
    EXPECT_EQ(b->transform().parent(), rig.points[1]);
    EXPECT_EQ(rig.machine->OutputPointOf(a), nullptr) << "no longer the machine's";

    ASSERT_TRUE(rig.machine->TryProduce());
    // Point 2 was freed before point 1, yet point 1 is chosen: the order of the list decides, not
    // the order of release.
    EXPECT_EQ(rig.machine->OutputPointOf(rig.Newest()), rig.points[1]) << "the first free point in list order";
    ASSERT_TRUE(rig.machine->TryProduce());
    EXPECT_EQ(rig.machine->OutputPointOf(rig.Newest()), rig.points[2]);
    EXPECT_FALSE(rig.machine->TryProduce());
    world.StepSeconds(2);
    // Both packs were ordered in the same frame and land together, so the later order, on point 2,
    // comes out first.
    EXPECT_EQ(rig.Take()->transform().position(), rig.points[2]->position());
}

TEST_F(MachineTest, TheMarkerShowsWhileAnythingIsMadeAndNotYetTaken) {
    MachineRig rig = Make(Kind::BulletPack);
    auto* marker = rig.marker->gameObject().GetComponent<Rescaler>();
    EXPECT_EQ(rig.marker->localScale().x, 0) << "hidden while idle";
    // DoRescale is the wanted state and changes at once, while the scale follows over time. The
    // tests give it 0.3 s before they read the size.
    EXPECT_FALSE(marker->DoRescale);

    ASSERT_TRUE(rig.machine->TryProduce());
    EXPECT_TRUE(marker->DoRescale);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rig.marker->localScale().x, kMarkerScale) << "shown at its authored size";

    Resource* first = nullptr;
    ASSERT_GE(StepUntilTaken(rig, first), 0);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(0.3f);
    // The second item is still on its way: taking nothing and holding nothing keeps the marker.
    ASSERT_TRUE(rig.machine->IsEmpty());
    // The second pack is 1.3 s old after this and so still short of its 1.65 s.
    world.StepSeconds(1);
    EXPECT_TRUE(marker->DoRescale);
    EXPECT_FLOAT_EQ(rig.marker->localScale().x, kMarkerScale);

    // Now two waiting: taking one leaves the marker up, taking the last one hides it.
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(2);
    ASSERT_NE(rig.Take(), nullptr);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rig.marker->localScale().x, kMarkerScale);
    ASSERT_NE(rig.Take(), nullptr);
    EXPECT_FALSE(marker->DoRescale);
    world.StepSeconds(0.3f);
    EXPECT_EQ(rig.marker->localScale().x, 0);
}

TEST_F(MachineTest, TheLastItemTakenWhileAnotherTravelsKeepsTheMarker) {
    MachineRig rig = Make(Kind::Cannon);
    auto* marker = rig.marker->gameObject().GetComponent<Rescaler>();
    ASSERT_TRUE(rig.machine->TryProduce());
    Resource* first = nullptr;
    // The item is taken in the frame in which it arrives, so nothing is waiting or travelling
    // afterwards and the marker has to go.
    ASSERT_GE(StepUntilTaken(rig, first), 0) << "taken at once: the map is empty again";
    world.StepSeconds(0.3f);
    EXPECT_EQ(rig.marker->localScale().x, 0);

    ASSERT_TRUE(rig.machine->TryProduce());
    // Just past the cannon's 2.45 s: the first one waits while the next order is placed.
    world.StepSeconds(2.5f);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(0.5f);
    ASSERT_NE(rig.Take(), nullptr) << "the waiting one; the other still travels";
    world.StepSeconds(0.3f);
    // The stock is empty here, but the other cannon is only 0.8 s into its journey. Hiding the
    // marker on an empty stock alone would be too early.
    EXPECT_TRUE(marker->DoRescale);
    EXPECT_FLOAT_EQ(rig.marker->localScale().x, kMarkerScale);
    Resource* last = nullptr;
    ASSERT_GE(StepUntilTaken(rig, last), 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(rig.marker->localScale().x, 0);
}

TEST_F(MachineTest, TheTraceFollowsAnItemFromItsMakingToItsArrival) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("machine-trace-" + std::to_string(::getpid()) + ".jsonl");
    MachineRig rig = Make(Kind::BulletPack, 3, "BulletMachine");
    ASSERT_TRUE(Trace::Open(path.string()));
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(0.5f);
    ASSERT_TRUE(rig.machine->TryProduce());
    world.StepSeconds(2);
    // The trace is closed before it is read back, so that its lines are complete in the file.
    Trace::Close();

    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // Other events may share the trace, so only the two kinds under test are kept, in the
        // order they were written.
        if (j["event"] == "ItemProduced" || j["event"] == "ItemReady") lines.push_back(j);
    }
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "ItemProduced");
    EXPECT_EQ(lines[1]["event"], "ItemProduced");
    // The second pack is ordered at 0.5 s and the first is ready at 1.65 s, so both makings come
    // before either arrival. The second arrival follows at 2.15 s.
    EXPECT_EQ(lines[2]["event"], "ItemReady");
    EXPECT_EQ(lines[3]["event"], "ItemReady");
    for (auto& l : lines) EXPECT_EQ(l["machine"], "BulletMachine");
    EXPECT_NE(lines[0]["item"], lines[1]["item"]);
    EXPECT_EQ(lines[2]["item"], lines[0]["item"]);
    EXPECT_EQ(lines[3]["item"], lines[1]["item"]);
    EXPECT_EQ(lines[2]["frame"].get<int>() - lines[0]["frame"].get<int>(), 99) << "1.65 s at 60 frames a second";
}

}  // namespace
}  // namespace sf::machines_test
