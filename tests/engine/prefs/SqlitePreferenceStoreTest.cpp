// What the SQLite store adds over the shared behaviour: when changes reach the file, where the file
// goes, and what happens when it cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

// A second, plain SQLite connection to the same file, standing in for another process.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& path) {
        // EXPECT rather than ASSERT, because ASSERT returns from the function and a constructor
        // does not allow that.
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(_db); }
    // A copy would share the handle, and both destructors would close it.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row as text. A statement that fails to prepare and a
    // query without rows both give "<no row>", so a comparison with the expected text fails
    // visibly.
    std::string QueryText(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result = "<no row>";
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Comes after the text was copied into the result, since SQLite's pointer dies with the
        // statement. It also lets the destructor close the connection, which SQLite refuses while
        // statements are open. A null statement is harmless here.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* _db = nullptr;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path Path() const { return _dir / "prefs.db"; }

    TempDir _dir;
};

TEST_F(SqlitePreferenceStoreTest, DestructorFlushesUnsavedChanges) {
    {
        SqlitePreferenceStore store(Path());
        // Saved by an earlier store, so the later delete has to remove a row that is really in the
        // file.
        store.SetInt("old", 1);
        ASSERT_TRUE(store.Save());
    }
    {
        SqlitePreferenceStore store(Path());
        store.SetInt("lives", 3);
        // 0.25 has an exact binary form, so the reopened value can be compared for equality.
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "Ada");
        store.DeleteKey("old");
    }
    SqlitePreferenceStore reopened(Path());
    EXPECT_EQ(reopened.GetInt("lives", 0), 3);
    EXPECT_EQ(reopened.GetFloat("volume", 0.0f), 0.25f);
    EXPECT_EQ(reopened.GetString("name", ""), "Ada");
    EXPECT_FALSE(reopened.HasKey("old"));
}

TEST_F(SqlitePreferenceStoreTest, ChangesReachTheFileOnlyOnSave) {
    SqlitePreferenceStore store(Path());
    store.SetInt("lives", 3);
    ASSERT_TRUE(store.Save());

    store.SetInt("lives", 5);
    store.SetString("name", "Ada");
    {
        // Opened while the first store still lives with unsaved changes. It sees the file's 3, not
        // the 5 held in memory.
        SqlitePreferenceStore other(Path());
        EXPECT_EQ(other.GetInt("lives", 0), 3);
        EXPECT_FALSE(other.HasKey("name"));
    }
    ASSERT_TRUE(store.Save());
    SqlitePreferenceStore other(Path());
    EXPECT_EQ(other.GetInt("lives", 0), 5);
    EXPECT_EQ(other.GetString("name", ""), "Ada");
}

