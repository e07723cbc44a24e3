// Ordinary, warning and error log lines, from any thread (one whole line at a time). They go to
// the console (from a chosen level up) and, once one is open, to the log file; tests replace the
// sink to capture them.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sf {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    /// Something the player or developer should know of, though the game goes on as asked.
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    /// Concatenates its arguments with operator<<.
    template <typename... T> static void InfoF(const T&... parts) { Info(Concat(parts...)); }
    template <typename... T> static void WarningF(const T&... parts) { Warning(Concat(parts...)); }
    template <typename... T> static void ErrorF(const T&... parts) { Error(Concat(parts...)); }

    /// Replaces the sink; returns the previous one. An empty sink restores the console and file
    /// output. The sink is called for one line at a time, whichever thread logs it, and takes
    /// every line; sinks are replaced and put back in nesting order.
    static Sink SetSink(Sink sink);

    /// The console shows lines from `lowest` up (ordinary lines on stdout, warnings and errors
    /// on stderr); Info, every line, until set otherwise.
    static void SetConsoleLevel(LogLevel lowest);
    /// Every line goes to `path` from now on as well, whatever the console shows, the file capped
    /// at `limitBytes` (see LogFile). False with `error` when it cannot be opened; the console
    /// output goes on either way. A write that fails later closes the file, with one warning.
    static bool OpenFile(const std::string& path, std::uintmax_t limitBytes, std::string& error);
    static void CloseFile();
    /// Lines logged from now until OpenFile (the first kHeldLines of them) are kept and written
    /// into the file first when it opens, so a run's log begins at its start even though its
    /// data folder is known only later. CloseFile, or an OpenFile that fails, drops them.
    static void HoldForFile();
    static constexpr size_t kHeldLines = 256;
    /// The open log file's path; empty when none is open.
    static std::string FilePath();

    template <typename... T> static std::string Concat(const T&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        return s.str();
    }
};

/// Captures the log lines of the thread that made it, for the lifetime of the object (tests, and
/// checks that keep a library's chatter to themselves). Other threads' lines go on to the sink
/// it replaced, so a capture on one thread never swallows another's.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment, LogLevel level) const;
    int ErrorCount() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
    std::thread::id _thread;
};

}  // namespace sf
