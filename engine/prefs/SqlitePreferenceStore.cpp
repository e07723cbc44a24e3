#include "engine/prefs/SqlitePreferenceStore.h"

#include <cerrno>

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sf {

namespace {

namespace fs = std::filesystem;

// Another running copy of the game may be in the middle of a save.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kBusyRetryMs = 20;

// The type is stored beside the value, so 3.0f comes back as a float and not as an int.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// `value` has no declared type, so SQLite keeps exactly what was bound instead of converting it.
// IF NOT EXISTS, inside a write transaction: another opener of a new file may have created it first.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// A store file bigger than this is not one of ours; it is not read into memory to rescue it.
constexpr std::streamoff kMaxSalvageBytes = 64 << 20;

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

// What sits at a path that is not a plain file, for the log.
std::string KindName(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// A file: URI for SQLite, so that read-only and immutable can be asked for.
std::string FileUri(const fs::path& path, bool immutable) {
    std::string uri = "file:";
    for (const char raw : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(raw);
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

void PutBigEndian(unsigned char* at, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value & 0xff);
}

// Rewrites the 100-byte file header with the values every one of our stores has (rollback journal,
// no free list, UTF-8, no auto-vacuum), keeping only the counters, for a file of `size` bytes
// read with pages of `pageSize`. The pages themselves are left as they are.
void RebuildHeader(unsigned char* header, size_t size, uint32_t pageSize) {
    unsigned char fixed[100] = {};
    std::memcpy(fixed, "SQLite format 3", 16);
    PutBigEndian(fixed + 16, pageSize == 65536 ? 1 : pageSize, 2);
    fixed[18] = fixed[19] = 1;
    fixed[21] = 64;
    fixed[22] = fixed[23] = 32;
    std::memcpy(fixed + 24, header + 24, 4);  // change counter
    PutBigEndian(fixed + 28, static_cast<uint32_t>(size / pageSize), 4);
    std::memcpy(fixed + 40, header + 40, 4);  // schema cookie
    PutBigEndian(fixed + 44, 4, 4);           // schema format
    PutBigEndian(fixed + 56, 1, 4);           // UTF-8
    std::memcpy(fixed + 92, header + 24, 4);  // valid for this change counter
    std::memcpy(fixed + 96, header + 96, 4);
    std::memcpy(header, fixed, sizeof fixed);
}

// SQLite refuses a file whose header holds values it does not know, or opens it read-only; in a
// file of ours those header fields never change, so such a value is damage. "" when none is found.
std::string HeaderDamage(const fs::path& path) {
    unsigned char header[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return {};  // SQLite says "not a database"
    const auto big = [&](int at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | header[at + i];
        return value;
    };
    if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2)
        return "file format " + std::to_string(header[18]) + "/" + std::to_string(header[19]);
    if (header[21] != 64 || header[22] != 32 || header[23] != 32) return "payload fractions";
    if (const uint32_t format = big(44, 4); format < 1 || format > 4) return "schema format " + std::to_string(format);
    if (const uint32_t encoding = big(56, 4); encoding > 3) return "text encoding " + std::to_string(encoding);
    return {};
}

// Every value `from` holds, set in `to` by its kind.
void CopyValues(const MemoryPreferenceStore& from, IPreferenceStore& to) {
    for (const std::string& key : from.Keys()) {
        const PreferenceValue& value = *from.Find(key);
        if (const auto* number = std::get_if<int32_t>(&value))
            to.SetInt(key, *number);
        else if (const auto* real = std::get_if<float>(&value))
            to.SetFloat(key, *real);
        else
            to.SetString(key, std::get<std::string>(value));
    }
}

// The file starts as a store of ours does.
bool HasStoreHeader(const fs::path& path) {
    char magic[16] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(magic, sizeof magic) && std::memcmp(magic, "SQLite format 3", 16) == 0 && HeaderDamage(path).empty();
}

// Read afresh by a connection of its own (ours may hold its pages from before), the file and its log
// are a sound store with our table: what another opener's saves leave, and no damage does.
bool IsSoundStore(const fs::path& path) {
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            sound = verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0;
        }
        sqlite3_finalize(check);
        sqlite3_stmt* table = nullptr;
        sound = sound &&
                sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                                   &table, nullptr) == SQLITE_OK &&
                sqlite3_step(table) == SQLITE_ROW;
        sqlite3_finalize(table);
    }
    sqlite3_close(db);
    return sound;
}

// A log beside the store that holds saves (a header alone is 32 bytes).
bool LogHasFrames(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(WithSuffix(path, "-wal"), error);
    return !error && size > 32;
}

struct RowsRead {
    int code = SQLITE_OK;  // of the last step: SQLITE_DONE when the table was read to its end
    int kept = 0;
    int skipped = 0;
    std::string firstBadRow;  // why the first row that is not one of ours was refused
};

// Reads the rows of the prefs table into `into`. Strict reading stops at the first row that is
// not one of ours; lenient reading (a rescue) skips it and goes on.
RowsRead ReadRows(sqlite3* db, MemoryPreferenceStore& into, bool lenient) {
    RowsRead read;
    Statement rows = Prepare(db, "SELECT key, kind, value FROM prefs", read.code);
    if (!rows) return read;
    while ((read.code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        std::string bad;
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            bad = "a key that is not text";
        } else {
            const std::string key = Text(row, 0);
            const bool kindIsInt = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
            const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
            const int type = sqlite3_column_type(row, 2);
            if (kindIsInt && kind == kKindInt && type == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(row, 2);
                if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                    into.SetInt(key, static_cast<int32_t>(value));
                    ++read.kept;
                    continue;
                }
            } else if (kindIsInt && kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
                // SQLite cannot hold NaN and stores NULL in its place.
                into.SetFloat(key, type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(row, 2)));
                ++read.kept;
                continue;
            } else if (kindIsInt && kind == kKindString && type == SQLITE_TEXT) {
                into.SetString(key, Text(row, 2));
                ++read.kept;
                continue;
            }
            bad = "the value of key '" + key + "' does not match its stored type";
        }
        if (read.firstBadRow.empty()) read.firstBadRow = bad;
        ++read.skipped;
        if (!lenient) return read;
    }
    return read;
}

