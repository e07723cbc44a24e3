// A SQLite file system over the real one whose disk can run full: writes that would grow a file
// beyond the free space fail as a full disk does (SQLITE_FULL, or SQLITE_IOERR_SHMSIZE for the WAL
// index). Installed as the default while it lives, so the store under test uses it unchanged.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace sf {

// Counts free space in front of the real file system and passes the I/O itself on to it. SQLite
// opens a file through Open, which puts a shim before the real file and hands back a method table
// where Write, Truncate and ShmMap keep the accounts. Those static callbacks get no object of this
// class, so they reach the budget through Instance(). Take charges growth before it happens, and
// Give credits space once a truncate or delete has succeeded. Make it before opening the database
// under test and close that database before it goes, since open files use its method table.
class FullDiskVfs {
public:
    FullDiskVfs() {
        // Looked up before registering: afterwards the default would be this object, and Open
        // would call itself.
        _real = sqlite3_vfs_find(nullptr);
        Instance() = this;
        // The copy keeps the real file system's remaining methods and its own data, so only
        // opening and deleting are replaced here.
        _vfs = *_real;
        _vfs.zName = "stackfort-full-disk";
        // SQLite allocates this many bytes for each file it opens: the shim first, then room for
        // the real file's own structure.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pNext = nullptr;
        _vfs.xOpen = &Open;
        _vfs.xDelete = &Delete;
        // The 1 makes it the default, so a database opened without naming a file system comes
        // here.
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&_vfs);
        // Registering the real one again with 1 makes it the default once more for whatever opens
        // next.
        sqlite3_vfs_register(_real, 1);
        Instance() = nullptr;
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    /// Bytes that files may still grow by; kUnlimited gives the real disk back.
    static constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();
    // The count of refused writes is kept. With 0, overwriting inside a file still works and only
    // growth is refused.
    void SetFreeBytes(int64_t bytes) { _free = bytes; }
    int64_t FreeBytes() const { return _free; }
    /// Writes refused for want of space since the start.
    int RefusedWrites() const { return _refused; }

private:
    struct File {
        // Must stay first: SQLite knows the file only as a sqlite3_file*, and the callbacks cast
        // that pointer back to File*.
        sqlite3_file base;
        // SQLite keeps this string valid until the file is closed. It is null for a temporary
        // file.
        const char* name;
        sqlite3_file* real;  // laid out right after this struct
    };

    static FullDiskVfs*& Instance() {
        static FullDiskVfs* instance = nullptr;
        return instance;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Takes `bytes` of free space; false (and counted) when there is not that much.
    static bool Take(int64_t bytes) {
        FullDiskVfs& self = *Instance();
        // A write inside the file's present size needs no space, so it passes even with nothing
        // free.
        if (bytes <= 0) return true;
        if (self._free != kUnlimited) {
            // All or nothing: with 100 bytes free, a request for 4096 is refused and the 100 stay.
            if (bytes > self._free) {
                ++self._refused;
                return false;
            }
            self._free -= bytes;
        }
        return true;
    }
    static void Give(int64_t bytes) {
        FullDiskVfs& self = *Instance();
        // Unlimited is the largest int64_t, so adding to it would overflow and it would no longer
        // mean unlimited.
        if (bytes > 0 && self._free != kUnlimited) self._free += bytes;
    }
    static int64_t SizeOnDisk(const std::string& path) {
        struct stat info {};
        // An empty name or a file that is not there counts as 0 bytes.
        return !path.empty() && stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FullDiskVfs& self = *Instance();
        auto* shim = reinterpret_cast<File*>(file);
        shim->name = name;
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        const int code = self._real->xOpen(self._real, name, shim->real, flags, outFlags);
        // The real file's methods are copied with ours put in front of the ones that use space.
        if (!shim->real->pMethods) {
            // Null methods tell SQLite that there is nothing to close after a failed open.
            file->pMethods = nullptr;
            return code;
        }
        self._methods = *shim->real->pMethods;
        self._methods.xClose = &Close;
        // Even plain forwarding needs a wrapper: the real method expects its own file structure,
        // not the shim SQLite passes in.
        self._methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
        };
        self._methods.xWrite = &Write;
        self._methods.xTruncate = &Truncate;
        self._methods.xSync = [](sqlite3_file* f, int syncFlags) {
            return Real(f)->pMethods->xSync(Real(f), syncFlags);
        };
        self._methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        self._methods.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
        self._methods.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
        self._methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        self._methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        self._methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        self._methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        self._methods.xShmMap = &ShmMap;
        self._methods.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, lockFlags);
        };
        self._methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        self._methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        // Memory-mapped I/O would write around xWrite.
        self._methods.iVersion = 2;
        file->pMethods = &self._methods;
        return code;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_int64 size = 0;
        Real(f)->pMethods->xFileSize(Real(f), &size);
        // Only bytes past the end are charged: in a file of 8192, 4096 bytes at offset 8192 take
        // 4096, and at offset 4096 they take none. A refusal comes before the real write, so the
        // file is unchanged.
        if (!Take(offset + amount - size)) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }

    static int Truncate(sqlite3_file* f, sqlite3_int64 newSize) {
        sqlite3_int64 size = 0;
        // Read before truncating, because the old size is gone afterwards.
        Real(f)->pMethods->xFileSize(Real(f), &size);
        const int code = Real(f)->pMethods->xTruncate(Real(f), newSize);
        if (code == SQLITE_OK) Give(size - newSize);
        return code;
    }

    static int ShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
        // Without extend the call asks only for a region that exists already, so nothing is
        // charged.
        if (extend) {
            const char* name = reinterpret_cast<File*>(f)->name;
            const std::string shm = name ? std::string(name) + "-shm" : std::string();
            // The file must reach the end of this region. With regions of 32768 bytes, region 1
            // needs 65536; if 32768 are on disk, 32768 are charged. Widening before the
            // multiplication keeps it from overflowing an int.
            const int64_t wanted = static_cast<int64_t>(region + 1) * regionSize - SizeOnDisk(shm);
            if (!Take(wanted)) return SQLITE_IOERR_SHMSIZE;
        }
        return Real(f)->pMethods->xShmMap(Real(f), region, regionSize, extend, out);
    }

    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        FullDiskVfs& self = *Instance();
        // Measured first, since nothing is left to measure after the delete. The space is given
        // back only if the delete succeeds.
        const int64_t size = SizeOnDisk(name ? name : "");
        const int code = self._real->xDelete(self._real, name, syncDir);
        if (code == SQLITE_OK) Give(size);
        return code;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    sqlite3_io_methods _methods{};
    int64_t _free = kUnlimited;
    int _refused = 0;
};

}  // namespace sf
