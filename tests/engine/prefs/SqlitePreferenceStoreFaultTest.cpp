// Faults around the store file that a player can cause without meaning to: a damaged header, a
// read-only file or folder, something that is not a file, a disk that runs full, two openers of a
// new file at once. The saved progress must come through each of them, and the log must say once
// what happened.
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
#include "tests/engine/prefs/FullDiskVfs.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// A store as a game leaves it: closed cleanly, so the file stands alone without a log beside it.
void WriteProgress(const fs::path& path) {
    SqlitePreferenceStore store(path);
    store.SetInt("DataValue Money", 1234);
    store.SetInt("Level", 7);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Ada");
    ASSERT_TRUE(store.Save());
}

// What the tests look for in a store that kept the progress.
std::string ProgressIn(const IPreferenceStore& store) {
    return std::to_string(store.GetInt("DataValue Money", -1)) + " " + std::to_string(store.GetInt("Level", -1)) + " " +
           std::to_string(store.GetFloat("volume", -1.0f)) + " " + store.GetString("name", "?");
}
const std::string kProgress = "1234 7 0.500000 Ada";

// Bad files sit beside the store as "prefs.db.bad-..."; journals moved with them end in "-wal".
std::vector<fs::path> BadFilesIn(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& path : dir.FilesStartingWith("prefs.db.bad-"))
        if (!path.string().ends_with("-wal")) found.push_back(path);
    return found;
}

// ---- a damaged header ---------------------------------------------------------------------------

struct HeaderDamage {
    const char* name;
    int offset;
    std::vector<unsigned char> bytes;
};

void PrintTo(const HeaderDamage& c, std::ostream* out) { *out << c.name; }

// Each of these leaves every page of settings intact; SQLite alone gives up on all of them.
std::vector<HeaderDamage> HeaderDamages() {
    return {
        {"Magic", 0, {'X'}},
        {"PageSize", 16, {0x00, 0x03}},
        {"WriteVersion", 18, {3}},
        {"ReadVersion", 19, {3}},
        {"ReservedSpace", 20, {255}},
        {"PayloadFraction", 21, {0}},
        {"PageCount", 28, {0xff, 0xff, 0xff, 0xff}},
        {"FreeList", 32, {0, 0, 0, 3, 0, 0, 0, 3}},
        {"SchemaFormat", 44, {0, 0, 0, 255}},
        {"AutoVacuumRoot", 52, {0, 0, 0, 3}},
        {"TextEncoding", 56, {0, 0, 0, 255}},
        {"IncrementalVacuum", 64, {0, 0, 0, 3}},
        {"WholeHeader", 0, std::vector<unsigned char>(100, 0xee)},
    };
}

class DamagedHeader : public ::testing::TestWithParam<HeaderDamage> {
protected:
    fs::path Path() const { return _dir / "prefs.db"; }
    TempDir _dir;
};

TEST_P(DamagedHeader, TheSettingsAreRescuedAndTheBadFileIsKeptAside) {
    WriteProgress(Path());
    ASSERT_FALSE(HasFatalFailure());
    std::string bytes = TempDir::Read(Path());
    for (size_t i = 0; i < GetParam().bytes.size(); ++i)
        bytes[static_cast<size_t>(GetParam().offset) + i] = static_cast<char>(GetParam().bytes[i]);
    TempDir::Write(Path(), bytes);
    {
        LogCapture log;
        SqlitePreferenceStore store(Path());
        EXPECT_EQ(ProgressIn(store), kProgress);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.IsReadOnly());
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("rescued 4 of its settings", LogLevel::Error)) << log.Lines().at(0).text;

        const std::vector<fs::path> bad = BadFilesIn(_dir);
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_TRUE(TempDir::Read(bad[0]) == bytes) << "the bad file changed";
        store.SetInt("Level", 8);
        EXPECT_TRUE(store.Save());
    }
    LogCapture log;
    SqlitePreferenceStore store(Path());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(store.GetInt("DataValue Money", -1), 1234);
    EXPECT_EQ(store.GetInt("Level", -1), 8);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DamagedHeader, ::testing::ValuesIn(HeaderDamages()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(DamagedRows, TheRowsThatAreOursAreRescued) {
    TempDir dir;
    WriteProgress(dir / "prefs.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('broken', 0, 'not a number')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    SqlitePreferenceStore store(dir / "prefs.db");
    EXPECT_EQ(ProgressIn(store), kProgress);
    EXPECT_FALSE(store.HasKey("broken"));
    EXPECT_TRUE(log.Contains("'broken'", LogLevel::Error));
    EXPECT_EQ(BadFilesIn(dir).size(), 1u);
}

TEST(DamagedRows, AFileThatLoadsButBreaksWhenWrittenIsReplacedKeepingItsSettings) {
    // Found by the fuzzer: the checks at open pass, and the first save reports a malformed file.
    TempDir dir;
    const std::string bytes = TempDir::Read(STACKFORT_SOURCE_DIR "/fuzz/corpus/prefs/fault-breaks-on-write.db");
    ASSERT_FALSE(bytes.empty());
    TempDir::Write(dir / "prefs.db", bytes);
    {
        LogCapture log;
        SqlitePreferenceStore store(dir / "prefs.db");
        ASSERT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetString("name", "?"), "Ada");
        store.SetInt("Level", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("found while saving", LogLevel::Error));
    }
    // Kept aside; opening it has switched it to the write-ahead log already, so it is not byte-equal.
    EXPECT_EQ(TempDir::Read(BadFilesIn(dir).at(0)).size(), bytes.size());
    LogCapture log;
    SqlitePreferenceStore store(dir / "prefs.db");
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(store.GetInt("Level", -1), 2);
    EXPECT_EQ(store.GetString("name", "?"), "Ada");
    EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.5f);
}