// Reads the rows of the prefs table straight from the pages of a store file whose first page (the
// list of tables SQLite starts from) is damaged. Every page is only read, every offset and count is
// checked against the file before use, and nothing is trusted that the file says of itself beyond
// the page size: a page that does not look like a page of a table is skipped.
class PageReader {
public:
    PageReader(const std::vector<unsigned char>& bytes, uint32_t pageSize)
        : _bytes(bytes), _pageSize(pageSize), _pageCount(static_cast<uint32_t>(bytes.size() / pageSize)) {
        // Bytes reserved at the end of each page (none in a store of ours); a value that leaves
        // less than SQLite's smallest usable page is damage and counts as none.
        const bool magic = std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
        const uint32_t reserved = magic ? bytes[20] : 0;
        _usable = pageSize - reserved >= 480 ? pageSize - reserved : pageSize;
        if (magic) MarkFreePages();
    }

    // Rows of ours go into `into`, the first copy of a key winning; returns how many were kept.
    int Read(MemoryPreferenceStore& into) {
        std::vector<uint32_t> tables;
        std::vector<bool> isChild(_pageCount + 1, false);
        for (uint32_t n = 2; n <= _pageCount; ++n) {
            if (_free[n]) continue;
            const uint8_t kind = Page(n)[0];
            if (kind != kTableLeaf && kind != kTableInterior) continue;
            tables.push_back(n);
            if (kind == kTableInterior)
                for (uint32_t child : Children(n)) isChild[child] = true;
        }
        // A table's root is no other page's child: the prefs table, and nothing else in a store of
        // ours (its index pages are of another kind).
        int kept = 0;
        std::vector<bool> visited(_pageCount + 1, false);
        for (uint32_t root : tables) {
            if (isChild[root]) continue;
            std::vector<uint32_t> pending{root};
            while (!pending.empty()) {
                const uint32_t n = pending.back();
                pending.pop_back();
                if (visited[n] || _free[n]) continue;
                visited[n] = true;
                const uint8_t kind = Page(n)[0];
                if (kind == kTableInterior) {
                    for (uint32_t child : Children(n)) pending.push_back(child);
                } else if (kind == kTableLeaf) {
                    kept += ReadLeaf(n, into);
                }
            }
        }
        return kept;
    }

private:
    static constexpr uint8_t kTableInterior = 0x05;
    static constexpr uint8_t kTableLeaf = 0x0d;
    // A value longer than this is not one of ours.
    static constexpr uint64_t kMaxPayload = 1 << 20;

    const unsigned char* Page(uint32_t n) const { return _bytes.data() + static_cast<size_t>(n - 1) * _pageSize; }

