// Every store, and the PlayerPrefs facade, must behave the same for the same calls. The SQLite store is
// checked twice: live, and after saving and reopening, so each behaviour also survives the file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

using namespace std::string_literals;

// Lets the facade run the same cases as the stores.
class PlayerPrefsAsStore final : public IPreferenceStore {
public:
    // Each call goes to the store PlayerPrefs has selected at that moment, so one object serves
    // both the fallback and the SQLite backend.
    int32_t GetInt(std::string_view key, int32_t fallback) const override { return PlayerPrefs::GetInt(key, fallback); }
    void SetInt(std::string_view key, int32_t value) override { PlayerPrefs::SetInt(key, value); }
    float GetFloat(std::string_view key, float fallback) const override { return PlayerPrefs::GetFloat(key, fallback); }
    void SetFloat(std::string_view key, float value) override { PlayerPrefs::SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return PlayerPrefs::GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override { PlayerPrefs::SetString(key, value); }
    bool HasKey(std::string_view key) const override { return PlayerPrefs::HasKey(key); }
    void DeleteKey(std::string_view key) override { PlayerPrefs::DeleteKey(key); }
    void DeleteAll() override { PlayerPrefs::DeleteAll(); }
    bool Save() override { return PlayerPrefs::Save(); }
};

using Step = std::function<void(IPreferenceStore&)>;

// The steps are built long before a store exists, so each captures copies of its arguments and
// gets the store when it runs.
Step SetInt(std::string key, int32_t value) {
    return [=](IPreferenceStore& s) { s.SetInt(key, value); };
}
Step SetFloat(std::string key, float value) {
    return [=](IPreferenceStore& s) { s.SetFloat(key, value); };
}
// Taking a std::string rather than a C string keeps the bytes after a nul, as in "a\0b"s.
Step SetString(std::string key, std::string value) {
    return [=](IPreferenceStore& s) { s.SetString(key, value); };
}
Step Delete(std::string key) {
    return [=](IPreferenceStore& s) { s.DeleteKey(key); };
}
Step DeleteAll() {
    return [](IPreferenceStore& s) { s.DeleteAll(); };
}
// A failed save marks the test as failed, but the steps after it still run.
Step Save() {
    return [](IPreferenceStore& s) { EXPECT_TRUE(s.Save()); };
}

// The type of `fallback` picks the getter.
struct Read {
    std::string key;
    PreferenceValue fallback;
    // Must hold the same type as `fallback`, or std::get throws in ExpectRead. {"i", -1.f, -1.f}
    // asks for the int "i" as a float and expects the fallback back.
    PreferenceValue expected;
};

struct ContractCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::vector<Step> steps;
    std::vector<Read> reads;
    // HasKey is checked apart from the reads, because a fallback alone cannot tell a missing key
    // from one that holds another type.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Where a read should find a value, its fallback differs from that value, so a lost value cannot
// pass: "zero" holds 0 but would read as 7 if it were gone. Cases with Save() among their steps
// check that later changes apply on top of what has been written already.
std::vector<ContractCase> Cases() {
    // Long enough to show a value cut short at some fixed size.
    const std::string longText(20000, 'x');
    // Used both as a value and as a key. A store that pasted it into an SQL statement, instead of
    // binding it, would break on the quotes.
    const std::string nasty = "it's \"quoted\"'); DROP TABLE prefs; --";
    return {
        {"MissingKeyReadsDefault",
         {},
         {{"volume", 7, 7}, {"volume", 0.5f, 0.5f}, {"volume", "dflt", "dflt"}},
         {},
         {"volume"}},
        {"IntValues",
         {SetInt("zero", 0), SetInt("neg", -42), SetInt("min", kMin), SetInt("max", kMax)},
         {{"zero", 7, 0}, {"neg", 7, -42}, {"min", 7, kMin}, {"max", 7, kMax}},
         {"zero", "neg", "min", "max"},
         {}},
        {"FloatValues",
         {SetFloat("tenth", 0.1f), SetFloat("negzero", -0.0f), SetFloat("tiny", 1e-45f), SetFloat("huge", 3.4e38f),
          SetFloat("inf", -kInf), SetFloat("nan", kNaN), SetFloat("whole", 3.0f)},
         {{"tenth", 9.f, 0.1f},
          {"negzero", 9.f, -0.0f},
          {"tiny", 9.f, 1e-45f},
          {"huge", 9.f, 3.4e38f},
          {"inf", 9.f, -kInf},
          {"nan", 9.f, kNaN},
          {"whole", 9.f, 3.0f}},
         {"tenth", "nan"},
         {}},
        {"StringValues",
         {SetString("empty", ""), SetString("utf8", "h\xC3\xA9llo \xE2\x9C\x93"), SetString("nul", "a\0b"s),
          SetString("long", longText), SetString("sql", nasty)},
         {{"empty", "d", ""},
          {"utf8", "d", "h\xC3\xA9llo \xE2\x9C\x93"},
          {"nul", "d", "a\0b"s},
          {"long", "d", longText},
          {"sql", "d", nasty}},
         {"empty", "utf8", "nul", "long", "sql"},
         {}},
        {"KeysMatchExactly",
         {SetInt("Volume", 1), SetInt("volume", 2), SetInt("", 3), SetInt("volume ", 4), SetInt("k\0x"s, 5),
          SetInt(nasty, 6)},
         {{"Volume", 0, 1},
          {"volume", 0, 2},
          {"", 0, 3},
          {"volume ", 0, 4},
          {"k\0x"s, 0, 5},
          {"k", 0, 0},
          {nasty, 0, 6}},
         {"", "k\0x"s, nasty},
         {"k", "VOLUME"}},
        {"OtherTypeReadsDefault",
         {SetInt("i", 3), SetFloat("f", 3.0f), SetString("s", "3")},
         {{"i", -1.f, -1.f},
          {"i", "d", "d"},
          {"f", -1, -1},
          {"f", "d", "d"},
          {"s", -1, -1},
          {"s", -1.f, -1.f},
          {"i", 0, 3},
          {"f", 0.f, 3.0f},
          {"s", "", "3"}},
         {"i", "f", "s"},
         {}},
        {"SetAsOtherTypeReplaces",
         {SetInt("k", 1), SetString("k", "one"), SetString("j", "x"), SetFloat("j", 2.5f)},
         {{"k", -1, -1}, {"k", "", "one"}, {"j", "", ""}, {"j", 0.f, 2.5f}},
         {"k", "j"},
         {}},
        {"LastSetWins",
         {SetInt("a", 1), SetInt("a", 2), SetString("s", "x"), SetString("s", "y")},
         {{"a", 0, 2}, {"s", "", "y"}},
         {"a", "s"},
         {}},
        {"DeleteKeyRemovesOnlyThatKey",
         {SetInt("a", 1), SetInt("b", 2), Delete("a"), Delete("never-set")},
         {{"a", 7, 7}, {"b", 7, 2}},
         {"b"},
         {"a", "never-set"}},
        {"SetAfterDelete",
         {SetInt("a", 1), Delete("a"), SetFloat("a", 2.5f)},
         {{"a", 0, 0}, {"a", 0.f, 2.5f}},
         {"a"},
         {}},
        {"DeleteAllThenSet",
         {SetInt("a", 1), SetString("b", "x"), DeleteAll(), SetInt("c", 3)},
         {{"a", 7, 7}, {"b", "d", "d"}, {"c", 7, 3}},
         {"c"},
         {"a", "b"}},
        {"ChangesAfterASave",
         {SetInt("a", 1), SetInt("b", 2), SetInt("c", 3), Save(), Delete("a"), SetInt("b", 20), SetString("d", "new")},
         {{"a", 7, 7}, {"b", 7, 20}, {"c", 7, 3}, {"d", "", "new"}},
         {"b", "c", "d"},
         {"a"}},
        {"DeleteAllAfterASave",
         {SetInt("a", 1), SetInt("b", 2), Save(), DeleteAll(), SetInt("c", 3)},
         {{"a", 7, 7}, {"b", 7, 7}, {"c", 7, 3}},
         {"c"},
         {"a", "b"}},
        {"SaveTwiceInARow", {SetInt("a", 1), Save(), Save(), SetInt("a", 2), Save()}, {{"a", 0, 2}}, {"a"}, {}},
    };
}

// Sqlite and SqliteReopened run the same steps on the same kind of store; only the second goes
// through Reopen() before the reads.
enum class Backend { Memory, PlayerPrefsFallback, PlayerPrefsOverSqlite, Sqlite, SqliteReopened };

// These names begin the test names, so they must differ from each other and hold only characters
// that gtest allows there.
const char* Name(Backend backend) {
    switch (backend) {
        case Backend::Memory: return "Memory";
        case Backend::PlayerPrefsFallback: return "PlayerPrefsFallback";
        case Backend::PlayerPrefsOverSqlite: return "PlayerPrefsOverSqlite";
        case Backend::Sqlite: return "Sqlite";
        case Backend::SqliteReopened: return "SqliteReopened";
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new backend is left out of the switch.
    return "?";
}

// Keeps gtest from dumping the raw bytes of a parameter.
void PrintTo(const ContractCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Backend backend, std::ostream* out) { *out << Name(backend); }

// Plain == would not do: it calls 0.0f and -0.0f equal, and NaN unequal to itself. Comparing bits
// tells 0x00000000 from 0x80000000, while any NaN matches any other, whatever its payload.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void ExpectRead(const IPreferenceStore& store, const Read& read) {
    SCOPED_TRACE("key \"" + read.key + "\"");
    // The type held by the fallback chooses the getter, whatever type the case stored under the
    // key.
    if (const auto* intFallback = std::get_if<int32_t>(&read.fallback)) {
        EXPECT_EQ(store.GetInt(read.key, *intFallback), std::get<int32_t>(read.expected));
    } else if (const auto* floatFallback = std::get_if<float>(&read.fallback)) {
        const float got = store.GetFloat(read.key, *floatFallback);
        const float expected = std::get<float>(read.expected);
        // There is no tolerance: a float must come back bit for bit, down to the tiny 1e-45f.
        EXPECT_TRUE(SameFloat(got, expected)) << "got " << got << ", expected " << expected;
    } else {
        EXPECT_EQ(store.GetString(read.key, std::get<std::string>(read.fallback)),
                  std::get<std::string>(read.expected));
    }
}

// gtest builds a new fixture for each pair of backend and case, so no pair sees the files or the
// memory store of another.
class PreferenceContract : public ::testing::TestWithParam<std::tuple<Backend, ContractCase>> {
protected:
    void SetUp() override {
        // The fallback store lives as long as the process, so clear what earlier tests left.
        PlayerPrefs::SetStore(nullptr);
        // Must follow SetStore(nullptr), so that the fallback is what gets cleared.
        PlayerPrefs::DeleteAll();
        if (Uses(Backend::PlayerPrefsOverSqlite) || Uses(Backend::Sqlite) || Uses(Backend::SqliteReopened))
            _sqlite = std::make_unique<SqlitePreferenceStore>(_dir / "prefs.db");
        // Selected only after the clearing above, and without handing over ownership: PlayerPrefs
        // gets a plain pointer and the fixture keeps the store.
        if (Uses(Backend::PlayerPrefsOverSqlite)) PlayerPrefs::SetStore(_sqlite.get());
    }
    void TearDown() override {
        // The facade has to let go here, because _sqlite is destroyed after TearDown and the
        // pointer would then dangle.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }

    bool Uses(Backend backend) const { return std::get<0>(GetParam()) == backend; }

    // Ask for it again at each use instead of keeping the reference: Reopen() replaces the SQLite
    // store, and an old reference would point to a destroyed one.
    IPreferenceStore& Store() {
        if (Uses(Backend::Memory)) return _memory;
        if (Uses(Backend::Sqlite) || Uses(Backend::SqliteReopened)) return *_sqlite;
        // Both PlayerPrefs backends end here; SetUp has already decided which store lies behind
        // the facade.
        return _facade;
    }

    // Reads then come from what is on disk, not from what this store still holds.
    void Reopen() {
        if (!Uses(Backend::SqliteReopened)) return;
        // A failed save leaves only this function, so the test goes on with the store still open.
        ASSERT_TRUE(_sqlite->Save());
        // Closed before the new one is made. Assigning straight away would build the second store
        // while the first still had the file open.
        _sqlite.reset();
        _sqlite = std::make_unique<SqlitePreferenceStore>(_dir / "prefs.db");
    }

    // Declared first, so it is built before the stores and destroyed after them.
    LogCapture _log;
    // Stands before _sqlite so that it is destroyed later, once the store whose file lies in it
    // has gone.
    TempDir _dir;
    MemoryPreferenceStore _memory;
    PlayerPrefsAsStore _facade;
    // Null for the Memory and PlayerPrefsFallback backends, which Store() never sends here.
    std::unique_ptr<SqlitePreferenceStore> _sqlite;
};

TEST_P(PreferenceContract, Holds) {
    const ContractCase& c = std::get<1>(GetParam());
    // Steps run in the order listed, and the checks start only after the last one, so a case
    // describes its end state and not the states between.
    for (const Step& step : c.steps) step(Store());
    Reopen();
    for (const Read& read : c.reads) ExpectRead(Store(), read);
    for (const std::string& key : c.present) EXPECT_TRUE(Store().HasKey(key)) << "key \"" << key << "\"";
    for (const std::string& key : c.absent) EXPECT_FALSE(Store().HasKey(key)) << "key \"" << key << "\"";
    // Right answers are not enough: a store that logged an error on the way fails too.
    EXPECT_EQ(_log.ErrorCount(), 0);
}

// Combine pairs each backend with each case: 5 backends and 14 cases make 70 tests. A case added
// to Cases() runs on all of them without further changes.
INSTANTIATE_TEST_SUITE_P(AllStores, PreferenceContract,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::PlayerPrefsFallback,
                                                              Backend::PlayerPrefsOverSqlite, Backend::Sqlite,
                                                              Backend::SqliteReopened),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& paramInfo) {
                             // Gives names such as Sqlite_IntValues, so a failure shows both the
                             // store and the case.
                             return std::string(Name(std::get<0>(paramInfo.param))) + "_" +
                                    std::get<1>(paramInfo.param).name;
                         });

}  // namespace
}  // namespace sf
