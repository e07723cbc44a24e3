// The autoplay player's rules on hand-made views: where a carried cannon goes, what the
// wallet allows, what the tutorial's arrow and the windows ask for, and the idle persona.
#include <gtest/gtest.h>

#include <string>

#include "game/bot/BotBrain.h"

namespace sf {
namespace {

// A level seen from above: one straight route down the middle, a pad on it and one far off,
// a cannon machine and a bullet machine, the character between them.
BotView PlayingView() {
    BotView v;
    v.levelShown = true;
    v.character = {0, 0, -5};
    v.stackCapacity = 3;
    v.routes = {{{0, 0, 20}, {0, 0, -10}}};
    v.freeDeployZones = {{15, 0, -8}, {1, 0, 5}};
    BotView::Shop cannons;
    cannons.makesCannons = true;
    cannons.open = true;
    cannons.cost = 40;
    cannons.payZone = {10, 0, -6};
    cannons.pickup = {9, 0, -2};
    BotView::Shop packs;
    packs.open = true;
    packs.cost = 10;
    packs.payZone = {-10, 0, -6};
    packs.pickup = {-9, 0, -2};
    v.shops = {cannons, packs};
    return v;
}

// The brain plays past the start of the level first: tap to play, then the lift.
BotBrain Started(BotPersona persona) {
    BotBrain brain(persona);
    BotView start = PlayingView();
    start.tapToPlay = true;
    start.buttons = {"TapToPlayButton"};
    EXPECT_STREQ(brain.Decide(start).press, "TapToPlayButton");
    EXPECT_TRUE(brain.Decide(PlayingView()).tap);
    return brain;
}

TEST(BotBrainTest, ACarriedCannonGoesToThePadTheRoutePassesAndIsDeployedThere) {
    BotBrain brain = Started(BotPersona::Careful());
    BotView v = PlayingView();
    v.stackCount = 1;
    v.cannonsCarried = {1};
    const BotIntent intent = brain.Decide(v);
    EXPECT_STREQ(intent.rule, "deploy");
    EXPECT_FLOAT_EQ(intent.to.x, 1);
    EXPECT_FLOAT_EQ(intent.to.z, 5);
    EXPECT_STREQ(intent.press, "DropButton");
}

TEST(BotBrainTest, ACarriedCannonMergesIntoAStandingOneOfItsLevelButNotPastTheTopLevel) {
    BotBrain brain = Started(BotPersona::Careful());
    BotView v = PlayingView();
    v.stackCount = 1;
    v.cannonsCarried = {2};
    v.cannons = {{{15, 0, -8}, 1, 15, 15, 6}, {{1, 0, 5}, 2, 25, 25, 7}};
    v.freeDeployZones.clear();
    BotIntent intent = brain.Decide(v);
    EXPECT_STREQ(intent.rule, "merge");
    EXPECT_FLOAT_EQ(intent.to.x, 1);
    EXPECT_STREQ(intent.press, "MergeButton");

    v.cannonsCarried = {3};
    v.cannons[1].level = 3;
    intent = brain.Decide(v);
    EXPECT_STRNE(intent.rule, "merge");
}

TEST(BotBrainTest, NothingIsBoughtThatTheWalletCannotPay) {
    for (const BotPersona& persona : {BotPersona::Careful(), BotPersona::Greedy()}) {
        SCOPED_TRACE(persona.name);
        BotBrain brain = Started(persona);
        BotView v = PlayingView();
        v.wallet = 39;
        EXPECT_STRNE(brain.Decide(v).rule, "buy cannon");
        v.wallet = 40;
        EXPECT_STREQ(brain.Decide(v).rule, "buy cannon");
    }
}

TEST(BotBrainTest, TheCarefulPlayerLoadsBeforeBuyingMoreAndTheGreedyOneBuysFirst) {
    BotView v = PlayingView();
    v.wallet = 60;
    v.cannons = {{{1, 0, 5}, 1, 5, 15, 6}};  // a third of a load left
    v.freeDeployZones = {{15, 0, -8}};
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "buy packs");
    EXPECT_STREQ(Started(BotPersona::Greedy()).Decide(v).rule, "buy cannon");
}

TEST(BotBrainTest, TheTutorialArrowComesBeforeEverythingButTheWindows) {
    BotBrain brain = Started(BotPersona::Careful());
    BotView v = PlayingView();
    v.wallet = 500;
    v.coins = {{0, 0, -4.5f}};
    v.arrow = Vec3{4, 2.5f, -2};
    BotIntent intent = brain.Decide(v);
    EXPECT_STREQ(intent.rule, "follow the arrow");
    EXPECT_FLOAT_EQ(intent.to.x, 4);
    EXPECT_FLOAT_EQ(intent.to.y, 0);
    v.victory = true;
    v.buttons = {"ContinueButton"};
    intent = brain.Decide(v);
    EXPECT_FALSE(intent.walk);
    EXPECT_STREQ(intent.press, "ContinueButton");
}

TEST(BotBrainTest, TheIdlePlayerTapsToPlayAndNeverWalks) {
    BotBrain brain = Started(BotPersona::Idle());
    BotView v = PlayingView();
    v.wallet = 500;
    v.coins = {{0, 0, -4}};
    v.enemies = {{0, 0, -9}};
    v.arrow = Vec3{4, 0, -2};
    const BotIntent intent = brain.Decide(v);
    EXPECT_FALSE(intent.walk);
    EXPECT_EQ(intent.press, nullptr);
    v.loss = true;
    EXPECT_STREQ(brain.Decide(v).press, "RestartButton");
}

TEST(BotBrainTest, TheStationIsVisitedOnceTheDefenceStandsAndItsRowIsPressedThere) {
    BotView v = PlayingView();
    v.wallet = 200;
    v.stationOpen = true;
    v.station = {8, 0, -9};
    v.prices = {{"SpeedButton", 50},
                {"CapacityButton", 50},
                {"DamageButton", 80},
                {"AssistantButton", 200},
                {"BaseHpButton", 120}};
    v.freeDeployZones.clear();
    v.cannons = {{{1, 0, 5}, 3, 40, 40, 8.5f}, {{15, 0, -8}, 3, 40, 40, 8.5f}};
    // Careful: the assistant costs all it has and the reserve stays, so damage, its first row
    // it can pay for with a cannon's price left over.
    BotIntent intent = Started(BotPersona::Careful()).Decide(v);
    EXPECT_STREQ(intent.rule, "upgrade");
    EXPECT_FLOAT_EQ(intent.to.x, 8);
    EXPECT_STREQ(intent.press, "DamageButton");
    // Greedy: the cheapest row first (of two alike, the one the careful order puts first).
    EXPECT_STREQ(Started(BotPersona::Greedy()).Decide(v).press, "CapacityButton");
    // With one plain cannon standing the careful player keeps its money for the defence; one
    // merged from four counts as the four that went into it.
    v.cannons.pop_back();
    v.cannons[0].level = 1;
    EXPECT_STRNE(Started(BotPersona::Careful()).Decide(v).rule, "upgrade");
    v.cannons[0].level = 3;
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "upgrade");
}

