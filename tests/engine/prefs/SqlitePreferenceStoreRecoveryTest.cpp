// A store file that cannot be read must not cost the player more than their settings: the game starts
// with defaults, says clearly what happened, and keeps the bad file untouched for a bug report.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

// Hands the store one unusable file after another and checks that it is moved aside byte for byte
// while an empty, working store takes its place. Each BadFileCase writes its own file and names
// the reason expected in the log. The parameterised test runs the same steps on every case: make
// the file, remember its bytes, open the store, compare, then save and reopen. Two separate tests
// cover repeated bad files and a journal lying beside one. Random content comes from fixed seeds,
// so every run sees the same bytes.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Builds a database with plain SQLite in its default rollback-journal mode, so it is a single file.
void WriteDatabase(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // A failed statement is reported without leaving the function, so the message is still freed
    // and the connection still closed.
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Has the columns the store expects, so the cases built on it fail because of their row. The value
// column has no type, so SQLite keeps text as text and large integers whole.
constexpr const char* kPrefsTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

struct BadFileCase {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string why;  // part of the logged reason
};

// GoogleTest finds this by argument type and prints the case name in place of the object's raw
// bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

std::vector<BadFileCase> BadFiles() {
    return {
        {"RandomBytes", [](const auto& path) { TempDir::Write(path, Garbage(8192, 7)); }, "not a database"},
        {"TextFile", [](const auto& path) { TempDir::Write(path, "volume=0.8\nfullscreen=1\n"); }, "not a database"},
        {"DamagedPages",
         [](const auto& path) {
             {
                 // The inner block matters: leaving it destroys the store, which writes the 500
                 // settings and closes the file before its bytes are read. The values alone take
                 // 500 * 40 = 20000 bytes, well over the 8192 demanded below.
                 SqlitePreferenceStore store(path);
                 for (int k = 0; k < 500; ++k) store.SetString("key" + std::to_string(k), std::string(40, 'v'));
             }
             std::string bytes = TempDir::Read(path);
             ASSERT_GT(bytes.size(), 8192u);
             // Everything from byte 4096 to the end is replaced by junk of equal length, so the
             // file keeps its size. A file of 24576 bytes would get 20480 bytes of junk.
             const std::string junk = Garbage(bytes.size() - 4096, 11);
             bytes.replace(4096, junk.size(), junk);  // keeps the header, trashes every other page
             TempDir::Write(path, bytes);
         },
         "damaged"},
        {"OtherDatabase",
         [](const auto& path) {
             // A sound SQLite database without a prefs table: the refusal has to come from looking
             // at the schema, as SQLite itself finds nothing wrong.
             WriteDatabase(path,
                           "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         },
         "not a preference store"},
        {"PrefsTableWithOtherColumns",
         [](const auto& path) {
             WriteDatabase(path,
                           "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('volume', x'01');");
         },
         "unexpected columns"},
        {"KeyNotUnique",
         [](const auto& path) { WriteDatabase(path, "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"); },
         "unexpected columns"},
        {"ValueDoesNotMatchKind",
         [](const auto& path) {
             // The joined string is a temporary that lives until the call returns, so the pointer
             // from c_str() stays valid throughout.
             WriteDatabase(path,
                           (std::string(kPrefsTable) + "INSERT INTO prefs VALUES ('volume', 0, 'loud');").c_str());
         },
         "'volume'"},
        {"UnknownKind",
         [](const auto& path) {
             WriteDatabase(path, (std::string(kPrefsTable) + "INSERT INTO prefs VALUES ('volume', 7, 1);").c_str());
         },
         "'volume'"},
        {"IntOutOfRange",
         [](const auto& path) {
             // 5000000000 is above 2147483647, the largest 32-bit int, yet SQLite stores it
             // without complaint. The range check has to happen when the row is loaded.
             WriteDatabase(path,
                           (std::string(kPrefsTable) + "INSERT INTO prefs VALUES ('volume', 0, 5000000000);").c_str());
         },
         "'volume'"},
    };
}

// Bad files sit beside the store as "prefs.db.bad-..."; journals moved with them end in "-wal".
std::vector<std::filesystem::path> BadFilesIn(const TempDir& dir) {
    std::vector<std::filesystem::path> found;
    // A journal moved along with its database shares the prefix. Without the filter, one bad file
    // could count as two.
    for (const auto& path : dir.FilesStartingWith("prefs.db.bad-"))
        if (!path.string().ends_with("-wal")) found.push_back(path);
    return found;
}

class UnreadableStore : public ::testing::TestWithParam<BadFileCase> {
protected:
    std::filesystem::path Path() const { return _dir / "prefs.db"; }
    TempDir _dir;
};

TEST_P(UnreadableStore, IsMovedAsideAndTheGameStartsWithDefaults) {
    GetParam().make(Path());
    // A failed ASSERT inside a case's lambda leaves only that lambda, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    // Read before the store opens, as the constructor moves the file away.
    const std::string original = TempDir::Read(Path());
    {
        LogCapture log;
        SqlitePreferenceStore store(Path());
        const std::vector<std::filesystem::path> bad = BadFilesIn(_dir);
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_TRUE(TempDir::Read(bad[0]) == original) << "the bad file changed";

        ASSERT_EQ(log.ErrorCount(), 1);
        const std::string& line = log.Lines().at(0).text;
        // The one error line must name both places, where the file was and where it went, each in
        // quotes, along with the case's reason.
        EXPECT_NE(line.find("'" + Path().string() + "'"), std::string::npos) << line;
        EXPECT_NE(line.find("'" + bad[0].string() + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().why), std::string::npos) << line;

        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("volume"));
        // The default 7 differs from the 3 saved next, so the same query after reopening tells a
        // stored value from a fallback.
        EXPECT_EQ(store.GetInt("volume", 7), 7);
        store.SetInt("volume", 3);
        EXPECT_TRUE(store.Save());
    }
    // The second opening shows that the replacement is a good store: no error, the value is there,
    // and nothing more was moved aside.
    LogCapture log;
    SqlitePreferenceStore store(Path());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(store.GetInt("volume", 7), 3);
    EXPECT_EQ(BadFilesIn(_dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, UnreadableStore, ::testing::ValuesIn(BadFiles()),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(UnreadableStoreAgain, EarlierBadFilesAreNeverOverwritten) {
    TempDir dir;
    // Compared as multisets because the order in which the bad files are listed does not matter,
    // while a lost or doubled one still shows.
    std::multiset<std::string> written;
    // The rounds follow each other at once, so the names given to bad files must differ even when
    // they are moved in quick succession. Each round writes its garbage over the store that
    // replaced the previous one.
    for (unsigned round = 0; round < 3; ++round) {
        const std::string garbage = Garbage(4096, round);
        written.insert(garbage);
        TempDir::Write(dir / "prefs.db", garbage);
        LogCapture log;
        SqlitePreferenceStore store(dir / "prefs.db");
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    std::multiset<std::string> kept;
    for (const auto& path : BadFilesIn(dir)) kept.insert(TempDir::Read(path));
    EXPECT_TRUE(kept == written) << kept.size() << " bad files kept for " << written.size() << " written";
}

TEST(UnreadableStoreAgain, StaleWriteAheadLogMovesWithTheBadFile) {
    TempDir dir;
    TempDir::Write(dir / "prefs.db", Garbage(4096, 1));
    // Size and seed differ from those of the database, so the two files cannot be mistaken for
    // each other when compared.
    const std::string wal = Garbage(1000, 2);
    TempDir::Write(dir / "prefs.db-wal", wal);
    {
        LogCapture log;
        SqlitePreferenceStore store(dir / "prefs.db");
        EXPECT_TRUE(store.IsOpen());
        // No Save() here: the destructor writes the value at the end of the block.
        store.SetInt("volume", 3);
    }
    const std::vector<std::filesystem::path> bad = BadFilesIn(dir);
    ASSERT_EQ(bad.size(), 1u);
    // The journal takes the bad file's new name plus "-wal". SQLite pairs the two by name, so a
    // journal left behind would sit beside the new store.
    EXPECT_TRUE(TempDir::Read(bad[0].string() + "-wal") == wal) << "the journal was not kept as it was";
    LogCapture log;
    EXPECT_EQ(SqlitePreferenceStore(dir / "prefs.db").GetInt("volume", 0), 3);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace sf
