// The store file lost while the game runs (deleted, replaced, truncated or overwritten behind
// the game's back), a first page damaged past its header, and a read-only folder holding a log
// without its index: the progress the game holds or the file still has must come through.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Only sets the values; each caller saves them itself. The expected strings in the tests below are
// built from these numbers, so a change here must be made there too.
void PutProgress(SqlitePreferenceStore& store) {
    store.SetInt("DataValue Money", 3715);
    store.SetInt("Level", 251);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Ada");
}

// Joins the four values into one string so that one comparison covers them all. A missing key
// shows as its default: a store with none of them gives "-1 -1 -1.000000 ?".
std::string ProgressIn(const IPreferenceStore& store) {
    return std::to_string(store.GetInt("DataValue Money", -1)) + " " + std::to_string(store.GetInt("Level", -1)) + " " +
           std::to_string(store.GetFloat("volume", -1.0f)) + " " + store.GetString("name", "?");
}

// A log moved aside with its store is skipped, so one store put aside counts once.
std::vector<fs::path> BadFilesIn(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& path : dir.FilesStartingWith("prefs.db.bad-"))
        if (!path.string().ends_with("-wal")) found.push_back(path);
    return found;
}

// ---- the file lost while the game runs ----------------------------------------------------------

struct LostFile {
    const char* name;
    // Called while the store under test still has the file open, so after a delete or rename the
    // store's open file and the path no longer lead to the same thing.
    std::function<void(const fs::path&)> lose;
    bool keptAside;  ///< something was found at the path, and is kept beside the new store
};

void PrintTo(const LostFile& c, std::ostream* out) { *out << c.name; }

std::vector<LostFile> LostFiles() {
    return {
        {"Deleted", [](const fs::path& p) { fs::remove(p); }, false},
        {"FolderDeleted", [](const fs::path& p) { fs::remove_all(p.parent_path()); }, false},
        {"DeletedWithItsLog",
         [](const fs::path& p) {
             // fs::remove returns false for a name that does not exist instead of throwing, so a
             // log or index that is already gone does no harm.
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
         },
         false},
        {"ReplacedByAnotherStore",
         [](const fs::path& p) {
             const fs::path other = p.string() + ".new";
             {
                 // The inner scope closes this store before the rename, so its row travels in the
                 // file being moved and not in a log left under the old name. It holds only Level:
                 // if the running game adopted it, Money would later read -1.
                 SqlitePreferenceStore fresh(other);
                 fresh.SetInt("Level", 1);
                 fresh.Save();
             }
             fs::rename(other, p);
         },
         true},
        {"ReplacedByText",
         [](const fs::path& p) {
             TempDir::Write(p.string() + ".new", "hello");
             fs::rename(p.string() + ".new", p);
         },
         true},
        {"TruncatedToNothing", [](const fs::path& p) { fs::resize_file(p, 0); }, true},
        {"TruncatedToHalf", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, true},
        {"OverwrittenInPlace", [](const fs::path& p) { TempDir::Write(p, std::string(fs::file_size(p), '\xee')); },
         true},
        {"OnePageOverwrittenInPlace",
         [](const fs::path& p) {
             std::string bytes = TempDir::Read(p);
             // Blanks the last 4096 bytes and keeps the length, so the file's size gives no hint
             // of the damage. In a file shorter than that the unsigned start would wrap round and
             // nothing would be blanked.
             for (size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = '\0';
             TempDir::Write(p, bytes);
         },
         true},
    };
}

class LostWhileRunning : public ::testing::TestWithParam<LostFile> {};

TEST_P(LostWhileRunning, TheNextSaveWritesEverythingHeldIntoANewStoreWithOneWarning) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        SqlitePreferenceStore store(path);
        PutProgress(store);
        ASSERT_TRUE(store.Save());
        // From here on the full progress is certain to exist only in the open store, which is why
        // it must not be closed before the loss.
        GetParam().lose(path);

        // Capturing starts after the loss, so the counts below cover just the saves that follow
        // it.
        LogCapture log;
        // Nothing is pending: a quit alone must still put the progress back on disk.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("new store", LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // These later saves must land in the replacement without a second warning.
        store.SetInt("Level", 252);
        EXPECT_TRUE(store.Save());
        store.SetInt("Level", 253);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.ErrorCount(), 1) << "one warning";
        EXPECT_TRUE(store.IsOpen());
    }
    EXPECT_EQ(BadFilesIn(dir).size(), GetParam().keptAside ? 1u : 0u) << "what was found there is kept";
    LogCapture log;
    // The first store is closed by now, so these values come from disk. Level went 251, 252, 253;
    // the other three were never set again after the loss, so they can only have come from what
    // the store held.
    SqlitePreferenceStore again(path);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(ProgressIn(again), "3715 253 0.500000 Ada");
}

