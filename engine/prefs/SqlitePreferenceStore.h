// Preferences kept in a SQLite file. Everything is read into memory at open; sets and deletes wait in
// memory until Save() writes them all in one transaction, so a crash leaves either the old values or
// the new ones, never a mix. One game uses a store at a time (FolderLock); the store itself only
// survives another opener without harm.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sf {

class SqlitePreferenceStore final : public IPreferenceStore {
public:
    /// Opens or creates the store, creating its folder if needed. A file that is not a readable store
    /// is moved aside to "<path>.bad-<unix time>"; the settings that can still be read from it (a
    /// damaged header is rebuilt for that) start the new store, otherwise it starts empty. Something
    /// that is not a file (a device, a FIFO, a link loop) is moved aside the same way; a folder is
    /// left alone. A store that can be read but not written (read-only file or folder, full disk)
    /// keeps its settings in memory and says once that nothing will be saved (a log of newer saves
    /// beside it is read too). When the file cannot be used at all the store still works, in memory
    /// only, and Save() fails.
    explicit SqlitePreferenceStore(std::filesystem::path path);
    /// Saves pending changes, so quitting keeps them.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// A file that something else deleted, replaced, truncated or overwrote since this store last
    /// wrote it is noticed here: everything the store holds goes into a new file at the path (what
    /// was found there is kept aside), with one warning.
    bool Save() override;

    /// True when saves go to the file; false when running in memory only.
    bool IsOpen() const { return _db != nullptr; }
    /// True when the settings were read from the file but saves cannot reach it this session.
    bool IsReadOnly() const { return _readOnly; }
    const std::filesystem::path& Path() const { return _path; }

private:
    enum class OpenResult { Ok, Unreadable, Unavailable, ReadOnly };

    bool CheckKind();
    OpenResult Open(std::string& reason);
    OpenResult CreateSchema(std::string& reason);
    OpenResult Load(std::string& reason);
    bool OpenReadOnly(const std::string& writeReason);
    int Salvage();
    void DropEmptyLog();
    OpenResult SwitchToWal(std::string& reason);
    int PrepareStatements();
    OpenResult Fail(int code, std::string& reason);
    bool MoveAside(const std::string& reason, int recovered);
    void Close();

    // What the file at the path was when this store last wrote or opened it, to notice at the next
    // save that it was deleted, replaced, truncated or overwritten by something else.
    struct FileMark {
        bool known = false;
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t size = 0;
        uint64_t hash = 0;
        int64_t dataVersion = 0;  // moves when another SQLite connection commits
    };
    FileMark MarkOf();
    std::string FileChange();
    bool ReplaceLostFile(const std::string& change);
    bool SetAside(std::filesystem::path& bad, std::error_code& error);
    bool ReadThroughCopy();

    void MarkPending(std::string_view key);
    bool WriteKey(const std::string& key);
    bool ReplaceDamagedFile(const std::string& error);
    /// Opens a new store at the path and writes every value in `kept` into it (`saved`: the write
    /// went through). False, the store closed and the values held in memory, when none opens.
    bool WriteAllIntoNewStore(MemoryPreferenceStore kept, std::string& reason, bool& saved);
    bool Run(sqlite3_stmt* statement);

    std::filesystem::path _path;
    MemoryPreferenceStore _values;
    std::set<std::string, std::less<>> _pending;  // keys set or deleted since the last save
    bool _pendingDeleteAll = false;
    std::string _lastError;
    int _lastCode = 0;      // of the last failure while opening
    int _lastStepCode = 0;  // of the last failed statement while saving
    bool _replacing = false;
    bool _readOnly = false;
    bool _hadLog = false;       // a log or its index was beside the file before this store opened it
    bool _saveFailing = false;  // the last save failed: its error has been logged once for the spell
    FileMark _mark;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace sf