// The careful player hires an assistant once pack trips have taken much of its recent time,
// even with low loads and one cannon; with the same wallet and no trips behind it, it does not.
TEST(BotBrainTest, TheCarefulPlayerHiresAnAssistantWhenPackTripsTakeItsTime) {
    BotView v = PlayingView();
    v.stationOpen = true;
    v.station = {8, 0, -9};
    v.prices = {{"DamageButton", 80}, {"AssistantButton", 60}};
    v.cannons = {{{1, 0, 5}, 1, 3, 15, 6}};
    v.freeDeployZones.clear();
    v.wallet = 100;

    BotBrain idleHands = Started(BotPersona::Careful());
    EXPECT_STRNE(idleHands.Decide(v).press, "AssistantButton");

    BotBrain hauler = Started(BotPersona::Careful());
    BotView trip = v;
    trip.wallet = 0;
    trip.stackCount = 3;
    trip.packsCarried = 3;
    for (int i = 0; i < 300; ++i) {  // 30 s of loading
        trip.time = 0.1 * i;
        EXPECT_STREQ(hauler.Decide(trip).rule, "load");
    }
    EXPECT_GT(hauler.haulShare(), BotPersona::Careful().hireShare);
    v.time = 30;
    const BotIntent intent = hauler.Decide(v);
    EXPECT_STREQ(intent.rule, "upgrade");
    EXPECT_STREQ(intent.press, "AssistantButton");
    // Not with less than the price and the next loads.
    v.wallet = 70;
    EXPECT_STRNE(hauler.Decide(v).press, "AssistantButton");
}