    static uint32_t Big(const unsigned char* at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
        return value;
    }

    bool IsPage(uint32_t n) const { return n >= 2 && n <= _pageCount; }

    // The free list's pages hold old rows that were deleted or replaced; they are not read.
    void MarkFreePages() {
        _free.assign(_pageCount + 1, false);
        uint32_t trunk = Big(_bytes.data() + 32, 4);
        for (uint32_t steps = 0; IsPage(trunk) && !_free[trunk] && steps < _pageCount; ++steps) {
            _free[trunk] = true;
            const unsigned char* page = Page(trunk);
            const uint32_t leaves = std::min(Big(page + 4, 4), _usable / 4 - 2);
            for (uint32_t i = 0; i < leaves; ++i)
                if (const uint32_t leaf = Big(page + 8 + 4 * i, 4); IsPage(leaf)) _free[leaf] = true;
            trunk = Big(page, 4);
        }
    }

    // Where the cells of page n are, or an empty list when its header is not one.
    std::vector<uint32_t> Cells(uint32_t n, uint32_t headerSize) const {
        const unsigned char* page = Page(n);
        const uint32_t count = Big(page + 3, 2);
        std::vector<uint32_t> cells;
        if (headerSize + 2 * count > _usable) return cells;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = Big(page + headerSize + 2 * i, 2);
            if (at >= headerSize + 2 * count && at < _usable) cells.push_back(at);
        }
        return cells;
    }

    std::vector<uint32_t> Children(uint32_t n) const {
        std::vector<uint32_t> children;
        const unsigned char* page = Page(n);
        for (uint32_t at : Cells(n, 12))
            if (at + 4 <= _usable)
                if (const uint32_t child = Big(page + at, 4); IsPage(child)) children.push_back(child);
        if (const uint32_t right = Big(page + 8, 4); IsPage(right)) children.push_back(right);
        return children;
    }

    // A variable-length integer of SQLite's record format; false when it runs past `end`.
    static bool Varint(const unsigned char*& at, const unsigned char* end, uint64_t& value) {
        value = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end) return false;
            const unsigned char byte = *at++;
            if (i == 8) {
                value = (value << 8) | byte;
                return true;
            }
            value = (value << 7) | (byte & 0x7f);
            if (!(byte & 0x80)) return true;
        }
        return true;
    }

    // The whole payload of a cell: the part on the page, then the overflow pages it names.
    bool Payload(const unsigned char* at, const unsigned char* pageEnd, uint64_t size, std::string& out) const {
        const uint64_t maxLocal = _usable - 35;
        uint64_t local = size;
        if (size > maxLocal) {
            const uint64_t minLocal = (static_cast<uint64_t>(_usable - 12) * 32 / 255) - 23;
            const uint64_t k = minLocal + (size - minLocal) % (_usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        const auto room = static_cast<uint64_t>(pageEnd - at);
        if (local > room) return false;
        out.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(local));
        if (local == size) return true;
        if (local + 4 > room) return false;
        uint32_t next = Big(at + local, 4);
        std::vector<bool> seen(_pageCount + 1, false);
        while (out.size() < size) {
            if (!IsPage(next) || seen[next]) return false;
            seen[next] = true;
            const unsigned char* page = Page(next);
            const size_t take = static_cast<size_t>(std::min<uint64_t>(size - out.size(), _usable - 4));
            out.append(reinterpret_cast<const char*>(page + 4), take);
            next = Big(page, 4);
        }
        return true;
    }

    int ReadLeaf(uint32_t n, MemoryPreferenceStore& into) const {
        int kept = 0;
        const unsigned char* page = Page(n);
        const unsigned char* end = page + _usable;
        for (uint32_t at : Cells(n, 8)) {
            const unsigned char* cell = page + at;
            uint64_t size = 0, rowid = 0;
            std::string payload;
            if (!Varint(cell, end, size) || !Varint(cell, end, rowid) || size > kMaxPayload ||
                !Payload(cell, end, size, payload))
                continue;
            if (ReadRecord(payload, into)) ++kept;
        }
        return kept;
    }

    // One row of the prefs table (key, kind, value) under the rules the strict reading keeps.
    static bool ReadRecord(const std::string& payload, MemoryPreferenceStore& into) {
        const auto* begin = reinterpret_cast<const unsigned char*>(payload.data());
        const unsigned char* end = begin + payload.size();
        const unsigned char* at = begin;
        uint64_t headerSize = 0;
        if (!Varint(at, end, headerSize) || headerSize > payload.size()) return false;
        const unsigned char* headerEnd = begin + headerSize;
        uint64_t types[3] = {};
        for (uint64_t& type : types)
            if (at >= headerEnd || !Varint(at, headerEnd, type)) return false;
        if (at != headerEnd) return false;  // more columns than ours
        const unsigned char* body = headerEnd;
        const auto take = [&](uint64_t bytes, const unsigned char*& from) {
            if (static_cast<uint64_t>(end - body) < bytes) return false;
            from = body;
            body += bytes;
            return true;
        };
        const auto integer = [&](uint64_t type, int64_t& value) {
            static constexpr int kBytes[] = {0, 1, 2, 3, 4, 6, 8};
            if (type == 8 || type == 9) {
                value = static_cast<int64_t>(type - 8);
                return true;
            }
            if (type < 1 || type > 6) return false;
            const unsigned char* from = nullptr;
            if (!take(static_cast<uint64_t>(kBytes[type]), from)) return false;
            uint64_t raw = (from[0] & 0x80) ? ~uint64_t{0} : 0;  // sign-extended
            for (int i = 0; i < kBytes[type]; ++i) raw = (raw << 8) | from[i];
            value = static_cast<int64_t>(raw);
            return true;
        };
        const auto text = [&](uint64_t type, std::string& value) {
            if (type < 13 || type % 2 == 0) return false;
            const unsigned char* from = nullptr;
            if (!take((type - 13) / 2, from)) return false;
            value.assign(reinterpret_cast<const char*>(from), static_cast<size_t>((type - 13) / 2));
            return true;
        };
        std::string key;
        int64_t kind = 0;
        if (!text(types[0], key) || !integer(types[1], kind) || into.HasKey(key)) return false;
        if (kind == kKindInt) {
            int64_t value = 0;
            if (!integer(types[2], value) || value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max())
                return false;
            into.SetInt(key, static_cast<int32_t>(value));
            return true;
        }
        if (kind == kKindFloat) {
            if (types[2] == 0) {
                into.SetFloat(key, std::numeric_limits<float>::quiet_NaN());  // NULL stands for NaN
                return true;
            }
            const unsigned char* from = nullptr;
            if (types[2] != 7 || !take(8, from)) return false;
            uint64_t raw = 0;
            for (int i = 0; i < 8; ++i) raw = (raw << 8) | from[i];
            double value = 0;
            std::memcpy(&value, &raw, sizeof value);
            into.SetFloat(key, static_cast<float>(value));
            return true;
        }
        std::string value;
        if (kind != kKindString || !text(types[2], value)) return false;
        into.SetString(key, value);
        return true;
    }

    const std::vector<unsigned char>& _bytes;
    const uint32_t _pageSize;
    const uint32_t _pageCount;
    uint32_t _usable = 0;
    std::vector<bool> _free = std::vector<bool>(_pageCount + 1, false);
};

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code error;
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
    if (error) {
        Log::ErrorF("preferences: cannot create folder '", _path.parent_path().string(), "' (", error.message(),
                    "); settings will not be saved this session");
        return;
    }
    if (!CheckKind()) return;
    _hadLog = Exists(WithSuffix(_path, "-wal")) || Exists(WithSuffix(_path, "-shm"));
    std::string reason;
    OpenResult result = Open(reason);
    // Where waiting could deadlock (two openers of a new file both switching it to WAL), SQLite
    // reports busy at once instead of waiting; a fresh try a moment later gets through.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    while (result == OpenResult::Unavailable && (_lastCode & 0xff) == SQLITE_BUSY &&
           std::chrono::steady_clock::now() < deadline) {
        Close();
        _values.DeleteAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryMs));
        result = Open(reason);
    }
    if (result == OpenResult::Unreadable) {
        // A normal close folds the WAL into the bad file or deletes it; keep both exactly as found.
        if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        Close();
        _values.DeleteAll();
        const int recovered = Salvage();
        if (!MoveAside(reason, recovered)) {
            // The rescued settings are played with; the bad file stays where it is, untouched.
            _readOnly = recovered > 0;
            return;
        }
        MemoryPreferenceStore rescued = std::move(_values);
        _values = MemoryPreferenceStore();
        _hadLog = false;
        result = Open(reason);
        if (result != OpenResult::Ok) {
            // No new file can be made: the game plays with what was rescued.
            Close();
            _values = std::move(rescued);
            _readOnly = recovered > 0;
            Log::ErrorF("preferences: cannot make a new '", _path.string(), "' (", reason,
                        "); settings will not be saved this session");
            return;
        }
        if (recovered > 0) {
            CopyValues(rescued, *this);
            Save();
        }
    }
    if (result == OpenResult::ReadOnly) {
        Close();
        DropEmptyLog();
        _readOnly = true;
        Log::ErrorF("preferences: cannot write '", _path.string(), "' (", reason,
                    "); its settings are loaded, but nothing will be saved this session");
        return;
    }
    if (result != OpenResult::Ok) {
        Close();
        _values.DeleteAll();
        const int primary = _lastCode & 0xff;
        // A busy file is being written by someone else: reading it around the lock could see half a save.
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && Exists(_path) && OpenReadOnly(reason)) return;
        Log::ErrorF("preferences: cannot open '", _path.string(), "' (", reason,
                    "); settings will not be saved this session");
    }
}

