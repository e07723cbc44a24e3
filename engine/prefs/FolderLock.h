// Claims a data folder for one running game: a lock file held with flock for the whole run, so
// that a second copy of the game on the same folder is told so instead of overwriting the saves.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace sf {

class FolderLock {
public:
    enum class Result {
        Taken,        ///< this run owns the folder until the lock is destroyed
        InUse,        ///< another process holds it; `message` names the folder and that process
        Unavailable,  ///< no lock file can be made here (a read-only folder): nobody can save here anyway
    };

    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "stackfort.lock";

    /// Tries to claim `folder`, which must exist. The lock is returned only when taken; `message`
    /// says what went wrong otherwise.
    static std::unique_ptr<FolderLock> TryTake(const std::filesystem::path& folder, Result& result,
                                               std::string& message);

    /// Releases the lock; the file stays, so a lock is never raced by its own deletion.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd) {}

    int _fd = -1;
};

}  // namespace sf
