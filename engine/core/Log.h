// Ordinary and error log lines. Tests replace the sink to capture them.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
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

    /// Replaces the sink; returns the previous one. An empty sink restores stderr output.
    static Sink SetSink(Sink sink);

    template <typename... T> static std::string Concat(const T&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        return s.str();
    }
};

/// Captures log lines for the lifetime of the object (tests).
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
};

}  // namespace sf
