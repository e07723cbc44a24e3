// The character's cannon actions through real trigger contacts: deploying on a deploy zone,
// merging into a deployed cannon of the same level, picking a deployed cannon up, the three
// buttons shown only while their action is possible and back 1.4 s after each action, the
// trace of each action, and the one black disc drawn at creation.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/services/Trace.h"
#include "tests/game/cannons/UpgradableCannonKit.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

using cannon_test::BuiltCannon;
using cannon_test::CannonLevels;
using cannon_test::MakeCannon;
using player_test::PlayerFixture;

/// The trace of one test, read back once the test has done its part.
class TraceCapture {
public:
    // The process id keeps test processes running side by side apart, and the serial number
    // separates captures within one process. The check is EXPECT because a gtest ASSERT returns
    // from the function and does not compile in a constructor.
    TraceCapture() {
        static int serial = 0;
        _path = std::filesystem::temp_directory_path() /
                ("cannon-actions-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".jsonl");
        EXPECT_TRUE(Trace::Open(_path.string()));
    }
    // The trace is closed before its file is removed. After a call to Events this is the second
    // Close. Tests declare the capture after the fixture, so it is destroyed first, and the
    // fixture's own creation is not part of the trace.
    ~TraceCapture() {
        Trace::Close();
        std::filesystem::remove(_path);
    }
    /// Closes the trace and returns its lines of that event.
    std::vector<nlohmann::json> Events(const std::string& name) {
        Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(_path);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["event"] == name) out.push_back(j);
        }
        return out;
    }

private:
    std::filesystem::path _path;
};

// Builds on the shared character without a joystick, since these tests move it with GoTo and act
// through the buttons. Its helpers put cannons on the stack or in the world and let contacts form,
// and the counters record what the player announces.
struct ActionsFixture : PlayerFixture {
    ActionsFixture() : PlayerFixture(false) {
        // Each listener is keyed by the address of a different member, which keeps the three
        // subscriptions distinct. Drops are stored as times, so their number is dropTimes.size()
        // and the merge test can measure the delay.
        player->OnDropResource.Add(&dropped, [this] { dropTimes.push_back(static_cast<float>(Time::time())); });
        player->OnDropAllResources.Add(&droppedAll, [this] { ++droppedAll; });
        player->OnTakeResource.Add(&taken, [this] { ++taken; });
    }

    /// A boxed cannon of that level, away from everything.
    BuiltCannon Boxed(int level, int traceId = 0) {
        // Levels count from 1 but the array from 0, so level 1 takes levels.level[0]. Level 3 is
        // the highest these tests use.
        BuiltCannon b = MakeCannon(world.scene(), &levels.level[level - 1], levels.list, {20, 0, 20});
        b.cannon->SetTraceId(traceId);
        return b;
    }
    /// Boxed and put on the character's stack.
    BuiltCannon Carried(int level, int traceId = 0) {
        BuiltCannon b = Boxed(level, traceId);
        stack->Add(b.cannon);
        return b;
    }
    /// A cannon of that level standing deployed at `at` (its zone on).
    BuiltCannon Deployed(int level, Vec3 at, int traceId = 0) {
        // Made boxed and then unpacked, so it goes through the real unfolding. Game time passes
        // here until it is deployed, which a test must allow for when it is timing a button
        // refresh.
        BuiltCannon b = MakeCannon(world.scene(), &levels.level[level - 1], levels.list, at);
        b.cannon->SetTraceId(traceId);
        world.Step();
        b.cannon->UnpackCannon();
        EXPECT_GE(world.StepUntil([&] { return b.cannon->IsDeployed(); }, 2), 0);
        // A frame of 1/60 s may hold no physics step of 0.02 s, but two frames last 0.033 s and
        // hold at least one, so the contact with the character has been reported on return.
        world.Step(2);  // the zone's first physics step
        return b;
    }
    /// A deploy zone around `at`.
    GameObject* DeployZone(Vec3 at = {0, 0, 0}, float radius = 1.5f) {
        GameObject* zone = nullptr;
        world.scene().Build([&] {
            zone = world.Create("DeployZone");
            zone->transform().SetPosition(at);
            auto* zoneVolume = zone->AddComponent<SphereCollider>();
            zoneVolume->SetIsTrigger(true);
            zoneVolume->SetRadius(radius);
            zone->AddComponent<CannonDeployZone>();
        });
        // Two frames again, so that a character standing at this place is known to be in the zone
        // before the test looks at the buttons.
        world.Step(2);
        return zone;
    }
    /// Shown: popped in and accepting clicks. Hidden: refusing them.
    struct Shown {
        bool drop, merge, pickUp;
        // Comparing the three states as one value makes a test state the whole button set, so a
        // button shown by mistake fails as surely as one that is missing.
        bool operator==(const Shown&) const = default;
    };
    Shown Buttons() const {
        return {dropButton->IsInteractable(), mergeButton->IsInteractable(), pickUpButton->IsInteractable()};
    }