bool SqlitePreferenceStore::CheckKind() {
    std::error_code error;
    const fs::file_status entry = fs::symlink_status(_path, error);
    if (error || !fs::exists(entry) || fs::is_regular_file(entry)) return true;
    std::string what;
    if (fs::is_symlink(entry)) {
        const fs::file_status target = fs::status(_path, error);
        if (error == std::errc::too_many_symbolic_link_levels)
            what = "a symbolic link loop";
        else if (error || fs::is_regular_file(target))
            return true;  // a link to a store elsewhere, or to one not made yet
        else
            what = "a symbolic link to " + KindName(target);
    } else if (fs::is_directory(entry)) {
        // A folder may hold anything of the player's; it is never moved.
        Log::ErrorF("preferences: '", _path.string(),
                    "' is a folder, not a file; settings will not be saved this session (move that folder away "
                    "so that they can be)");
        return false;
    } else {
        what = KindName(entry);
    }
    // The entry itself is only a name (a link or a special file): moving it aside loses nothing.
    const fs::path bad = FreeBadPath(_path);
    fs::rename(_path, bad, error);
    if (error) {
        Log::ErrorF("preferences: '", _path.string(), "' is ", what, ", not a file, and cannot be moved to '",
                    bad.string(), "' (", error.message(), "); settings will not be saved this session");
        return false;
    }
    Log::ErrorF("preferences: '", _path.string(), "' was ", what, ", not a file; moved it to '", bad.string(),
                "' and starting with default settings");
    return true;
}

