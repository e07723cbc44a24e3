#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace sf {

namespace {

namespace fs = std::filesystem;

// Another running copy of the game may be in the middle of a save.
constexpr int kBusyTimeoutMs = 1000;

// The type is stored beside the value, so 3.0f comes back as a float and not as an int.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// `value` has no declared type, so SQLite keeps exactly what was bound instead of converting it.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement, &sqlite3_finalize);
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Only these mean the file itself is bad. Anything else (locked, no permission, disk full) may pass,
// and moving a good store aside over it would throw away the player's settings.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// "<path>.bad-<unix time>", then "-2", "-3"... so an earlier bad file is never overwritten.
fs::path FreeBadPath(const fs::path& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base = ".bad-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    for (int n = 1;; ++n) {
        fs::path candidate = WithSuffix(path, n == 1 ? base : base + "-" + std::to_string(n));
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) && !Exists(WithSuffix(candidate, "-journal")))
            return candidate;
    }
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code error;
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
    if (error) {
        Log::ErrorF("preferences: cannot create folder '", _path.parent_path().string(), "' (", error.message(),
                    "); settings will not be saved this session");
        return;
    }
    std::string reason;
    OpenResult result = Open(reason);
    if (result == OpenResult::Unreadable) {
        // A normal close folds the WAL into the bad file or deletes it; keep both exactly as found.
        if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        Close();
        _values.DeleteAll();
        if (!MoveAside(reason)) return;
        result = Open(reason);
    }
    if (result != OpenResult::Ok) {
        Close();
        _values.DeleteAll();
        Log::ErrorF("preferences: cannot open '", _path.string(), "' (", reason,
                    "); settings will not be saved this session");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (_db) Save();
    Close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(std::string& reason) {
    int code = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return Fail(code, reason);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    // Nothing is written until the file is known to be ours, so a foreign or damaged file is moved
    // aside exactly as it was found.
    OpenResult result = Load(reason);
    if (result != OpenResult::Ok) return result;
    result = SwitchToWal(reason);
    // Load() prepared the statements when it found an existing store; otherwise the file is new.
    if (result != OpenResult::Ok || _upsert) return result;

    Statement create = Prepare(_db, kCreateTable, code);
    if (!create) return Fail(code, reason);
    code = sqlite3_step(create.get());
    if (code != SQLITE_DONE) return Fail(code, reason);
    code = PrepareStatements();
    return code == SQLITE_OK ? OpenResult::Ok : Fail(code, reason);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Load(std::string& reason) {
    int code = SQLITE_OK;
    {
        Statement check = Prepare(_db, "PRAGMA quick_check", code);
        if (!check) return Fail(code, reason);
        code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) return Fail(code, reason);
        if (std::string verdict = Text(check.get(), 0); verdict != "ok") {
            // The first problem is enough for the log; the file is kept for the rest.
            constexpr std::string_view kBanner = "*** in database main ***\n";
            if (verdict.starts_with(kBanner)) verdict.erase(0, kBanner.size());
            reason = "damaged: " + verdict.substr(0, verdict.find('\n'));
            return OpenResult::Unreadable;
        }
    }
    {
        Statement schema = Prepare(_db,
                                   "SELECT (SELECT count(*) FROM sqlite_schema),"
                                   " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs')",
                                   code);
        if (!schema) return Fail(code, reason);
        code = sqlite3_step(schema.get());
        if (code != SQLITE_ROW) return Fail(code, reason);
        if (sqlite3_column_int(schema.get(), 0) == 0) return OpenResult::Ok;  // new file: nothing to load
        if (sqlite3_column_int(schema.get(), 1) == 0) {
            reason = "a database without a prefs table, not a preference store";
            return OpenResult::Unreadable;
        }
    }
    {
        Statement columns = Prepare(_db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", code);
        if (!columns) return Fail(code, reason);
        std::string layout;
        while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
            if (!layout.empty()) layout += ", ";
            layout += Text(columns.get(), 0);
            if (sqlite3_column_int(columns.get(), 1)) layout += " (primary key)";
        }
        if (code != SQLITE_DONE) return Fail(code, reason);
        if (layout != "key (primary key), kind, value") {
            reason = "the prefs table has unexpected columns: " + layout;
            return OpenResult::Unreadable;
        }
    }
    code = PrepareStatements();
    if (code != SQLITE_OK) {
        if ((code & 0xff) != SQLITE_ERROR) return Fail(code, reason);
        reason = std::string("the prefs table has an unexpected layout: ") + sqlite3_errmsg(_db);
        return OpenResult::Unreadable;
    }

    Statement rows = Prepare(_db, "SELECT key, kind, value FROM prefs", code);
    if (!rows) return Fail(code, reason);
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            reason = "a key that is not text";
            return OpenResult::Unreadable;
        }
        const std::string key = Text(row, 0);
        const bool kindIsInt = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        const int type = sqlite3_column_type(row, 2);
        if (kindIsInt && kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                _values.SetInt(key, static_cast<int32_t>(value));
                continue;
            }
        } else if (kindIsInt && kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite cannot hold NaN and stores NULL in its place.
            _values.SetFloat(key, type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(sqlite3_column_double(row, 2)));
            continue;
        } else if (kindIsInt && kind == kKindString && type == SQLITE_TEXT) {
            _values.SetString(key, Text(row, 2));
            continue;
        }
        reason = "the value of key '" + key + "' does not match its stored type";
        return OpenResult::Unreadable;
    }
    return code == SQLITE_DONE ? OpenResult::Ok : Fail(code, reason);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::SwitchToWal(std::string& reason) {
    int code = SQLITE_OK;
    Statement wal = Prepare(_db, "PRAGMA journal_mode = WAL", code);
    if (!wal) return Fail(code, reason);
    code = sqlite3_step(wal.get());
    if (code != SQLITE_ROW) return Fail(code, reason);
    // Some file systems cannot share the WAL index; the rollback journal keeps saves atomic there too.
    if (const std::string mode = Text(wal.get(), 0); mode != "wal")
        Log::InfoF("preferences: '", _path.string(), "' stays in journal mode ", mode);

    // FULL: a save that returned true also survives a power cut. Saves are rare, so the sync is cheap.
    Statement sync = Prepare(_db, "PRAGMA synchronous = FULL", code);
    if (!sync) return Fail(code, reason);
    code = sqlite3_step(sync.get());
    return code == SQLITE_DONE ? OpenResult::Ok : Fail(code, reason);
}

