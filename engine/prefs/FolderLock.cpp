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

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder, Result& result,
                                                std::string& message) {
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC: a child process started by the game must not keep the folder claimed after it.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result = Result::Unavailable;
        message = "cannot make the lock file '" + file.string() + "': " + std::strerror(errno);
        return nullptr;
    }
    // The lock belongs to the open file and ends with the process, however it ends: a game that
    // crashed or was killed never leaves the folder claimed.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        close(fd);
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            message = "the data folder '" + folder.string() + "' is in use by another running game" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; close that one first, or give this one another folder with --data-dir";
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
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (_fd >= 0) close(_fd);
}

}  // namespace sf