bool SqlitePreferenceStore::OpenReadOnly(const std::string& writeReason) {
    bool loaded = false;
    bool logLeftOut = false;
    // Read-only first; immutable when even that needs to write (a WAL file in a read-only folder
    // has no index to share). Immutable reads only the main file, never a left-over log, so a log
    // with saves in it is read from a copy first.
    for (const bool immutable : {false, true}) {
        if (immutable && LogHasFrames(_path)) {
            if (ReadThroughCopy()) {
                loaded = true;
                break;
            }
            logLeftOut = true;
        }
        std::string reason;
        const std::string uri = FileUri(_path, immutable);
        int code = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        OpenResult result = code == SQLITE_OK ? Load(reason) : Fail(code, reason);
        if (result == OpenResult::Unreadable) {
            Close();
            _values.DeleteAll();
            loaded = Salvage() > 0;
            break;
        }
        if (result == OpenResult::Ok) {
            loaded = true;
            break;
        }
        Close();
        _values.DeleteAll();
        if ((_lastCode & 0xff) == SQLITE_BUSY) break;
    }
    Close();
    DropEmptyLog();
    if (!loaded) return false;
    _readOnly = true;
    Log::ErrorF("preferences: cannot write '", _path.string(), "' (", writeReason,
                "); its settings are loaded, but nothing will be saved this session",
                logLeftOut ? "; newer progress waiting in '" + WithSuffix(_path, "-wal").string() +
                                 "' cannot be read here and is not shown"
                           : std::string());
    return true;
}