// An enemy hitting the base that no loaded cannon reaches: the hand gun goes first, before a
// cannon far off that wants loading; once a loaded cannon reaches it, loading comes first.
TEST(BotBrainTest, AnEnemyAtTheBaseThatNoLoadedCannonReachesIsShotFirst) {
    BotView v = PlayingView();
    v.wallet = 30;
    v.cannons = {{{15, 0, -8}, 1, 0, 15, 6}};  // empty, and the enemy is out of its reach anyway
    v.freeDeployZones = {{1, 0, 5}};
    v.enemies = {{0, 0, -8}};  // two metres short of the route's end
    BotIntent intent = Started(BotPersona::Careful()).Decide(v);
    EXPECT_STREQ(intent.rule, "shoot");
    EXPECT_FLOAT_EQ(intent.to.z, -8);

    v.cannons = {{{1, 0, -8}, 1, 1, 15, 6}, {{15, 0, -8}, 1, 0, 15, 6}};
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "buy packs");
}

// An enemy at a building's attack slot hits the base, however far the slot lies from its
// route's end.
TEST(BotBrainTest, AnEnemyAtAnAttackSlotFarFromItsRoutesEndIsShotFirst) {
    BotView v = PlayingView();
    v.wallet = 30;
    v.cannons = {{{15, 0, -8}, 1, 0, 15, 6}};
    v.freeDeployZones = {{1, 0, 5}};
    v.enemies = {{6, 0, -12}};  // six metres from the route's end
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "buy packs");
    v.baseSlots = {{-6, 0, -12}, {6.5f, 0, -12}};
    const BotIntent intent = Started(BotPersona::Careful()).Decide(v);
    EXPECT_STREQ(intent.rule, "shoot");
    EXPECT_FLOAT_EQ(intent.to.x, 6);
}

// Where the bullet machine lies far from the defence, the careful player hires as soon as the
// defence stands, before any trip has been made; not where the machine is near, nor before the
// defence stands, nor ever as the player who does not hire.
TEST(BotBrainTest, TheCarefulPlayerHiresForALongHaulOnceTheDefenceStands) {
    BotView v = PlayingView();
    v.stationOpen = true;
    v.station = {8, 0, -9};
    v.prices = {{"DamageButton", 500}, {"AssistantButton", 60}};
    v.freeDeployZones.clear();
    v.wallet = 100;
    v.cannons = {{{1, 0, 5}, 3, 60, 40, 8.5f}};  // merged from four: the defence stands
    v.shops[1].pickup = {-9, 0, -2};             // 12 m from it
    EXPECT_STRNE(Started(BotPersona::Careful()).Decide(v).press, "AssistantButton");
    v.shops[1].pickup = {-20, 0, 30};  // 33 m from it
    const BotIntent intent = Started(BotPersona::Careful()).Decide(v);
    EXPECT_STREQ(intent.rule, "upgrade");
    EXPECT_STREQ(intent.press, "AssistantButton");
    EXPECT_STRNE(Started(BotPersona::CarefulWithoutHiring()).Decide(v).press, "AssistantButton");
    v.cannons[0].level = 1;
    EXPECT_STRNE(Started(BotPersona::Careful()).Decide(v).press, "AssistantButton");
}

