// Saved values: lazy loading, the key layout, the encodings and what survives into the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/saves/BoolDataValueSavable.h"
#include "game/saves/FloatDataValueSavable.h"
#include "game/saves/IntDataValueSavable.h"
#include "game/saves/StringDataValueSavable.h"
#include "tests/game/saves/FlushTrackingStore.h"

namespace sf {
namespace {

// Puts a fresh FlushTrackingStore behind PlayerPrefs for each test. GoogleTest builds a new
// fixture object per test, so no key or flush count carries over from one test to the next.
class DataValueSavableTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(&store); }
    // The store is a member of the fixture, so the global pointer is cleared here, before the
    // fixture is destroyed and the pointer would dangle.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    FlushTrackingStore store;
};

TEST_F(DataValueSavableTest, FreshInstallReadsEveryKindsDefaultWithoutWriting) {
    BoolDataValueSavable tutorial("TutorialIsDone");
    IntDataValueSavable money("Money");
    FloatDataValueSavable volume("Volume");
    StringDataValueSavable name("Name");

    EXPECT_FALSE(tutorial.Value());
    EXPECT_EQ(money.Value(), 0);
    EXPECT_EQ(volume.Value(), 0.0f);
    EXPECT_EQ(name.Value(), "");
    // The reads above have already returned their defaults, so a key found here would mean that a
    // default was written back on load.
    for (const char* key : {"DataValue TutorialIsDone", "DataValue Money", "DataValue Volume", "DataValue Name"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(DataValueSavableTest, SaveWritesUnderThePrefixedKeyInEachKindsEncoding) {
    BoolDataValueSavable on("On");
    BoolDataValueSavable off("Off");
    IntDataValueSavable money("Money");
    FloatDataValueSavable ratio("Ratio");
    StringDataValueSavable name("Name");
    (void)on.Value(), (void)off.Value(), (void)money.Value(), (void)ratio.Value(), (void)name.Value();
    // The values were all read just above. The first read loads from the store and would replace a
    // value set before it.
    on.SetValue(true);
    off.SetValue(false);
    money.SetValue(-42);
    ratio.SetValue(2.5f);
    name.SetValue("Ada");
    on.Save(), off.Save(), money.Save(), ratio.Save(), name.Save();

    // The store has no bool type: true goes in as the integer 1 and false as 0. The other kinds
    // keep their own type, so the money is an int32_t and the ratio a float.
    EXPECT_EQ(*store.live.Find("DataValue On"), PreferenceValue(int32_t{1}));
    EXPECT_EQ(*store.live.Find("DataValue Off"), PreferenceValue(int32_t{0}));
    EXPECT_EQ(*store.live.Find("DataValue Money"), PreferenceValue(int32_t{-42}));
    EXPECT_EQ(*store.live.Find("DataValue Ratio"), PreferenceValue(2.5f));
    EXPECT_EQ(*store.live.Find("DataValue Name"), PreferenceValue(std::string("Ada")));
    EXPECT_EQ(store.saves, 0) << "saving a value must not flush the store";
}

// The stored value must equal the integer 1; other non-zero numbers don't count as true. A 1
// stored as a float reads as false too, and so does a 1 under the bare name without the "DataValue
// " prefix.
TEST_F(DataValueSavableTest, BoolReadsTrueOnlyForAStoredOne) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // get the store as an argument.
        void (*write)(IPreferenceStore&);
        bool expected;
    };
    const Case cases[] = {
        {"1", [](IPreferenceStore& s) { s.SetInt("DataValue TutorialIsDone", 1); }, true},
        {"0", [](IPreferenceStore& s) { s.SetInt("DataValue TutorialIsDone", 0); }, false},
        {"2", [](IPreferenceStore& s) { s.SetInt("DataValue TutorialIsDone", 2); }, false},
        {"-1", [](IPreferenceStore& s) { s.SetInt("DataValue TutorialIsDone", -1); }, false},
        {"float 1", [](IPreferenceStore& s) { s.SetFloat("DataValue TutorialIsDone", 1.0f); }, false},
        {"key without prefix", [](IPreferenceStore& s) { s.SetInt("TutorialIsDone", 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the wipe, the last case would still find the float of the case before it under
        // the prefixed key, and would not test a missing key.
        store.DeleteAll();
        c.write(store);
        // A new object per case, since a value that has been read once stays in memory and would
        // hide the next case's write.
        BoolDataValueSavable tutorial("TutorialIsDone");
        EXPECT_EQ(tutorial.Value(), c.expected);
    }
}

// The first Value() call fetches 7 from the store and keeps it, so the 99 written behind the
// object's back is not seen.
TEST_F(DataValueSavableTest, LoadsOnFirstReadOnlyAndKeepsItsValueAfterwards) {
    IntDataValueSavable money("Money");
    // Written after construction: construction must not have read the store.
    store.SetInt("DataValue Money", 7);
    EXPECT_EQ(money.Value(), 7);
    store.SetInt("DataValue Money", 99);
    EXPECT_EQ(money.Value(), 7) << "later reads come from memory";
}

// Listeners are told about calls to SetValue, not about differences: setting 5 over a loaded 5
// still raises the event. The lazy load on first read stays silent.
TEST_F(DataValueSavableTest, SetValueRaisesOnceWithTheNewValueEvenWhenUnchanged) {
    IntDataValueSavable money("Money");
    store.SetInt("DataValue Money", 5);
    std::vector<int> seen;
    // The address of the vector doubles as the subscriber's key; the same address is passed to
    // Remove further down.
    money.OnChangeValue.Add(&seen, [&seen](int v) { seen.push_back(v); });
    EXPECT_EQ(money.Value(), 5);
    EXPECT_TRUE(seen.empty()) << "loading is not a change";

    money.SetValue(5);
    EXPECT_EQ(seen, std::vector<int>{5});
    money.SetValue(8);
    EXPECT_EQ(seen, (std::vector<int>{5, 8}));
    EXPECT_EQ(money.Value(), 8);
    // Memory holds 8 by now while the store still has the 5 from the start, because only Save()
    // writes.
    EXPECT_EQ(store.GetInt("DataValue Money", 0), 5) << "setting does not write";

    money.OnChangeValue.Remove(&seen);
    money.SetValue(9);
    // The set to 9 came after the removal, so the list stays at the two entries 5 and 8.
    EXPECT_EQ(seen.size(), 2u);
}

// Each block stands for one run: its objects die at the closing brace, while the fixture's store
// lives on. What the second block reads can therefore only come from what Save() wrote in the
// first.
TEST_F(DataValueSavableTest, SavedValuesReachTheNextRunAndUnsavedOnesDoNot) {
    {  // first run
        IntDataValueSavable money("Money");
        IntDataValueSavable baseHp("BaseHP");
        StringDataValueSavable name("Name");
        FloatDataValueSavable ratio("Ratio");
        BoolDataValueSavable tutorial("TutorialIsDone");
        // The argument is evaluated first, so the read performs the lazy load before the set: 0
        // from the empty store plus 30 gives 30. The other values below follow the same
        // read-then-set pattern.
        money.SetValue(money.Value() + 30);
        money.Save();
        baseHp.SetValue(baseHp.Value() + 500);  // never saved
        name.SetValue(name.Value() + "Ada");
        name.Save();
        ratio.SetValue(ratio.Value() + 0.25f);
        ratio.Save();
        tutorial.SetValue(!tutorial.Value());
        tutorial.Save();
        // A value set again after its save is lost too.
        money.SetValue(1000);
    }
    {  // next run
        IntDataValueSavable money("Money");
        IntDataValueSavable baseHp("BaseHP");
        StringDataValueSavable name("Name");
        FloatDataValueSavable ratio("Ratio");
        BoolDataValueSavable tutorial("TutorialIsDone");
        // The 30 was saved; the 1000 set afterwards existed only in the first run's object and
        // went away with it.
        EXPECT_EQ(money.Value(), 30);
        EXPECT_EQ(baseHp.Value(), 0);
        EXPECT_EQ(name.Value(), "Ada");
        EXPECT_EQ(ratio.Value(), 0.25f);
        EXPECT_TRUE(tutorial.Value());
    }
}

// For the int, float and string kinds HasSaving turns true once Save() has created the key. The
// bool kind answers false before and after saving, so it can't be used to tell whether a bool was
// stored.
TEST_F(DataValueSavableTest, HasSavingFollowsTheKeyExceptForTheBoolKind) {
    IntDataValueSavable money("Money");
    FloatDataValueSavable ratio("Ratio");
    StringDataValueSavable name("Name");
    BoolDataValueSavable tutorial("TutorialIsDone");
    EXPECT_FALSE(money.HasSaving());
    EXPECT_FALSE(ratio.HasSaving());
    EXPECT_FALSE(name.HasSaving());
    EXPECT_FALSE(tutorial.HasSaving());

    (void)money.Value(), (void)ratio.Value(), (void)name.Value(), (void)tutorial.Value();
    EXPECT_FALSE(money.HasSaving()) << "reading alone writes nothing";
    // Nothing was set here, yet Save() still creates the keys: a saved default counts as a saving.
    money.Save(), ratio.Save(), name.Save(), tutorial.Save();

    EXPECT_TRUE(money.HasSaving());
    EXPECT_TRUE(ratio.HasSaving());
    EXPECT_TRUE(name.HasSaving());
    EXPECT_FALSE(tutorial.HasSaving());
    EXPECT_TRUE(store.HasKey("DataValue TutorialIsDone")) << "the bool kind does save, it just never says so";
}

TEST_F(DataValueSavableTest, ASetBeforeTheFirstReadIsReplacedByTheLazyLoad) {
    // Why owners always read before they set: the setter does not load, the first read does.
    store.SetInt("DataValue Money", 12);
    IntDataValueSavable money("Money");
    money.SetValue(50);
    // The 50 was only in memory, and this first read overwrites it with the stored 12.
    EXPECT_EQ(money.Value(), 12);
}

}  // namespace
}  // namespace sf
