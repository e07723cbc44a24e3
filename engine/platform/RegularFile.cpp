/*
 * Finds out what a path leads to before opening it, then reads it in blocks up to a byte limit.
 * Read calls Check first because opening a named pipe can wait for a writer. The text is gathered
 * in a local string, so a failed Read leaves out as it was and sets only reason.
 */
#include "engine/platform/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sf {

namespace {

// Picks the largest unit that divides evenly, so the size is exact: 1048576 gives "1 MiB", but
// 1536 gives "1536 bytes".
std::string Size(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

bool RegularFile::Check(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "no file named (the path is empty)";
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Copied at once, since later library calls may change errno.
        const int error = errno;
        if (error == ELOOP)
            reason = "is a loop of symbolic links";
        else if (error == ENOENT)
            reason = "does not exist";
        else
            reason = std::string("cannot be read: ") + std::strerror(error);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (S_ISDIR(st.st_mode))
        reason = "is a directory, not a file";
    else if (S_ISFIFO(st.st_mode))
        reason = "is a named pipe (FIFO), not a regular file";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        reason = "is a device, not a regular file";
    else if (S_ISSOCK(st.st_mode))
        reason = "is a socket, not a regular file";
    else
        reason = "is not a regular file";
    return false;
}

bool RegularFile::Read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& reason) {
    if (!Check(path, reason)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n > 0) {
            // Tested before appending, so text never outgrows the limit; a file of exactly
            // maxBytes passes.
            if (text.size() + n > maxBytes) {
                reason = "is larger than " + Size(maxBytes);
                return false;
            }
            text.append(buffer, n);
        }
        // A short block means the end or an error, which ferror tells apart below. A file of
        // exactly 16384 bytes takes a second read, which returns 0.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace sf