// Packs waiting at a far machine (an assistant's) are left to the assistant while the cannons
// are loaded; they are fetched once a cannon runs low, and taken when they are close by.
TEST(BotBrainTest, WaitingPacksAreFetchedWhenACannonWantsThemOrTheyLieClose) {
    BotView v = PlayingView();
    v.freeDeployZones.clear();
    v.cannons = {{{1, 0, 5}, 3, 40, 40, 8.5f}};
    v.shops[1].hasItems = true;  // at (-9, -2), 9.5 m from the character
    EXPECT_STRNE(Started(BotPersona::Careful()).Decide(v).rule, "collect packs");
    v.cannons[0].bullets = 10;
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "collect packs");
    v.cannons[0].bullets = 40;
    v.character = {-5, 0, -2};
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "collect packs");
}

// A carried cannon with no free pad and no standing cannon of its level goes to the bin, so
// the hand gun can fire again; with a cannon of its level standing it is merged.
TEST(BotBrainTest, ACarriedCannonWithNowhereToGoIsTakenToTheBin) {
    BotView v = PlayingView();
    v.freeDeployZones.clear();
    v.stackCount = 1;
    v.cannonsCarried = {1};
    v.cannons = {{{1, 0, 5}, 3, 40, 40, 8.5f}, {{15, 0, -8}, 2, 25, 25, 7}};
    v.bin = Vec3{-12, 0, 8};
    BotIntent intent = Started(BotPersona::Careful()).Decide(v);
    EXPECT_STREQ(intent.rule, "bin");
    EXPECT_FLOAT_EQ(intent.to.x, -12);
    v.cannons[1].level = 1;
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "merge");
}

// The player who stops at level 2 neither merges a carried level-2 cannon nor picks one up to
// merge it; the careful one does both.
TEST(BotBrainTest, ThePlayerWithoutLevelThreeMergesUpToLevelTwoOnly) {
    BotView v = PlayingView();
    v.freeDeployZones.clear();
    v.stackCount = 1;
    v.cannonsCarried = {2};
    v.cannons = {{{1, 0, 5}, 2, 25, 25, 7}, {{15, 0, -8}, 1, 15, 15, 6}};
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "merge");
    EXPECT_STRNE(Started(BotPersona::CarefulWithoutLevel3()).Decide(v).rule, "merge");
    v.cannonsCarried = {1};
    EXPECT_STREQ(Started(BotPersona::CarefulWithoutLevel3()).Decide(v).rule, "merge");

    v.stackCount = 0;
    v.cannonsCarried.clear();
    v.cannons[1].level = 2;
    EXPECT_STREQ(Started(BotPersona::Careful()).Decide(v).rule, "pick up to merge");
    EXPECT_STRNE(Started(BotPersona::CarefulWithoutLevel3()).Decide(v).rule, "pick up to merge");
}

TEST(BotBrainTest, PersonasAreNamedAndNothingElseIs) {
    EXPECT_STREQ(BotPersona::Named("careful")->name, "careful");
    EXPECT_STREQ(BotPersona::Named("greedy")->name, "greedy");
    EXPECT_TRUE(BotPersona::Named("idle")->idle);
    EXPECT_FALSE(BotPersona::Named("careful-no-hire")->hires);
    EXPECT_EQ(BotPersona::Named("careful-no-level3")->mergeUpTo, 2);
    EXPECT_TRUE(BotPersona::Named("careful-no-level3")->hires);
    EXPECT_FALSE(BotPersona::Named("Careful").has_value());
    EXPECT_FALSE(BotPersona::Named("").has_value());
}

}  // namespace
}  // namespace sf