bool SqlitePreferenceStore::ReadThroughCopy() {
    // A log needs its index, which SQLite cannot make in a read-only folder; in a folder of our
    // own (made by mkdtemp, so no one else's) the copies get one.
    std::string pattern = (fs::temp_directory_path() / "stackfort-prefs-read-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    const fs::path folder = pattern;
    const fs::path copy = folder / "prefs.db";
    std::error_code error;
    fs::copy_file(_path, copy, error);
    if (!error) fs::copy_file(WithSuffix(_path, "-wal"), WithSuffix(copy, "-wal"), error);
    bool loaded = false;
    if (!error && sqlite3_open_v2(copy.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        std::string reason;
        loaded = Load(reason) == OpenResult::Ok;
    }
    Close();
    if (!loaded) _values.DeleteAll();
    fs::remove_all(folder, error);
    return loaded;
}

void SqlitePreferenceStore::DropEmptyLog() {
    // A reader in a writable folder makes an empty log and its index; left behind with the file's
    // read-only mode, they would keep the store read-only after the file is made writable again.
    const fs::path wal = WithSuffix(_path, "-wal");
    std::error_code error;
    if (_hadLog || fs::file_size(wal, error) != 0 || error) return;
    fs::remove(wal, error);
    fs::remove(WithSuffix(_path, "-shm"), error);
}

int SqlitePreferenceStore::Salvage() {
    std::ifstream in(_path, std::ios::binary | std::ios::ate);
    if (!in) return 0;
    const std::streamoff size = in.tellg();
    if (size < 512 || size > kMaxSalvageBytes) return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return 0;

    // The stored page size first, when it is one; then the likely ones.
    std::vector<uint32_t> pageSizes;
    uint32_t stored = (uint32_t{bytes[16]} << 8) | bytes[17];
    if (stored == 1) stored = 65536;
    if (stored >= 512 && stored <= 65536 && (stored & (stored - 1)) == 0) pageSizes.push_back(stored);
    for (uint32_t pageSize : {4096u, 1024u, 512u, 2048u, 8192u, 16384u, 32768u, 65536u})
        if (pageSize != stored) pageSizes.push_back(pageSize);

    for (const uint32_t pageSize : pageSizes) {
        const size_t usable = bytes.size() / pageSize * pageSize;
        if (usable == 0) continue;
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(usable));
        if (!copy) return 0;
        std::memcpy(copy, bytes.data(), usable);
        RebuildHeader(copy, usable, pageSize);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_free(copy);
            sqlite3_close(db);
            return 0;
        }
        const int code = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(usable),
                                             static_cast<sqlite3_int64>(usable),
                                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        MemoryPreferenceStore found;
        const RowsRead read = code == SQLITE_OK ? ReadRows(db, found, true) : RowsRead{};
        sqlite3_close(db);
        if (read.kept == 0) continue;
        CopyValues(found, _values);
        return read.kept;
    }
    // SQLite found no table in any reading: the first page, where it starts, is damaged. The
    // settings' own pages may still be whole.
    for (const uint32_t pageSize : pageSizes) {
        if (bytes.size() / pageSize < 2) continue;
        MemoryPreferenceStore found;
        const int kept = PageReader(bytes, pageSize).Read(found);
        if (kept == 0) continue;
        CopyValues(found, _values);
        return kept;
    }
    return 0;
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
    if (const std::string damage = HeaderDamage(_path); !damage.empty()) {
        reason = "damaged header: " + damage;
        return OpenResult::Unreadable;
    }
    OpenResult result = Load(reason);
    if (result != OpenResult::Ok) return result;
    if (sqlite3_db_readonly(_db, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::ReadOnly;
    }
    // Load() prepared the statements when it found an existing store; otherwise the file is new.
    if (!_upsert) {
        result = CreateSchema(reason);
        if (result != OpenResult::Ok) return result;
        // Whoever created the table first may have saved into it already.
        result = Load(reason);
        if (result != OpenResult::Ok) return result;
    }
    result = SwitchToWal(reason);
    if (result == OpenResult::Ok) _mark = MarkOf();
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CreateSchema(std::string& reason) {
    // One write transaction: a second opener waits for it and then finds the table.
    for (const char* sql : {"BEGIN IMMEDIATE", kCreateTable, "COMMIT"}) {
        int code = SQLITE_OK;
        Statement statement = Prepare(_db, sql, code);
        if (statement) code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE) {
            OpenResult result = Fail(code, reason);
            if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    }
    return OpenResult::Ok;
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

    const RowsRead read = ReadRows(_db, _values, false);
    if (!read.firstBadRow.empty()) {
        reason = read.firstBadRow;
        return OpenResult::Unreadable;
    }
    return read.code == SQLITE_DONE ? OpenResult::Ok : Fail(read.code, reason);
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

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Fail(int code, std::string& reason) {
    _lastCode = code;
    // A full disk often surfaces as the write-ahead index failing to grow, which the library
    // calls a "disk I/O error"; the player is told what it is.
    const int extended = _db ? sqlite3_extended_errcode(_db) : code;
    const bool full = (code & 0xff) == SQLITE_FULL || (extended & 0xff) == SQLITE_FULL ||
                      extended == SQLITE_IOERR_SHMSIZE || (_db && sqlite3_system_errno(_db) == ENOSPC);
    reason = full ? "the disk is full" : _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Unreadable : OpenResult::Unavailable;
}

bool SqlitePreferenceStore::SetAside(fs::path& bad, std::error_code& error) {
    bad = FreeBadPath(_path);
    fs::rename(_path, bad, error);
    // Journals belong to the bad file; left here they would be replayed into the new store.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path from = WithSuffix(_path, suffix);
        if (!error && Exists(from)) fs::rename(from, WithSuffix(bad, suffix), error);
    }
    if (!error) fs::remove(WithSuffix(_path, "-shm"), error);  // only an index, rebuilt from the WAL
    return !error;
}

bool SqlitePreferenceStore::MoveAside(const std::string& reason, int recovered) {
    fs::path bad;
    std::error_code error;
    if (!SetAside(bad, error)) {
        Log::ErrorF("preferences: cannot read '", _path.string(), "' (", reason, ") and cannot move it to '",
                    bad.string(), "' (", error.message(), ")",
                    recovered > 0 ? "; " + std::to_string(recovered) + " of its settings are rescued, but" : ";",
                    " settings will not be saved this session");
        return false;
    }
    if (recovered > 0)
        Log::ErrorF("preferences: cannot read '", _path.string(), "' (", reason, "); moved it to '", bad.string(),
                    "' and rescued ", recovered, " of its settings into a new store");
    else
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
    // Even with nothing pending: a quit must put a deleted store back.
    if (!_replacing)
        if (const std::string change = FileChange(); !change.empty()) return ReplaceLostFile(change);
    if (_pending.empty() && !_pendingDeleteAll) return true;

    bool ok = Run(_begin);
    if (ok && _pendingDeleteAll) ok = Run(_deleteAll);
    for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) ok = WriteKey(*it);
    if (ok) ok = Run(_commit);
    if (!ok) {
        const std::string error = _lastError;
        const int code = _lastStepCode;
        if (!sqlite3_get_autocommit(_db)) Run(_rollback);
        if (IsDamage(code) && !_replacing) return ReplaceDamagedFile(error);
        // Once per spell of failures (a full disk fails every save until space is freed).
        if (!_saveFailing)
            Log::ErrorF("preferences: cannot save '", _path.string(), "' (", error,
                        "); the changes are kept and saved as soon as saving works again");
        _saveFailing = true;
        return false;
    }
    _pending.clear();
    _pendingDeleteAll = false;
    // Folded back into the file after every save, the log stays a few pages long and the next save
    // reuses its space from the start: saves go on while the disk is full, and nothing waits in the
    // log for the automatic checkpoint at 1,000 pages. A checkpoint that fails loses nothing; the
    // save is already safe in the log.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    _mark = MarkOf();
    if (_saveFailing) Log::InfoF("preferences: saving '", _path.string(), "' works again");
    _saveFailing = false;
    return true;
}

bool SqlitePreferenceStore::ReplaceDamagedFile(const std::string& error) {
    // The file read well enough to load, and breaks only when written. Everything it held is in
    // memory, so a new file takes its place and the damaged one is kept aside.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    Close();
    MemoryPreferenceStore kept = std::move(_values);
    _values = MemoryPreferenceStore();
    const std::vector<std::string> keys = kept.Keys();
    if (!MoveAside("damaged, found while saving: " + error, static_cast<int>(keys.size()))) {
        _values = std::move(kept);
        return false;
    }
    std::string reason;
    bool saved = false;
    if (!WriteAllIntoNewStore(std::move(kept), reason, saved)) {
        Log::ErrorF("preferences: cannot make a new '", _path.string(), "' (", reason,
                    "); settings will not be saved this session");
        return false;
    }
    return saved;
}

bool SqlitePreferenceStore::WriteAllIntoNewStore(MemoryPreferenceStore kept, std::string& reason, bool& saved) {
    if (Open(reason) != OpenResult::Ok) {
        Close();
        _values = std::move(kept);
        return false;
    }
    const std::vector<std::string> keys = kept.Keys();
    _values = std::move(kept);
    _pending.clear();
    _pending.insert(keys.begin(), keys.end());
    _pendingDeleteAll = false;
    _replacing = true;
    saved = Save();
    _replacing = false;
    return true;
}

SqlitePreferenceStore::FileMark SqlitePreferenceStore::MarkOf() {
    FileMark mark;
    struct stat info {};
    if (stat(_path.c_str(), &info) != 0) return mark;
    mark.device = static_cast<uint64_t>(info.st_dev);
    mark.inode = static_cast<uint64_t>(info.st_ino);
    mark.size = static_cast<uint64_t>(info.st_size);
    // The whole file: a store is a few pages, and an overwrite may spare the header.
    std::ifstream in(_path, std::ios::binary);
    if (!in) return mark;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    char buffer[8192];
    uint64_t read = 0;
    while (read < static_cast<uint64_t>(kMaxSalvageBytes) && in.read(buffer, sizeof buffer).gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        read += static_cast<uint64_t>(in.gcount());
    }
    mark.hash = hash;
    if (_db) {
        int code = SQLITE_OK;
        Statement version = Prepare(_db, "PRAGMA data_version", code);
        if (version && sqlite3_step(version.get()) == SQLITE_ROW)
            mark.dataVersion = sqlite3_column_int64(version.get(), 0);
    }
    mark.known = true;
    return mark;
}

// "" while the file at the path is the one this store wrote, else what happened to it. Where it
// cannot tell (the file cannot be read just now), nothing happened.
std::string SqlitePreferenceStore::FileChange() {
    if (!_mark.known) return {};
    struct stat info {};
    if (stat(_path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? "was deleted" : std::string();
    if (static_cast<uint64_t>(info.st_dev) != _mark.device || static_cast<uint64_t>(info.st_ino) != _mark.inode)
        return "was replaced by another file";
    const FileMark now = MarkOf();
    if (!now.known) return {};
    if (now.size == _mark.size && now.hash == _mark.hash) return {};
    // Another opener's saves through SQLite (never the game's own: the folder lock keeps one game
    // on it) change the file too, and leave a sound store; anything else that changed it is damage.
    // The connection's data version alone misses some of them: two openers of a new file racing
    // through its first pages and the switch to the log.
    if (HasStoreHeader(_path) && (now.dataVersion != _mark.dataVersion || IsSoundStore(_path))) {
        _mark = now;
        return {};
    }
    return now.size < _mark.size ? "was cut short" : "was overwritten";
}

bool SqlitePreferenceStore::ReplaceLostFile(const std::string& change) {
    // Not a word more goes into whatever is at the path now: no checkpoint on the way out.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    Close();
    _mark = FileMark();
    MemoryPreferenceStore kept = std::move(_values);
    _values = MemoryPreferenceStore();
    const std::vector<std::string> keys = kept.Keys();
    fs::path bad;
    std::error_code error;
    const bool found = Exists(_path);
    if (found) {
        if (!SetAside(bad, error)) {
            _values = std::move(kept);
            Log::ErrorF("preferences: '", _path.string(), "' ", change, " while the game ran, and cannot be moved to '",
                        bad.string(), "' (", error.message(), "); settings will not be saved this session");
            return false;
        }
    } else {
        // The log and index of the deleted file: everything in them is held in memory, and a new
        // store beside them would take their pages for its own.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(WithSuffix(_path, suffix), error);
        // The whole data folder may have gone with it.
        if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), error);
    }
    std::string reason;
    bool saved = false;
    if (!WriteAllIntoNewStore(std::move(kept), reason, saved)) {
        Log::ErrorF("preferences: '", _path.string(), "' ", change,
                    " while the game ran, and no new store can be made (", reason,
                    "); settings will not be saved this session");
        return false;
    }
    Log::ErrorF("preferences: '", _path.string(), "' ", change, " while the game ran; wrote the ", keys.size(),
                " settings the game holds into a new store there",
                found ? " (what was found there is kept as '" + bad.string() + "')" : std::string());
    return saved;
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
        _lastStepCode = code;
        sqlite3_clear_bindings(statement);
        return false;
    }
    return Run(statement);
}

bool SqlitePreferenceStore::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) {
        _lastError = sqlite3_errmsg(_db);
        _lastStepCode = sqlite3_extended_errcode(_db);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

}  // namespace sf
