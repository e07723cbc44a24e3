/*
 * Appends stamped lines to a file and moves it aside when the next line would not fit. Write
 * formats the whole line first, so that its length can be checked against the tracked size before
 * Rotate is called. A failure in either leaves the stream null and the reason in the error text,
 * and later writes return false at once. There is no locking here: Log makes its calls to Write
 * under its own mutex.
 */
#include "engine/core/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace sf {

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

/// "2026-01-05 14:03:07.412", local time: what a player reading the file next to a date expects.
std::string Stamp(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // With a four-digit year n is 19, so the suffix replaces the terminator and the 24 bytes fit
    // the buffer.
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
    return text;
}
}  // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, std::uintmax_t limitBytes, std::string& error) {
    std::unique_ptr<LogFile> log(new LogFile(path, limitBytes));
    log->_file = std::fopen(path.c_str(), "a");
    if (!log->_file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Bytes left by earlier runs count towards the limit, as the file is opened for appending.
    log->_size = ec ? 0 : size;
    return log;
}

LogFile::~LogFile() {
    if (_file) std::fclose(_file);
}

// With a limit of 100 and 90 bytes written, a 10-byte line still fits, but a 20-byte one makes 110
// and comes here first.
bool LogFile::Rotate() {
    std::fclose(_file);
    // Cleared so that a failure below cannot lead to a second close in the destructor.
    _file = nullptr;
    std::error_code ec;
    std::filesystem::rename(_path, _path + ".1", ec);
    if (ec) {
        _error = "cannot move '" + _path + "' aside: " + ec.message();
        return false;
    }
    _file = std::fopen(_path.c_str(), "w");
    if (!_file) {
        _error = "cannot start a new '" + _path + "': " + std::strerror(errno);
        return false;
    }
    _size = 0;
    return true;
}

bool LogFile::Write(LogLevel level, std::string_view line, std::chrono::system_clock::time_point when) {
    if (!_file) return false;
    std::string text = Stamp(when);
    text += ' ';
    text += LevelName(level);
    text += ": ";
    text += line;
    text += '\n';
    // An empty file takes any line, so one longer than the limit is still kept, alone.
    if (_size > 0 && _size + text.size() > _limit && !Rotate()) return false;
    // fwrite may only fill the stream's buffer, so an error such as a full disk can first show in
    // the flush.
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
        // The reason is taken before fclose, which may change errno.
        _error = "cannot write '" + _path + "': " + std::strerror(errno);
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    _size += text.size();
    return true;
}

}  // namespace sf
