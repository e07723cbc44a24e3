// The wallet: totals, refusals, the order of its events, what reaches the store and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ResourceHandler.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// Drives the static wallet through its public calls and compares the total in memory, the events
// raised and the integer in the preference store. A total is read from the store on first use and
// then lives in static state, so StaticState::ResetAll stands for a restart: totals and
// subscribers go, the store stays. Table rows therefore reset first, seed the store next, then
// subscribe a recorder and make the call. In another order a row would lose its recorder or read
// the total left by the row before.
constexpr const char* kMoneyKey = "DataValue Money";

// Every wallet event, in the order raised, as "Event Kind value".
class WalletEvents {
public:
    // The recorder's own address is the key of each subscription, and the lambdas write through
    // it. It must stay where it was built: a copy would not be subscribed and would record
    // nothing.
    WalletEvents() {
        ResourceHandler::OnValueSet.Add(this, [this](ResourceType t, int32_t v) { Record("Set", t, v); });
        ResourceHandler::OnValueAdded.Add(this, [this](ResourceType t, int32_t v) { Record("Added", t, v); });
        ResourceHandler::OnValueSubtracted.Add(this, [this](ResourceType t, int32_t v) { Record("Subtracted", t, v); });
        ResourceHandler::OnValueChanged.Add(this, [this](ResourceType t, int32_t v) { Record("Changed", t, v); });
    }
    // Runs at the end of each scope or table row, so the static events keep no pointer to a dead
    // recorder and the next row starts with an empty list.
    ~WalletEvents() {
        ResourceHandler::OnValueSet.Remove(this);
        ResourceHandler::OnValueAdded.Remove(this);
        ResourceHandler::OnValueSubtracted.Remove(this);
        ResourceHandler::OnValueChanged.Remove(this);
    }
    std::vector<std::string> lines;

private:
    void Record(const char* what, ResourceType t, int32_t v) {
        // Adding 30 to a total of 100 gives "Added Money 30" and then "Changed Money 130": the
        // first carries the amount, the second the new total.
        lines.push_back(std::string(what) + " " + std::string(Enums::Name(t)) + " " + std::to_string(v));
    }
};

using Lines = std::vector<std::string>;

class ResourceHandlerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees the store of another.
    TestWorld world;
};

TEST_F(ResourceHandlerTest, AFreshInstallReadsZeroWithoutWritingTheStore) {
    // The read makes an entry in memory with total 0 but leaves the key absent.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 0);
    EXPECT_FALSE(world.prefs().HasKey(kMoneyKey));
    ResourceHandler::SaveData();  // the entry exists now, so saving writes it
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), 0);
}

TEST_F(ResourceHandlerTest, SubtractingTakesOnlyWhatTheTotalCovers) {
    struct Case {
        int32_t total;
        int32_t amount;
        bool taken;
        int32_t left;
        Lines events;
    };
    // The limit is inclusive: 50 from 50 leaves 0. Taking 50 from 49 is refused whole, with no
    // partial take and no event. Taking 0 succeeds and still raises both events, with the total
    // unchanged.
    const Case cases[] = {
        {50, 50, true, 0, {"Subtracted Money 50", "Changed Money 0"}},
        {49, 50, false, 49, {}},
        {49, 0, true, 49, {"Subtracted Money 0", "Changed Money 49"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " - " + std::to_string(c.amount));
        StaticState::ResetAll();
        world.prefs().SetInt(kMoneyKey, c.total);
        WalletEvents events;
        EXPECT_EQ(ResourceHandler::TrySubtractResource(ResourceType::Money, c.amount, false), c.taken);
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.left);
        EXPECT_EQ(events.lines, c.events);
        EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), c.total) << "autoSave off leaves the store alone";
    }
}