INSTANTIATE_TEST_SUITE_P(Ways, LostWhileRunning, ::testing::ValuesIn(LostFiles()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LostWhileRunning, AStoreLeftAloneIsNeitherWarnedAboutNorRewritten) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    SqlitePreferenceStore store(path);
    PutProgress(store);
    ASSERT_TRUE(store.Save());
    // The keyword struct is needed because stat also names the function. The inode number is kept
    // to tell a file written in place from a new file put under the same name.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        store.SetInt("Level", 300 + i);
        EXPECT_TRUE(store.Save());
        // The second save has no change to write, and must not mistake the untouched file for a
        // lost one.
        EXPECT_TRUE(store.Save());
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(BadFilesIn(dir).empty());
}

// ---- a first page damaged past its header -------------------------------------------------------

struct PageDamage {
    const char* name;
    int keys;   ///< settings in the store besides the four of the progress
    char fill;  ///< what overwrites the first page after its header
};

void PrintTo(const PageDamage& c, std::ostream* out) { *out << c.name; }

class DamagedFirstPage : public ::testing::TestWithParam<PageDamage> {};

// The first page holds the list of tables; without it SQLite finds nothing, but the pages of the
// settings are whole and are read one by one.
TEST_P(DamagedFirstPage, TheSettingsAreReadFromTheirOwnPages) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        SqlitePreferenceStore store(path);
        PutProgress(store);
        // Lengths run from 20 to 69 and letters from a to z, so values swapped between
        // neighbouring keys are noticed. Key75, for example, is 45 times 'x'.
        for (int i = 0; i < GetParam().keys; ++i)
            store.SetString("Key" + std::to_string(i),
                            std::string(static_cast<size_t>(20 + i % 50), static_cast<char>('a' + i % 26)));
        // A long value spills onto overflow pages.
        store.SetString("long", std::string(10000, 'z'));
        ASSERT_TRUE(store.Save());
    }
    std::string bytes = TempDir::Read(path);
    // SQLite stores the page size big-endian at bytes 16 and 17: 0x10 0x00 gives 16 * 256 = 4096.
    // Without the unsigned casts a byte above 127 would turn negative and spoil the result.
    const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // At least one page must lie beyond the damaged one, or there would be no settings left to
    // read.
    ASSERT_GE(bytes.size(), 2 * pageSize);
    // SQLite's file header is the first 100 bytes; it stays whole, so the damage begins right
    // after it.
    for (size_t i = 100; i < pageSize; ++i) bytes[i] = GetParam().fill;
    TempDir::Write(path, bytes);

    LogCapture log;
    SqlitePreferenceStore store(path);
    EXPECT_EQ(ProgressIn(store), "3715 251 0.500000 Ada");
    for (int i = 0; i < GetParam().keys; ++i)
        EXPECT_EQ(store.GetString("Key" + std::to_string(i), "?"),
                  std::string(static_cast<size_t>(20 + i % 50), static_cast<char>('a' + i % 26)))
            << i;
    EXPECT_EQ(store.GetString("long", "?"), std::string(10000, 'z'));
    ASSERT_EQ(log.ErrorCount(), 1);
    // The 5 are the four progress settings and "long"; with 400 extra keys the log must say 405.
    EXPECT_TRUE(log.Contains("rescued " + std::to_string(GetParam().keys + 5) + " of its settings", LogLevel::Error))
        << log.Lines().at(0).text;
    EXPECT_EQ(BadFilesIn(dir).size(), 1u);
    store.SetInt("Level", 252);
    EXPECT_TRUE(store.Save());
}