TEST_F(SqlitePreferenceStoreTest, DeletesOfSavedKeysPersist) {
    struct Case {
        const char* name;
        std::function<void(IPreferenceStore&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"delete one key", [](IPreferenceStore& s) { s.DeleteKey("a"); }, {"b", "c"}, {"a"}},
        {"delete all", [](IPreferenceStore& s) { s.DeleteAll(); }, {}, {"a", "b", "c"}},
        {"delete all then set",
         [](IPreferenceStore& s) {
             // The order counts: the clearing must reach the file without taking along the key set
             // after it, so b survives while a and c go.
             s.DeleteAll();
             s.SetInt("b", 9);
         },
         {"b"},
         {"a", "c"}},
        {"delete then set again",
         [](IPreferenceStore& s) {
             s.DeleteKey("a");
             // The key was an int in the file and comes back as a string, so the later set must
             // win over the pending delete.
             s.SetString("a", "back");
         },
         {"a", "b", "c"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file. The stores of the previous round are closed by now,
        // and on the first round there is nothing to remove, which is no error.
        std::filesystem::remove(Path());
        {
            // Closed without Save(), so the destructor puts the three keys in the file for the
            // next store to load.
            SqlitePreferenceStore first(Path());
            first.SetInt("a", 1);
            first.SetFloat("b", 2.0f);
            first.SetString("c", "3");
        }
        SqlitePreferenceStore second(Path());
        ASSERT_TRUE(second.HasKey("a"));
        c.change(second);
        ASSERT_TRUE(second.Save());

        // Opened while `second` still lives, so only Save() can have written the change.
        SqlitePreferenceStore third(Path());
        for (const std::string& key : c.present) EXPECT_TRUE(third.HasKey(key)) << key;
        for (const std::string& key : c.absent) EXPECT_FALSE(third.HasKey(key)) << key;
    }
}

TEST_F(SqlitePreferenceStoreTest, FileUsesWriteAheadLog) {
    { SqlitePreferenceStore store(Path()); }
    // The journal mode is recorded in the database file, so a plain connection that sets nothing
    // still reports what the store chose.
    RawConnection raw(Path());
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingFolders) {
    // Neither a nor b exists yet, so the store has to create two levels.
    const std::filesystem::path path = _dir / "a" / "b" / "prefs.db";
    {
        LogCapture log;
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("lives", 3);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(SqlitePreferenceStore(path).GetInt("lives", 0), 3);
}

TEST_F(SqlitePreferenceStoreTest, UnusablePathKeepsSettingsInMemoryAndLeavesItAlone) {
    TempDir::Write(_dir / "file", "not a folder");
    std::filesystem::create_directory(_dir / "folder");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::string logged;
    };
    const Case cases[] = {
        {"parent is a file", _dir / "file" / "prefs.db", (_dir / "file").string()},
        {"path is a folder", _dir / "folder", (_dir / "folder").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SqlitePreferenceStore store(c.path);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));

        store.SetInt("lives", 3);
        EXPECT_EQ(store.GetInt("lives", 0), 3);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(TempDir::Read(_dir / "file"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(_dir / "folder"));
    // Neither obstacle may be treated like a damaged store and renamed, as it is not the store's
    // own.
    EXPECT_TRUE(_dir.FilesStartingWith("file.bad").empty());
    EXPECT_TRUE(_dir.FilesStartingWith("folder.bad").empty());
}

TEST_F(SqlitePreferenceStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    SqlitePreferenceStore store(Path());
    RawConnection other(Path());
    // Taken after the store has opened, so only the save meets the lock. In write-ahead mode this
    // blocks other writers but not readers.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock

    store.SetInt("lives", 3);
    // Deleting a key the file never held must not make the later save fail.
    store.DeleteKey("never-saved");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(Path().string(), LogLevel::Error));
    }
    EXPECT_EQ(store.GetInt("lives", 0), 3);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // Nothing is set again after the failure, so this save can only succeed in writing 3 if the
    // failed one kept the change pending.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SqlitePreferenceStore(Path()).GetInt("lives", 0), 3);
}

TEST_F(SqlitePreferenceStoreTest, LockedFileIsNotTakenForABadOne) {
    {
        SqlitePreferenceStore store(Path());
        store.SetInt("lives", 3);
    }
    // The store is closed by now. SQLite leaves write-ahead mode only when no other connection
    // uses the file.
    RawConnection other(Path());
    // Out of WAL mode an exclusive lock keeps readers out as well.
    ASSERT_EQ(other.QueryText("PRAGMA journal_mode = DELETE"), "delete");
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        LogCapture log;
        SqlitePreferenceStore store(Path());
        // A lock says nothing about the content, so the store stays closed and reports the path.
        // Moving the file aside here would cost the player a good store.
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(log.Contains(Path().string(), LogLevel::Error));
    }
    // Nothing was written in the transaction; ending it just releases the lock.
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    EXPECT_TRUE(_dir.FilesStartingWith("prefs.db.bad").empty());
    LogCapture log;
    // The same file opens without an error once the lock is gone, and the value 3 saved at the
    // start is still there.
    SqlitePreferenceStore store(Path());
    EXPECT_EQ(store.GetInt("lives", 0), 3);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace sf