// ---- a store that cannot be written -------------------------------------------------------------

// Runs `body` in a child process without write permission on what the case makes read-only. As
// root (who may write anything) the child drops to the unprivileged user "nobody"; the body's
// result string comes back through a pipe.
std::string RunWithoutWritePermission(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        std::string result;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) result = "cannot drop root";
        if (result.empty()) result = body();
        if (write(channel[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

struct ReadOnlyCase {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, LoadsTheSettingsAndSaysOnceThatNothingWillBeSaved) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    WriteProgress(path);
    ASSERT_FALSE(HasFatalFailure());
    const std::string original = TempDir::Read(path);
    // Root owns both: for "nobody" a 0755 folder and a 0644 file are read-only already.
    const bool root = geteuid() == 0;
    chmod(dir.Path().c_str(), GetParam().folderReadOnly ? 0555 : 0777);
    chmod(path.c_str(), GetParam().fileReadOnly ? 0444 : (root ? 0666 : 0644));
    if (root && !GetParam().fileReadOnly) chown(path.c_str(), 65534, 65534);

    const std::string seen = RunWithoutWritePermission([&] {
        LogCapture log;
        std::string result;
        {
            SqlitePreferenceStore store(path);
            result = ProgressIn(store);
            result += store.IsReadOnly() ? " read-only" : " writable";
            store.SetInt("Level", 8);
            for (int i = 0; i < 3; ++i) result += store.Save() ? " saved" : " not-saved";
        }
        result += " errors=" + std::to_string(log.ErrorCount());
        if (log.Contains("nothing will be saved", LogLevel::Error)) result += " announced";
        return result;
    });
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(seen, kProgress + " read-only not-saved not-saved not-saved errors=1 announced");
    EXPECT_TRUE(TempDir::Read(path) == original) << "the store file changed";
    EXPECT_TRUE(BadFilesIn(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Permissions, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"File", false, true}, ReadOnlyCase{"Folder", true, false},
                                           ReadOnlyCase{"FileAndFolder", true, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- not a file ---------------------------------------------------------------------------------

TEST(NotAFile, IsNamedClearlyAndMovedAsideUnlessItIsAFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string said;
        bool movedAside;
    };
    const Case cases[] = {
        {"symbolic link loop", [](const fs::path& p) { fs::create_symlink(p, p); }, "a symbolic link loop", true},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "a symbolic link to a character device", true},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO", true},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "prefs.db";
        c.make(path);
        {
            LogCapture log;
            SqlitePreferenceStore store(path);
            EXPECT_EQ(log.ErrorCount(), 1);
            EXPECT_TRUE(log.Contains(c.said, LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
            EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error));
            EXPECT_EQ(store.IsOpen(), c.movedAside);
            store.SetInt("Level", 3);
            EXPECT_EQ(store.Save(), c.movedAside);
        }
        EXPECT_EQ(dir.FilesStartingWith("prefs.db.bad-").size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            EXPECT_TRUE(fs::is_regular_file(path));
            EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Level", -1), 3);
        } else {
            EXPECT_TRUE(fs::is_directory(path));
        }
    }
}

// ---- a full disk --------------------------------------------------------------------------------

class FullDisk : public ::testing::Test {
protected:
    fs::path Path() const { return _dir / "prefs.db"; }
    TempDir _dir;
    FullDiskVfs _disk;
};

TEST_F(FullDisk, SavesGoOnWhileTheLogHasRoomAndTheLogStaysSmall) {
    SqlitePreferenceStore store(Path());
    store.SetInt("DataValue Money", 0);
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    // Changing values already saved needs no new page in the file, only room in the log.
    _disk.SetFreeBytes(0);
    LogCapture log;
    for (int save = 1; save <= 200; ++save) {
        store.SetInt("DataValue Money", save * 10);
        store.SetInt("Level", save);
        ASSERT_TRUE(store.Save()) << "save " << save;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_LE(fs::file_size(_dir / "prefs.db-wal"), 64u * 1024) << "the log grows instead of being reused";
}

TEST_F(FullDisk, SavesResumeOnceSpaceIsFreeAndTheProgressMadeMeanwhileIsKept) {
    SqlitePreferenceStore store(Path());
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());

    LogCapture log;
    _disk.SetFreeBytes(0);
    // New keys need new pages: each of these saves fails while the disk is full.
    for (int level = 2; level <= 40; ++level) {
        store.SetInt("Level", level);
        store.SetString("note " + std::to_string(level), std::string(5000, 'n'));
        EXPECT_FALSE(store.Save()) << "level " << level;
    }
    EXPECT_GT(_disk.RefusedWrites(), 0);
    EXPECT_EQ(log.ErrorCount(), 1) << "one warning for the whole spell";

    _disk.SetFreeBytes(FullDiskVfs::kUnlimited);
    store.SetInt("Level", 41);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("works again", LogLevel::Info));

    SqlitePreferenceStore reopened(Path());
    EXPECT_EQ(reopened.GetInt("Level", -1), 41);
    for (int level = 2; level <= 40; ++level) EXPECT_TRUE(reopened.HasKey("note " + std::to_string(level))) << level;

    // A second spell is announced again.
    _disk.SetFreeBytes(0);
    store.SetString("late", std::string(1 << 20, 'x'));  // more than the log has room for
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(FullDisk, AtStartTheSettingsAreLoadedAndNothingWillBeSaved) {
    WriteProgress(Path());
    ASSERT_FALSE(HasFatalFailure());
    const std::string original = TempDir::Read(Path());
    _disk.SetFreeBytes(0);
    LogCapture log;
    {
        SqlitePreferenceStore store(Path());
        EXPECT_EQ(ProgressIn(store), kProgress);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("nothing will be saved", LogLevel::Error));
    // Said as what it is, not as the storage library's "disk I/O error".
    EXPECT_TRUE(log.Contains("the disk is full", LogLevel::Error));
    EXPECT_FALSE(log.Contains("I/O error", LogLevel::Error));
    EXPECT_TRUE(TempDir::Read(Path()) == original);
    EXPECT_TRUE(BadFilesIn(_dir).empty());
}

// ---- two openers of a new file ------------------------------------------------------------------

TEST(TwoOpeners, OfANewFileAtOnceBothGetAWorkingStore) {
    constexpr int kRounds = 20;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        const fs::path path = dir / "prefs.db";
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::fflush(nullptr);
        pid_t children[2];
        for (int child = 0; child < 2; ++child) {
            children[child] = fork();
            if (children[child] == 0) {
                close(go[1]);
                char start;
                if (read(go[0], &start, 1) < 0) _exit(3);  // the pipe closing starts both together
                Log::SetSink([](LogLevel, std::string_view) {});
                SqlitePreferenceStore store(path);
                store.SetInt("child " + std::to_string(child), 1);
                _exit(store.IsOpen() && store.Save() ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);  // the end of the pipe starts both
        bool bothWorked = true;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            bothWorked = bothWorked && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        SqlitePreferenceStore after(path);
        if (!bothWorked || !after.HasKey("child 0") || !after.HasKey("child 1")) ++failed;
    }
    EXPECT_EQ(failed, 0) << "of " << kRounds << " rounds";
}

}  // namespace
}  // namespace sf
