// The log kept on disk: every line, stamped with the time and its level, in a file that is moved
// aside to "<file>.1" once it passes its size limit, so a long-played game never fills the disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sf {

enum class LogLevel;

class LogFile {
public:
    /// Opens `path` for appending; nullptr with `error` set when it cannot. `limitBytes` caps the
    /// file: the line that would pass it first moves the file to `path`.1 (replacing an older
    /// one) and starts a new one, so the two together stay under twice the limit.
    static std::unique_ptr<LogFile> Open(const std::string& path, std::uintmax_t limitBytes, std::string& error);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// One line, written through to the disk (a crash loses nothing logged before it). False when
    /// the line could not be written; the file is then closed and takes no more lines.
    bool Write(LogLevel level, std::string_view line) { return Write(level, line, std::chrono::system_clock::now()); }
    /// A line logged at `when` (one kept from before the file opened).
    bool Write(LogLevel level, std::string_view line, std::chrono::system_clock::time_point when);
    const std::string& path() const { return _path; }
    /// The reason the last write failed.
    const std::string& error() const { return _error; }

private:
    LogFile(std::string path, std::uintmax_t limitBytes) : _path(std::move(path)), _limit(limitBytes) {}
    bool Rotate();

    std::string _path;
    std::uintmax_t _limit;
    std::uintmax_t _size = 0;
    std::FILE* _file = nullptr;
    std::string _error;
};

}  // namespace sf
