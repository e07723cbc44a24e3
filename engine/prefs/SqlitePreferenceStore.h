// Preferences kept in a SQLite file. Everything is read into memory at open; sets and deletes wait in
// memory until Save() writes them all in one transaction, so a crash leaves either the old values or
// the new ones, never a mix.
#pragma once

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
    /// is moved aside to "<path>.bad-<unix time>" and the store starts empty. When the file cannot be
    /// used at all the store still works, in memory only, and Save() fails.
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
    bool Save() override;

    /// True when backed by the file; false when running in memory only.
    bool IsOpen() const { return _db != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

private:
    enum class OpenResult { Ok, Unreadable, Unavailable };

    OpenResult Open(std::string& reason);
    OpenResult Load(std::string& reason);
    OpenResult SwitchToWal(std::string& reason);
    int PrepareStatements();
    OpenResult Fail(int code, std::string& reason) const;
    bool MoveAside(const std::string& reason);
    void Close();

    void MarkPending(std::string_view key);
    bool WriteKey(const std::string& key);
    bool Run(sqlite3_stmt* statement);

    std::filesystem::path _path;
    MemoryPreferenceStore _values;
    std::set<std::string, std::less<>> _pending;  // keys set or deleted since the last save
    bool _pendingDeleteAll = false;
    std::string _lastError;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace sf