    CannonLevels levels;
    int dropped = 0, droppedAll = 0, taken = 0;
    std::vector<float> dropTimes;  ///< game time of each OnDropResource
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ActionsFixture. Without it a failed comparison would print raw bytes.
void PrintTo(const ActionsFixture::Shown& s, std::ostream* os) {
    *os << "{drop " << s.drop << ", merge " << s.merge << ", pickUp " << s.pickUp << "}";
}

// The button sets these tests expect. Deploy is not combined with the other two: a deployed cannon
// in reach hides it and offers pick-up, and merge where levels match.
constexpr ActionsFixture::Shown kNone{false, false, false};
constexpr ActionsFixture::Shown kDrop{true, false, false};
constexpr ActionsFixture::Shown kPickUp{false, false, true};
constexpr ActionsFixture::Shown kMergeAndPickUp{false, true, true};

TEST(PlayerCannonActionsTest, BeforeTheFirstFrameTheButtonsAreHiddenAtOnceAndRefuseClicks) {
    ActionsFixture f;  // the fixture has run the first frame
    for (MyButton* b : {f.dropButton, f.mergeButton, f.pickUpButton}) {
        EXPECT_EQ(b->transform().localScale(), (Vec3{0, 0, 0})) << b->gameObject().name();
        EXPECT_FALSE(b->IsInteractable());
    }
    // A carried cannon gives the hidden button something to deploy, so the unchanged count shows
    // that the click was refused and not merely without effect.
    f.Carried(1);
    f.world.StepSeconds(0.6f);
    f.dropButton->ClickButton();
    EXPECT_EQ(f.stack->Count(), 1) << "a hidden deploy button deploys nothing";
}

TEST(PlayerCannonActionsTest, DeployTakesTheCannonUnderAPackAndLeavesThePack) {
    ActionsFixture f;
    TraceCapture trace;
    BuiltCannon cannon = f.Carried(1, 41);
    BulletPack* pack = f.Pack();
    // The pack goes on after the cannon and so lies above it. Deploying must look past the top
    // item for a cannon, and the pack has to remain as item 0.
    f.stack->Add(pack);
    f.world.StepSeconds(0.6f);
    f.DeployZone();
    ASSERT_TRUE(f.player->InDeployZone());
    EXPECT_EQ(f.Buttons(), kDrop);

    f.dropButton->ClickButton();
    ASSERT_EQ(f.stack->Count(), 1);
    EXPECT_EQ(f.stack->Peek(0), pack);
    // A deploy announces its drop within the click, unlike a merge, which announces it on arrival.
    EXPECT_EQ(f.dropTimes.size(), 1u);
    EXPECT_EQ(f.droppedAll, 0) << "the pack is still carried";
    EXPECT_EQ(f.Buttons(), kNone) << "every action hides the buttons";

    f.world.StepSeconds(0.25f);
    Transform& t = cannon.cannon->transform();
    EXPECT_NEAR((t.position() - f.dropPoint->position()).Length(), 0, 1e-3f);
    const Vec3 e = t.localEulerAngles();
    // The angle is read back in the range from 0 to 360, so a turn of -90 degrees appears as 270.
    EXPECT_NEAR(e.y, 270, 0.1f) << "turned to (0, -90, 0)";
    EXPECT_FALSE(cannon.cannon->IsDeployed()) << "unfolding";
    ASSERT_GE(f.world.StepUntil([&] { return cannon.cannon->IsDeployed(); }, 1.2f), 0);
    EXPECT_FALSE(pack->GetComponent<Cannon>());

    const auto deployed = trace.Events("CannonDeployed");
    ASSERT_EQ(deployed.size(), 1u);
    EXPECT_EQ(deployed[0]["id"], 41);
    EXPECT_EQ(deployed[0]["level"], 1);
}

TEST(PlayerCannonActionsTest, TwoCannonsDeployOnePerPressAndTheButtonIsBackAfterTheRefresh) {
    ActionsFixture f;
    // The shared drop point is 2 m ahead, where the deployed cannon would come within reach and
    // hide the deploy button that the second press needs. At 6 m it does not.
    f.dropPoint->SetLocalPosition({0, 0, 6});  // the deployed cannon stays out of reach
    BuiltCannon lower = f.Carried(1, 1);
    // Added last, so it lies on top and goes first. The different levels show that deploying goes
    // by position in the stack.
    BuiltCannon upper = f.Carried(2, 2);
    f.world.StepSeconds(0.6f);
    f.DeployZone();
    ASSERT_EQ(f.Buttons(), kDrop);

    f.dropButton->ClickButton();
    ASSERT_EQ(f.stack->Count(), 1);
    EXPECT_EQ(f.stack->Peek(0), lower.cannon) << "the top one went";
    // The two waits enclose the 1.4 s refresh: at 1.35 s the buttons must still be hidden, and at
    // 1.45 s they must be back.
    f.world.StepSeconds(1.35f);
    EXPECT_EQ(f.Buttons(), kNone);
    f.world.StepSeconds(0.1f);
    EXPECT_EQ(f.Buttons(), kDrop) << "back 1.4 s after the press, recomputed";
    EXPECT_TRUE(upper.cannon->IsDeployed());
    EXPECT_TRUE(f.player->PickableCannons().empty());

    f.dropButton->ClickButton();
    EXPECT_EQ(f.stack->Count(), 0);
    EXPECT_EQ(f.dropTimes.size(), 2u);
    EXPECT_EQ(f.droppedAll, 1) << "the last cannon left the stack empty";
    f.world.StepSeconds(1.5f);
    EXPECT_EQ(f.Buttons(), kNone) << "nothing left to deploy";
}

TEST(PlayerCannonActionsTest, NextToADeployedCannonDeployIsHiddenAndPickUpNeedsRoom) {
    struct Case {
        const char* name;
        int packs;  ///< carried beside one boxed cannon; capacity 3
        ActionsFixture::Shown expected;
    };
    // The capacity is 3. One cannon and no packs leaves two places, so pick-up is offered. One
    // cannon and two packs fills the stack, so pick-up is refused, and deploy stays hidden because
    // of the cannon in reach.
    for (const Case& c : {Case{"room", 0, kPickUp}, Case{"full", 2, kNone}}) {
        SCOPED_TRACE(c.name);
        ActionsFixture f;
        f.Carried(2);
        for (int i = 0; i < c.packs; ++i) f.stack->Add(f.Pack());
        f.world.StepSeconds(0.6f);
        f.DeployZone();
        // A full stack does not hide deploy, so the later change in the buttons comes from the
        // deployed cannon alone.
        EXPECT_EQ(f.Buttons(), kDrop) << "nothing deployed in reach yet";
        f.Deployed(3, {1.5f, 0, 0});  // highest level: no merge
        EXPECT_EQ(f.player->PickableCannons().size(), 1u);
        EXPECT_EQ(f.Buttons(), c.expected);
    }
}

TEST(PlayerCannonActionsTest, MergeIsDecidedOnEnteringForTheLevelsCarriedThen) {
    ActionsFixture f;
    f.Carried(2);
    f.world.StepSeconds(0.6f);
    BuiltCannon deployed = f.Deployed(1, {1.5f, 0, 0});
    EXPECT_EQ(f.player->PickableCannons().size(), 1u);
    EXPECT_TRUE(f.player->UpgradableCannons().empty()) << "a level-2 cannon does not merge into a level 1";
    EXPECT_EQ(f.Buttons(), kPickUp);

    // A level-1 cannon taken on while inside does not add the merge.
    f.Carried(1);
    f.world.StepSeconds(0.6f);
    // Forces the buttons to be worked out again. The merge still does not appear, because the list
    // of upgradable cannons was settled on entry and a refresh only reads it.
    f.player->RefreshButtonsStates();
    f.world.Step();
    EXPECT_TRUE(f.player->UpgradableCannons().empty());
    EXPECT_EQ(f.Buttons(), kPickUp);

    // Leaving and entering again does.
    f.player->GoTo(Vec3{-10, 0, 0});
    f.world.Step(3);
    EXPECT_TRUE(f.player->PickableCannons().empty());
    EXPECT_EQ(f.Buttons(), kNone);
    f.player->GoTo(Vec3{0, 0, 0});
    f.world.Step(3);
    // ASSERT stops the test here if the list is empty, before the next line reads its first
    // element.
    ASSERT_EQ(f.player->UpgradableCannons().size(), 1u);
    EXPECT_EQ(f.player->UpgradableCannons()[0].Get(), deployed.upgrader);
    EXPECT_EQ(f.Buttons(), kMergeAndPickUp);
}

TEST(PlayerCannonActionsTest, MergingACannonOfSevenBulletsAddsThemAndALevelAndDropsAfterTheFlight) {
    ActionsFixture f;
    TraceCapture trace;
    BuiltCannon carried = f.Carried(1, 7);
    // Makes the carried cannon's count differ from the deployed one's 5, so the later total of 5 +
    // 7 = 12 shows that its actual bullets were moved over.
    carried.cannon->AddBullets(2);  // 5 + 2
    ASSERT_EQ(carried.cannon->CurrentBulletsCount(), 7);
    f.world.StepSeconds(0.6f);
    BuiltCannon deployed = f.Deployed(1, {1.5f, 0, 0}, 3);
    ASSERT_EQ(f.Buttons(), kMergeAndPickUp);

    // Game time at the press. The drop's time is compared with it below and must lie 0.2 s later,
    // within a frame and a half.
    const float pressed = static_cast<float>(Time::time());
    f.mergeButton->ClickButton();
    // A merge works in two stages. Settings, bullets and the stack change within the click, while
    // the visible model and the drop event wait until the carried cannon has flown over. The
    // checks before the next wait cover the first stage and those after it the second.
    EXPECT_EQ(deployed.cannon->Settings(), &f.levels.level[1]) << "the new level shoots at once";
    EXPECT_EQ(deployed.cannon->CurrentBulletsCount(), 12);
    EXPECT_FLOAT_EQ(deployed.range->radius(), 5);
    EXPECT_EQ(f.stack->Count(), 0);
    EXPECT_EQ(f.droppedAll, 1);
    EXPECT_TRUE(f.dropTimes.empty()) << "the drop comes when the merged cannon arrives";
    EXPECT_TRUE(f.player->UpgradableCannons().empty());
    EXPECT_EQ(f.Buttons(), kNone);
    EXPECT_EQ(deployed.cannon->View(), deployed.views[0]);

    ASSERT_GE(f.world.StepUntil([&] { return !f.dropTimes.empty(); }, 1), 0);
    EXPECT_NEAR(f.dropTimes[0] - pressed, 0.2f, 1.5f / 60);
    EXPECT_EQ(deployed.cannon->View(), deployed.views[1]);
    EXPECT_TRUE(deployed.views[1]->gameObject().activeSelf());
    EXPECT_FALSE(deployed.views[0]->gameObject().activeSelf());
    // The carried cannon ends shrunk to nothing at the deployed one's position, and stays in the
    // scene for a while after that.
    EXPECT_NEAR(carried.cannon->transform().localScale().x, 0, 1e-3f);
    EXPECT_NEAR((carried.cannon->transform().position() - deployed.root->transform().position()).Length(), 0, 1e-3f);

    // The object is about to be destroyed, so its life is followed through a Ref, which can be
    // asked whether it is still valid. The raw pointer in carried must not be used after that
    // point.
    Ref<Cannon> merged(carried.cannon);
    // The waits add up to 1.45 and then 1.55 s after the arrival, one on each side of the 1.5 s at
    // which it is destroyed. By then more than 1.4 s have also passed since the press, so the
    // buttons have been refreshed.
    f.world.StepSeconds(1.45f);
    EXPECT_TRUE(merged.IsValid()) << "destroyed 1.5 s after its arrival";
    f.world.StepSeconds(0.1f);
    EXPECT_FALSE(merged.IsValid());
    EXPECT_EQ(f.dropTimes.size(), 1u);
    // Still in reach: it can be picked up, and with nothing carried it offers no merge.
    EXPECT_EQ(f.Buttons(), kPickUp);

    const auto events = trace.Events("CannonMerged");
    ASSERT_EQ(events.size(), 1u);
    // The event carries the id of the deployed cannon, the one that remains, with its new level
    // and its bullet total after the merge.
    EXPECT_EQ(events[0]["id"], 3);
    EXPECT_EQ(events[0]["level"], 2);
    EXPECT_EQ(events[0]["bullets"], 12);
    EXPECT_EQ(events[0]["merged"], 7);
}

TEST(PlayerCannonActionsTest, OneMergePerPressIntoTheFirstCannonReached) {
    ActionsFixture f;
    BuiltCannon lower = f.Carried(1, 1);
    f.Carried(1, 2);
    f.world.StepSeconds(0.6f);
    // The cannons stand on opposite sides at equal distance, so only the order in which they came
    // into reach can decide which one is merged into.
    BuiltCannon first = f.Deployed(1, {1.5f, 0, 0}, 10);
    BuiltCannon second = f.Deployed(1, {-1.5f, 0, 0}, 11);
    ASSERT_EQ(f.player->UpgradableCannons().size(), 2u);

    f.mergeButton->ClickButton();
    EXPECT_EQ(first.upgrader->Level(), 2);
    EXPECT_EQ(second.upgrader->Level(), 1);
    ASSERT_EQ(f.stack->Count(), 1);
    EXPECT_EQ(f.stack->Peek(0), lower.cannon) << "the topmost level-1 cannon went";
    // The lower cannon is still carried, so the stack is not empty yet. The event comes with the
    // second merge below.
    EXPECT_EQ(f.droppedAll, 0);
    f.world.StepSeconds(1.45f);
    // The first cannon is now level 2 and no longer matches the level-1 cannon still carried. The
    // merge is offered because the second one does.
    EXPECT_EQ(f.Buttons(), kMergeAndPickUp) << "the second cannon is still a merge";

    f.mergeButton->ClickButton();
    EXPECT_EQ(second.upgrader->Level(), 2);
    EXPECT_EQ(f.stack->Count(), 0);
    EXPECT_EQ(f.droppedAll, 1);
}

TEST(PlayerCannonActionsTest, AMergedCannonIsWorthBothPurchasesAtTheBin) {
    ActionsFixture f;
    BuiltCannon carried = f.Carried(1, 1);
    carried.cannon->SetPaidPrice(40);
    f.world.StepSeconds(0.6f);
    BuiltCannon deployed = f.Deployed(1, {1.5f, 0, 0}, 10);
    // Each cannon is given a price of its own, and the merge must add them: 40 + 40 = 80 on the
    // cannon that remains.
    deployed.cannon->SetPaidPrice(40);
    f.mergeButton->ClickButton();
    ASSERT_EQ(deployed.upgrader->Level(), 2);
    EXPECT_EQ(deployed.cannon->PaidPrice(), 80);
}

TEST(PlayerCannonActionsTest, PickUpPacksTheCannonReachedLastAndTheButtonsWaitForTheRefresh) {
    ActionsFixture f;
    TraceCapture trace;
    // The character stands in a deploy zone throughout, yet carries nothing at first, so deploy
    // becomes possible only after the pick-ups.
    f.DeployZone();
    BuiltCannon older = f.Deployed(1, {1.5f, 0, 0}, 20);
    BuiltCannon newer = f.Deployed(2, {-1.5f, 0, 0}, 21);
    // The list keeps the order of reaching: older first, newer last. Pick-up takes from the end,
    // while a merge takes from the front.
    ASSERT_EQ(f.player->PickableCannons().size(), 2u);
    ASSERT_EQ(f.Buttons(), kPickUp);

    f.pickUpButton->ClickButton();
    ASSERT_EQ(f.stack->Count(), 1);
    EXPECT_EQ(f.stack->Peek(0), newer.cannon);
    EXPECT_EQ(f.taken, 1);
    EXPECT_FALSE(newer.cannon->IsDeployed());
    EXPECT_FALSE(newer.zone->enabled());
    ASSERT_EQ(f.player->PickableCannons().size(), 1u);
    // The picked cannon leaves the list within the click, without waiting for physics to report
    // the exit. Otherwise a second press could find a cannon that is already on the stack.
    EXPECT_EQ(f.player->PickableCannons()[0].Get(), older.upgrader);
    EXPECT_TRUE(older.cannon->IsDeployed());

    // The switched-off zone reports the character's exit on the next physics step; the buttons
    // stay hidden all the same until the refresh.
    f.world.StepSeconds(1.35f);
    EXPECT_EQ(f.Buttons(), kNone);
    f.world.StepSeconds(0.1f);
    // The carried cannon is level 2 and the one in reach level 1, so no merge is offered either.
    EXPECT_EQ(f.Buttons(), kPickUp) << "the older one is still in reach; a deploy is not offered beside it";

    f.pickUpButton->ClickButton();
    EXPECT_EQ(f.stack->Count(), 2);
    f.world.StepSeconds(1.45f);
    EXPECT_EQ(f.Buttons(), kDrop) << "nothing in reach, cannons carried, in the deploy zone";

    const auto events = trace.Events("CannonPickedUp");
    ASSERT_EQ(events.size(), 2u);
    // The events follow the order of the presses, so the cannon reached last comes first.
    EXPECT_EQ(events[0]["id"], 21);
    EXPECT_EQ(events[1]["id"], 20);
}

TEST(PlayerCannonActionsTest, APickUpPressedOnceTheStackHasFilledTakesNothing) {
    ActionsFixture f;
    BuiltCannon deployed = f.Deployed(1, {1.5f, 0, 0});
    ASSERT_EQ(f.Buttons(), kPickUp);
    // No frame runs between filling the stack and the click, so the button does not get a timed
    // refresh. The action itself has to check for room and leave the cannon as it was.
    for (int i = 0; i < 3; ++i) f.stack->Add(f.Pack());  // filled while the button was up
    f.pickUpButton->ClickButton();
    EXPECT_EQ(f.stack->Count(), 3);
    EXPECT_EQ(f.taken, 0);
    EXPECT_TRUE(deployed.cannon->IsDeployed());
    EXPECT_EQ(f.player->PickableCannons().size(), 1u);
}

TEST(PlayerCannonActionsTest, AtCreationOneBlackDiscIsDrawnWhereTheCharacterStood) {
    ActionsFixture f;  // created at the origin; nothing has rendered yet
    f.world.scene().Build([&] {
        GameObject* cam = f.world.Create("Main Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().LookAt({0, 0, 0});
    });
    RenderSystem& render = f.world.scene().GetOrAddSystem<RenderSystem>();
    // Moved before the first rendered frame, so a disc around the origin can only come from the
    // position at creation, not from where the character is now.
    f.player->GoTo(Vec3{5, 0, 5});
    f.world.Step();
    const ImmediateDrawList& first = render.frame().immediate;
    ASSERT_GT(first.triangleCount(), 0);
    // The distance is taken in x and y only and z must be 0, so the disc stands upright in the XY
    // plane. The limit of 1.001 allows for rounding at the rim.
    for (const ImmediateVertex& v : first.vertices()) {
        EXPECT_LE((Vec3{v.position.x, v.position.y, 0}.Length()), 1.001f) << "radius 1 round the creation spot";
        EXPECT_NEAR(v.position.z, 0, 1e-4f) << "facing the character's forward";
        EXPECT_EQ(v.rgba, 0xff000000u) << "opaque black";
    }
    // The draw list is read again after a second frame, and must be empty by then.
    f.world.Step();
    EXPECT_EQ(render.frame().immediate.triangleCount(), 0) << "drawn once";
}

}  // namespace
}  // namespace sf
