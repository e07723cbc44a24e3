// Settings and level statistics: defaults of a fresh install, encodings, and which writes flush.
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/PlayerPrefs.h"
#include "game/saves/Settings.h"
#include "game/saves/Statistics.h"
#include "tests/game/saves/FlushTrackingStore.h"

namespace sf {
namespace {

// Routes PlayerPrefs to a store that counts flushes and keeps the flushed copy apart, so the tests
// can tell a write from a flush. TearDown detaches it before the member is destroyed.
class SettingsAndStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(&store); }
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    FlushTrackingStore store;
};

// With no key stored, vibration counts as on while the completed flag counts as off, so the two
// have different defaults. The player level starts at 1 but the level index at 0.
TEST_F(SettingsAndStatisticsTest, FreshInstallDefaults) {
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_EQ(store.saves, 0);
}

TEST_F(SettingsAndStatisticsTest, OnlyAStoredOneReadsAsOn) {
    struct Case {
        int stored;
        bool expected;
    };
    // The same object serves all cases because the getters read the store afresh on every call. A
    // stored 0 overrides vibration's default of on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        store.SetInt("Vibration", c.stored);
        store.SetInt("AllLevelsCompleted", c.stored);
        EXPECT_EQ(Settings::VibrationEnabled(), c.expected);
        EXPECT_EQ(Statistics::AllLevelsCompleted(), c.expected);
    }
}

TEST_F(SettingsAndStatisticsTest, VibrationIsWrittenAsZeroOrOneWithoutFlushing) {
    Settings::SetVibrationEnabled(false);
    // The default of -7 is a value that is never written here, so a missing key can't pass for a
    // stored 0.
    EXPECT_EQ(store.GetInt("Vibration", -7), 0);
    EXPECT_FALSE(Settings::VibrationEnabled());
    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(store.GetInt("Vibration", -7), 1);
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(store.saves, 0);
    // The value is in the live copy only; it becomes durable with the next flush of the store.
    EXPECT_FALSE(store.durable.HasKey("Vibration"));
}

TEST_F(SettingsAndStatisticsTest, EachStatisticsWriteIsFlushedWithItsValue) {
    struct Case {
        const char* key;
        std::function<void()> write;
        int stored;
        std::function<bool()> readsBack;
    };
    const Case cases[] = {
        {"Level", [] { Statistics::SetPlayerLevel(4); }, 4, [] { return Statistics::PlayerLevel() == 4; }},
        {"CurrentLevelNumber", [] { Statistics::SetCurrentLevelIndex(3); }, 3,
         [] { return Statistics::CurrentLevelIndex() == 3; }},
        {"AllLevelsCompleted", [] { Statistics::SetAllLevelsCompleted(true); }, 1,
         [] { return Statistics::AllLevelsCompleted(); }},
        {"AllLevelsCompleted", [] { Statistics::SetAllLevelsCompleted(false); }, 0,
         [] { return !Statistics::AllLevelsCompleted(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The flush count grows over the whole table, so each case is measured against its own
        // starting point: exactly one flush per write.
        const int savesBefore = store.saves;
        c.write();
        EXPECT_EQ(store.saves, savesBefore + 1);
        // The flush must come after the write, or the durable copy would miss it.
        EXPECT_EQ(store.durable.GetInt(c.key, -7), c.stored);
        EXPECT_TRUE(c.readsBack());
    }
}

// Unlike the savable values, these getters keep nothing in memory. A direct write of 9 shows at
// once, and deleting the key brings back the default of 1.
TEST_F(SettingsAndStatisticsTest, GettersFollowTheStoreOnEveryCall) {
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    store.SetInt("Level", 9);
    store.SetInt("CurrentLevelNumber", 2);
    EXPECT_EQ(Statistics::PlayerLevel(), 9);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 2);
    store.DeleteKey("Level");
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
}

}  // namespace
}  // namespace sf