TEST_F(ResourceHandlerTest, NegativeAmountsLogTheirErrorAndChangeNothing) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a row reaches the
        // wallet through its static calls and cannot use the fixture's world.
        void (*call)();
        const char* error;
    };
    const Case cases[] = {
        {"add", [] { ResourceHandler::AddResource(ResourceType::Money, -1, true); },
         "ArgumentOutOfRange_BadAddedValue"},
        {"subtract", [] { EXPECT_FALSE(ResourceHandler::TrySubtractResource(ResourceType::Money, -1, true)); },
         "ArgumentOutOfRange_BadSubtractedValue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticState::ResetAll();
        world.prefs().SetInt(kMoneyKey, 100);
        // Memory and store are made to differ on purpose. If both held 100, a save by the refused
        // call would leave no trace.
        ResourceHandler::AddResource(ResourceType::Money, 5, false);  // 105 in memory, 100 stored
        WalletEvents events;
        // Opened after the setup, so the count of one below covers the refused call alone.
        LogCapture log;
        c.call();
        // ASSERT leaves the test here if the list is empty, before the lines below index its first
        // element.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, c.error);
        EXPECT_TRUE(events.lines.empty());
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 105);
        EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), 100) << "the failed call must not save";
    }
}

TEST_F(ResourceHandlerTest, AnUnsavedAdditionIsLostAtTheNextRunAndASavedOneIsKept) {
    world.prefs().SetInt(kMoneyKey, 100);
    {
        // The inner scope unsubscribes this recorder before the reset that follows it.
        WalletEvents events;
        ResourceHandler::AddResource(ResourceType::Money, 30, false);
        EXPECT_EQ(events.lines, (Lines{"Added Money 30", "Changed Money 130"}));
    }
    StaticState::ResetAll();  // the next run over the same store
    // The 30 was only in memory, so the first use after the reset loads the stored 100 again.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 100);

    // Starts from the reloaded 100, so autoSave writes 130 and the next reset cannot lose it.
    ResourceHandler::AddResource(ResourceType::Money, 30, true);
    StaticState::ResetAll();
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 130);
}

TEST_F(ResourceHandlerTest, SavingAKindNeverUsedWritesNothing) {
    ResourceHandler::AddResource(ResourceType::Money, 7, false);
    // Naming a kind that has no entry in memory must not create one. The general save after it
    // would otherwise write a 0 for Resource3.
    ResourceHandler::SaveData(ResourceType::Resource3);
    ResourceHandler::SaveData();
    EXPECT_FALSE(world.prefs().HasKey("DataValue Resource3"));
    EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), 7);
}

TEST_F(ResourceHandlerTest, LoadAndResetWalkThePanelsListInOrder) {
    const ResourceData money(ResourceType::Money, 0, "coin", "coin");
    const ResourceData second(ResourceType::Resource2, 0, "gem", "gem");
    // The list puts Resource2 ahead of Money, and the events below must come in that same order.
    const std::vector<const ResourceData*> listed = {&second, &money};
    // The handler gets the address of this local list, whose elements point at the two local data
    // objects. All of them stay alive until the last call of the test.
    ResourceHandler::SetAllResourceData(&listed);
    world.prefs().SetInt(kMoneyKey, 40);
    world.prefs().SetInt("DataValue Resource2", 3);
    world.prefs().SetInt("DataValue Resource3", 9);

    ResourceHandler::LoadAllData();  // nobody listens: nothing is raised, nothing breaks
    WalletEvents events;
    // Loading again raises Set for both listed kinds although their totals are already in memory
    // and have not changed.
    ResourceHandler::LoadAllData();
    EXPECT_EQ(events.lines, (Lines{"Set Resource2 3", "Set Money 40"}));

    events.lines.clear();
    // A reset takes the whole total away as an ordinary subtraction, so listeners hear Subtracted
    // 3 and Changed 0 for Resource2 before Money is touched. It also saves the zeros.
    ResourceHandler::ResetAllData();
    EXPECT_EQ(events.lines,
              (Lines{"Subtracted Resource2 3", "Changed Resource2 0", "Subtracted Money 40", "Changed Money 0"}));
    EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), 0);
    EXPECT_EQ(world.prefs().GetInt("DataValue Resource2", -1), 0);
    EXPECT_EQ(world.prefs().GetInt("DataValue Resource3", -1), 9) << "an unlisted kind is left alone";
}

