// Ordinary and error log lines, from any thread (one whole line at a time). Tests replace the
// sink to capture them.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sf {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    /// Concatenates its arguments with operator<<.
    template <typename... T> static void InfoF(const T&... parts) { Info(Concat(parts...)); }
    template <typename... T> static void ErrorF(const T&... parts) { Error(Concat(parts...)); }

    /// Replaces the sink; returns the previous one. An empty sink restores stderr output. The sink
    /// is called for one line at a time, whichever thread logs it; sinks are replaced and put back
    /// in nesting order.
    static Sink SetSink(Sink sink);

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
