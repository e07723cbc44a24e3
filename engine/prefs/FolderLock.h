// Claims a data folder for one running game: the folder itself held with flock for the whole run
// (and the lock file in it, which names the holder), so that a second copy of the game on the same
// folder is told so instead of overwriting the saves, even after the lock file was deleted.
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
        Unavailable,  ///< the folder cannot be locked and no lock file made there: nobody can save here anyway
    };

    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "stackfort.lock";

    /// Tries to claim `folder`, which must exist. The lock is returned only when taken; `message`
    /// says what went wrong otherwise.
    static std::unique_ptr<FolderLock> TryTake(const std::filesystem::path& folder, Result& result,
                                               std::string& message);

    /// Releases the lock; the file stays (its name only tells who held it last).
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(int folderFd, int fileFd) : _folderFd(folderFd), _fileFd(fileFd) {}

    int _folderFd = -1;  // -1 where the file system locks no folders
    int _fileFd = -1;    // -1 where no lock file can be made (a read-only folder)
};

}  // namespace sf