TEST_F(ResourceHandlerTest, AdditionsStopAtTheLargestTotalAndNothingNegativeIsSaved) {
    // The largest int32_t; one more would overflow.
    constexpr int32_t kMax = 2147483647;
    struct Case {
        const char* name;
        int32_t saved;
        std::vector<int32_t> added;  // each with autoSave, as the money command and the win reward do
        int32_t total;
        Lines events;
        int errors;
    };
    // An addition is cut to the room that is left, and Added reports the part taken, not the part
    // asked for. With 10 of room, adding 25 raises "Added Money 10" and logs one error, while
    // adding 10 fits exactly and logs none. A full wallet still raises both events, with an added
    // amount of 0.
    const Case cases[] = {
        {"two money commands of the largest amount",
         0,
         {kMax, kMax},
         kMax,
         {"Added Money 2147483647", "Changed Money 2147483647", "Added Money 0", "Changed Money 2147483647"},
         1},
        {"a saved wallet near the limit plus a reward",
         kMax - 10,
         {25},
         kMax,
         {"Added Money 10", "Changed Money 2147483647"},
         1},
        {"exactly up to the limit", kMax - 10, {10}, kMax, {"Added Money 10", "Changed Money 2147483647"}, 0},
        {"a full wallet plus one", kMax, {1}, kMax, {"Added Money 0", "Changed Money 2147483647"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticState::ResetAll();
        world.prefs().SetInt(kMoneyKey, c.saved);
        WalletEvents events;
        LogCapture log;
        for (int32_t amount : c.added) ResourceHandler::AddResource(ResourceType::Money, amount, true);
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.total);
        EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), c.total);
        EXPECT_EQ(events.lines, c.events);
        EXPECT_EQ(log.ErrorCount(), c.errors);
        // Rows that fit exactly log nothing, so the text is looked for only where something was
        // cut off.
        if (c.errors) {
            EXPECT_TRUE(log.Contains("would overflow", LogLevel::Error));
        }
    }
}

TEST_F(ResourceHandlerTest, ANegativeSavedTotalCountsAsZero) {
    struct Case {
        const char* name;
        void (*call)();
        int32_t total;
    };
    // Whichever call touches the kind first meets the bad total, so each way in has its own row.
    // Adding 5 counts from 0 and gives 5; taking 1 from 0 is refused; taking 0 is granted.
    const Case cases[] = {
        {"read", [] { ResourceHandler::GetResourceCount(ResourceType::Money); }, 0},
        {"add", [] { ResourceHandler::AddResource(ResourceType::Money, 5, true); }, 5},
        // The smallest int minus anything would wrap round to a large positive total.
        {"subtract", [] { EXPECT_FALSE(ResourceHandler::TrySubtractResource(ResourceType::Money, 1, true)); }, 0},
        {"subtract nothing", [] { EXPECT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 0, true)); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticState::ResetAll();
        // The smallest int32_t, written as a subtraction because 2147483648 does not fit an int
        // literal.
        world.prefs().SetInt(kMoneyKey, -2147483647 - 1);
        LogCapture log;
        c.call();
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), c.total);
        EXPECT_TRUE(log.Contains("negative", LogLevel::Error));
        // The plain read does not save by itself, so this call puts the corrected total over the
        // negative one in every row.
        ResourceHandler::SaveData();
        EXPECT_EQ(world.prefs().GetInt(kMoneyKey, -1), c.total);
    }
}

TEST_F(ResourceHandlerTest, AResetBetweenTestsDropsSubscribersAndTotals) {
    int calls = 0;
    // Never removed by hand: the reset below has to drop it.
    ResourceHandler::OnValueChanged.Add(&calls, [&calls](ResourceType, int32_t) { ++calls; });
    ResourceHandler::AddResource(ResourceType::Money, 10, false);
    StaticState::ResetAll();
    ResourceHandler::AddResource(ResourceType::Money, 10, false);
    // Had the subscription survived the reset, the second addition would have made this 2.
    EXPECT_EQ(calls, 1);
    // The first 10 was never saved, so the second addition starts from 0 and not from 10.
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 10);
}

}  // namespace
}  // namespace sf
