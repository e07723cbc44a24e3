#include "engine/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sf {

namespace {

// The process id the holder wrote into the file, or "" when it cannot be read.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    for (char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}

std::string InUseMessage(const std::filesystem::path& folder, const std::string& holder) {
    return "the data folder '" + folder.string() + "' is in use by another running game" +
           (holder.empty() ? std::string() : " (process " + holder + ")") +
           "; close that one first, or give this one another folder with --data-dir";
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder, Result& result,
                                                std::string& message) {
    const std::filesystem::path file = folder / kFileName;
    // The folder itself is locked: a name inside it can be deleted or replaced while a game runs,
    // and a second game would then lock the new file and save over the first. The lock belongs to
    // the open folder and ends with the process, however it ends. O_CLOEXEC: a child process
    // started by the game must not keep the folder claimed after it.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(folderFd);
        folderFd = -1;
        if (error == EWOULDBLOCK) {
            std::string holder;
            if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
                // A file nobody holds was put there after the holder's was deleted: its number is not the holder's.
                if (flock(fd, LOCK_SH | LOCK_NB) != 0) holder = HolderOf(fd);
                close(fd);
            }
            result = Result::InUse;
            message = InUseMessage(folder, holder);
            return nullptr;
        }
        // Some file systems lock no folders (a network share may not); the lock file alone holds there.
    }

    // The lock file names the holder for a second game's message, and is what older games lock.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int error = errno;
        if (folderFd >= 0) {
            // A read-only folder: the folder's lock holds, there is only no name to leave in it.
            result = Result::Taken;
            message.clear();
            return std::unique_ptr<FolderLock>(new FolderLock(folderFd, -1));
        }
        result = Result::Unavailable;
        message = "cannot make the lock file '" + file.string() + "': " + std::strerror(error);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        close(fd);
        if (folderFd >= 0) close(folderFd);
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            message = InUseMessage(folder, holder);
        } else {
            result = Result::Unavailable;
            message = "cannot lock '" + file.string() + "': " + std::strerror(error);
        }
        return nullptr;
    }
    // Only for the message a second game prints; the lock itself is the flock.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // A full disk may refuse these few bytes; the lock holds all the same.
    }
    result = Result::Taken;
    message.clear();
    return std::unique_ptr<FolderLock>(new FolderLock(folderFd, fd));
}

FolderLock::~FolderLock() {
    if (_fileFd >= 0) close(_fileFd);
    if (_folderFd >= 0) close(_folderFd);
}

}  // namespace sf