int SqlitePreferenceStore::PrepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        // IMMEDIATE takes the write lock up front, so a busy file waits out the timeout here and the
        // transaction cannot fail later while upgrading from a read.
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
        {&_upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& [target, sql] : statements) {
        const int code = sqlite3_prepare_v2(_db, sql, -1, target, nullptr);
        if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Fail(int code, std::string& reason) const {
    reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Unreadable : OpenResult::Unavailable;
}

bool SqlitePreferenceStore::MoveAside(const std::string& reason) {
    const fs::path bad = FreeBadPath(_path);
    std::error_code error;
    fs::rename(_path, bad, error);
    // Journals belong to the bad file; left here they would be replayed into the new store.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path from = WithSuffix(_path, suffix);
        if (!error && Exists(from)) fs::rename(from, WithSuffix(bad, suffix), error);
    }
    if (!error) fs::remove(WithSuffix(_path, "-shm"), error);  // only an index, rebuilt from the WAL
    if (error) {
        Log::ErrorF("preferences: cannot read '", _path.string(), "' (", reason, ") and cannot move it to '",
                    bad.string(), "' (", error.message(), "); settings will not be saved this session");
        return false;
    }
    Log::ErrorF("preferences: cannot read '", _path.string(), "' (", reason, "); moved it to '", bad.string(),
                "' and starting with default settings");
    return true;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return _values.GetInt(key, defaultValue);
}
void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    _values.SetInt(key, value);
    MarkPending(key);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return _values.GetFloat(key, defaultValue);
}
void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    _values.SetFloat(key, value);
    MarkPending(key);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _values.GetString(key, defaultValue);
}
void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    _values.SetString(key, value);
    MarkPending(key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return _values.HasKey(key); }

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    _values.DeleteKey(key);
    MarkPending(key);
}

void SqlitePreferenceStore::DeleteAll() {
    _values.DeleteAll();
    _pending.clear();
    _pendingDeleteAll = true;
}

void SqlitePreferenceStore::MarkPending(std::string_view key) {
    if (_pending.find(key) == _pending.end()) _pending.emplace(key);
}

bool SqlitePreferenceStore::Save() {
    if (!_db) return false;
    if (_pending.empty() && !_pendingDeleteAll) return true;

    bool ok = Run(_begin);
    if (ok && _pendingDeleteAll) ok = Run(_deleteAll);
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) ok = WriteKey(*it);
    if (ok) ok = Run(_commit);
    if (!ok) {
        const std::string error = _lastError;
        if (!sqlite3_get_autocommit(_db)) Run(_rollback);
        Log::ErrorF("preferences: cannot save '", _path.string(), "' (", error,
                    "); the changes are kept for the next save");
        return false;
    }
    _pending.clear();
    _pendingDeleteAll = false;
    return true;
}

bool SqlitePreferenceStore::WriteKey(const std::string& key) {
    const PreferenceValue* value = _values.Find(key);
    sqlite3_stmt* statement = value ? _upsert : _delete;
    // A failed bind leaves NULL in place; writing that would silently lose the value.
    int code = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK && value) {
        if (const auto* number = std::get_if<int32_t>(value)) {
            code = sqlite3_bind_int(statement, 2, kKindInt);
            if (code == SQLITE_OK) code = sqlite3_bind_int(statement, 3, *number);
        } else if (const auto* real = std::get_if<float>(value)) {
            code = sqlite3_bind_int(statement, 2, kKindFloat);
            if (code == SQLITE_OK)
                code = std::isnan(*real) ? sqlite3_bind_null(statement, 3) : sqlite3_bind_double(statement, 3, *real);
        } else {
            const std::string& text = std::get<std::string>(*value);
            code = sqlite3_bind_int(statement, 2, kKindString);
            if (code == SQLITE_OK)
                code = sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (code != SQLITE_OK) {
        _lastError = sqlite3_errstr(code);
        sqlite3_clear_bindings(statement);
        return false;
    }
    return Run(statement);
}

bool SqlitePreferenceStore::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) _lastError = sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

}  // namespace sf