INSTANTIATE_TEST_SUITE_P(Fills, DamagedFirstPage,
                         ::testing::Values(PageDamage{"Zeros", 0, '\0'}, PageDamage{"Garbage", 0, '\xee'},
                                           PageDamage{"ManyPagesOfSettings", 400, '\x5a'}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- a read-only folder with a log but no index -------------------------------------------------

std::string RunAsNobody(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        std::string result;
        // The group goes first, since a process that has given up root may no longer change it.
        // When the tests do not run as root, the body runs as the current user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) result = "cannot drop root";
        if (result.empty()) result = body();
        if (write(channel[1], result.data(), result.size()) < 0) _exit(2);
        // Leaves without returning into the test runner or running the destructors and exit
        // handlers copied from the parent.
        _exit(0);
    }
    // While the parent held this end open, the read loop below would never see the end of the pipe
    // and would hang.
    close(channel[1]);
    std::string result;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    // Reaps the child; its status is not used. A child that died early leaves an empty or cut-off
    // result, which fails the caller's comparison.
    waitpid(pid, &status, 0);
    return result;
}

// A game killed with saves still in its log, then the folder made read-only (a copied backup, a
// locked-down profile) and the index file gone: the newer progress is in the log, not the file.
TEST(ReadOnlyFolderWithALog, TheProgressInTheLogIsShown) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        // Closing this store leaves 1762 in the main file, the older value that must not be shown.
        SqlitePreferenceStore store(path);
        PutProgress(store);
        store.SetInt("DataValue Money", 1762);
        ASSERT_TRUE(store.Save());
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // With automatic checkpoints off, the update to 2539 stays in the log and is not copied
        // into the main file.
        ASSERT_EQ(sqlite3_exec(
                      db, "PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = 2539 WHERE key = 'DataValue Money'",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closing the last connection normally copies the log into the file and deletes it; this
        // switch leaves both as they are.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(path.string() + "-wal"), 0u) << "the save waits in the log";
    fs::remove(path.string() + "-shm");
    const std::string original = TempDir::Read(path);
    const std::string log = TempDir::Read(path.string() + "-wal");
    chmod(path.c_str(), 0644);
    chmod((path.string() + "-wal").c_str(), 0644);
    // Without write permission on the folder, no index file can be created beside the log. The
    // files themselves stay readable for the other user the child may become.
    chmod(dir.Path().c_str(), 0555);

    const std::string seen = RunAsNobody([&] {
        LogCapture capture;
        std::string result;
        {
            SqlitePreferenceStore store(path);
            result =
                std::to_string(store.GetInt("DataValue Money", -1)) + " " + std::to_string(store.GetInt("Level", -1));
            result += store.IsReadOnly() ? " read-only" : " writable";
            result += store.Save() ? " saved" : " not-saved";
        }
        result += " errors=" + std::to_string(capture.ErrorCount());
        return result;
    });
    // Entries cannot be deleted from a folder without write permission, so it is given back before
    // the folder is cleaned up.
    chmod(dir.Path().c_str(), 0700);
    // 2539 comes from the log; a store that read the main file alone would show 1762.
    EXPECT_EQ(seen, "2539 251 read-only not-saved errors=1");
    EXPECT_TRUE(TempDir::Read(path) == original) << "the store file changed";
    EXPECT_TRUE(TempDir::Read(path.string() + "-wal") == log) << "the log changed";
    EXPECT_FALSE(fs::exists(path.string() + "-shm"));
}

}  // namespace
}  // namespace sf
