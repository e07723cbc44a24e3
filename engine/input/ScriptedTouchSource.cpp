/*
 * Parses input script lines into records up front, then plays them against game time, one call per
 * frame. Bulk loading and single appends share one parser, which carries its own finger and time
 * state from line to line, so a gesture or time out of order is refused at reading and not during
 * play. Playback keeps separate finger state, which due lines change and which goes through a
 * single-finger tracker to become the frame's touches. Presses and commands go to handlers as
 * their lines come due.
 */
#include "engine/input/ScriptedTouchSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/ReferenceScreen.h"
#include "engine/platform/RegularFile.h"

namespace sf {

namespace {

// Stripping '\r' lets scripts with CRLF line ends parse. A line of blanks comes back empty, which
// LoadText skips. The result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// False for a missing key, a value of another type (a quoted "5" is no number) or one that is not
// finite. `out` counts only when this returns true.
bool ReadNumber(const nlohmann::json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

}  // namespace

// True means the file was read, not that its lines were good: bad ones show up in errors(). On
// failure no lines remain and the reason is the only message.
bool ScriptedTouchSource::LoadFile(const std::string& path) {
    std::string text, reason;
    if (!RegularFile::Read(path, kMaxBytes, text, reason)) {
        _lines.clear();
        _errors.assign(1, path + ": " + reason);
        _next = 0;
        return false;
    }
    LoadText(text, path);
    return true;
}

void ScriptedTouchSource::LoadText(std::string_view text, std::string_view sourceName) {
    _source = std::string(sourceName);
    _lines.clear();
    _errors.clear();
    _next = 0;
    _down = _keyboard = _parseDown = false;
    _parseTime = 0;
    int lineNumber = 0;
    size_t start = 0;
    // `<=` allows one last pass at start == size, where substr still gives an empty view. For
    // "a\n" the passes start at 0 and 2, then start becomes 3 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counted before blank lines are skipped, so reported numbers match the file.
        ++lineNumber;
        std::string_view raw = Trim(text.substr(start, end - start));
        start = end + 1;
        if (raw.empty()) continue;
        Line line;
        std::string reason;
        if (ParseLine(raw, lineNumber, line, reason))
            _lines.push_back(std::move(line));
        else
            Report(lineNumber, reason);
    }
}

bool ScriptedTouchSource::AppendLine(std::string_view text, std::string& reason) {
    Line line;
    const bool parsedDown = _parseDown;
    const double parsedTime = _parseTime;
    if (!ParseLine(Trim(text), lineCount() + 1, line, reason)) {
        // The next line is then checked against the last accepted one.
        _parseDown = parsedDown;
        _parseTime = parsedTime;
        return false;
    }
    // Lines already played are dropped, so a script written for hours stays small.
    if (_next >= _lines.size()) {
        // Done only once every line has played; the list and its index must be reset together.
        _lines.clear();
        _next = 0;
    }
    _lines.push_back(std::move(line));
    return true;
}

// Serves LoadText only; AppendLine hands the reason to its caller instead.
void ScriptedTouchSource::Report(int lineNumber, std::string_view reason) {
    std::string message = Log::Concat(_source, ":", lineNumber, ": ", reason);
    Log::Error(message);
    _errors.push_back(std::move(message));
}

// On false, `out` may be half filled and must be dropped. The parse state moves on only after a
// line's last check has passed.
bool ScriptedTouchSource::ParseLine(std::string_view text, int lineNumber, Line& out, std::string& reason) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library's messages open with a tag such as "[json.exception.parse_error.101] "; only
        // the text after it is kept.
        size_t at = what.find("] ");
        reason = "not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Well-formed but unreadable: a number beyond a double ("1e400") is the one case.
        constexpr int kNumberOverflow = 406;
        reason = e.id == kNumberOverflow ? "a number too large to read (beyond the range of a double)"
                                         : std::string("cannot be read: ") + e.what();
        return false;
    }
    if (!j.is_object()) {
        reason = "a line must be a JSON object";
        return false;
    }
    out.lineNumber = lineNumber;
    if (!ReadNumber(j, "t", out.time) || out.time < 0) {
        reason = "\"t\" must be a number of seconds, 0 or more";
        return false;
    }
    if (out.time > kMaxTime) {
        reason = Log::Concat("\"t\" must be at most ", kMaxTime, " seconds (a day of play), found ", out.time);
        return false;
    }
    // Equal times pass: after a line at 1.5, another at 1.5 is accepted and 1.4 is refused.
    if (out.time < _parseTime) {
        reason = Log::Concat("\"t\" goes back in time (", out.time, " after ", _parseTime, ")");
        return false;
    }
    // Counts keys present, whatever their type. With exactly one, the last branch below can rely
    // on "cmd" being there.
    int kinds = static_cast<int>(j.contains("touch")) + static_cast<int>(j.contains("press")) +
                static_cast<int>(j.contains("cmd"));
    if (kinds != 1) {
        reason = "a line needs exactly one of \"touch\", \"press\" or \"cmd\"";
        return false;
    }
    if (j.contains("touch")) {
        const auto& phase = j["touch"];
        // A value that is not a string becomes empty and ends in the error below, where a plain
        // get would throw.
        std::string p = phase.is_string() ? phase.get<std::string>() : std::string();
        out.kind = Kind::Touch;
        if (p == "began")
            out.phase = TouchPhase::Began;
        else if (p == "moved")
            out.phase = TouchPhase::Moved;
        else if (p == "stationary")
            out.phase = TouchPhase::Stationary;
        else if (p == "ended")
            out.phase = TouchPhase::Ended;
        else {
            reason = "\"touch\" must be \"began\", \"moved\", \"stationary\" or \"ended\"";
            return false;
        }
        if (out.phase == TouchPhase::Began || out.phase == TouchPhase::Moved) {
            double x = 0, y = 0;
            if (!ReadNumber(j, "x", x) || !ReadNumber(j, "y", y)) {
                reason = Log::Concat("\"", p, "\" needs numbers \"x\" and \"y\"");
                return false;
            }
            out.position = {static_cast<float>(x), static_cast<float>(y)};
        }
        if (out.phase == TouchPhase::Began) {
            if (_parseDown) {
                reason = "\"began\" while the finger is already down";
                return false;
            }
            auto kb = j.find("keyboard");
            // A "keyboard" value that is not a boolean counts as false and does not spoil the
            // line.
            out.keyboard = kb != j.end() && kb->is_boolean() && kb->get<bool>();
        } else if (!_parseDown) {
            reason = Log::Concat("\"", p, "\" while no finger is down");
            return false;
        }
        _parseDown = out.phase == TouchPhase::Began || (_parseDown && out.phase != TouchPhase::Ended);
    } else if (j.contains("press")) {
        const auto& name = j["press"];
        if (!name.is_string() || name.get<std::string>().empty()) {
            reason = "\"press\" must be a button name";
            return false;
        }
        out.kind = Kind::Press;
        out.name = name.get<std::string>();
    } else {
        if (!j["cmd"].is_string()) {
            reason = "\"cmd\" must be a command name";
            return false;
        }
        if (_checkCommand && !_checkCommand(j, reason)) return false;
        out.kind = Kind::Command;
        // The move empties `j`, so it has to follow the checker and every other read.
        out.json = std::move(j);
    }
    _parseTime = out.time;
    return true;
}

const std::vector<Touch>& ScriptedTouchSource::Step(double time) {
    if (_readyCheck) {
        // Negative means no frame has waited yet. The wait runs from the first Step: starting at 2
        // s, it gives up at 32 s.
        if (_waitStart < 0) _waitStart = time;
        if (_readyCheck()) {
            // Dropping the check makes the first yes final.
            _readyCheck = nullptr;
        } else if (time - _waitStart < kMaxReadyWait) {
            return _tracker.Step(_down, ReferenceScreen::ToScreen(_position), _keyboard);
        } else {
            Log::ErrorF(_source, ": the game was not ready for the script after ", kMaxReadyWait,
                        " s; its lines play from now on");
            _readyCheck = nullptr;
        }
    }
    // A line at 0.5 still applies in a frame starting at 0.49996, since 0.49996 + 0.0001 passes
    // 0.5.
    while (_next < _lines.size() && _lines[_next].time <= time + kTimeSlack) {
        const Line& line = _lines[_next++];
        bool changesFinger = false;
        switch (line.kind) {
            case Kind::Touch:
                // Moves do not end the loop, so of several due in one frame the last position
                // wins. An ended line keeps the position the finger had.
                if (line.phase == TouchPhase::Began || line.phase == TouchPhase::Moved) _position = line.position;
                if (line.phase == TouchPhase::Began) {
                    _down = true;
                    _keyboard = line.keyboard;
                    changesFinger = true;
                } else if (line.phase == TouchPhase::Ended) {
                    _down = false;
                    changesFinger = true;
                }
                break;
            case Kind::Press:
                if (!_onPressLine) {
                    Log::ErrorF(_source, ":", line.lineNumber, ": no handler for the press \"", line.name, "\"");
                } else if (_onPressLine(line.name)) {
                    // The observer hears only of presses the handler reports as done.
                    if (_onPress) _onPress(line.name);
                } else {
                    Log::ErrorF(_source, ":", line.lineNumber, ": no active, interactable button named \"", line.name,
                                "\"");
                }
                break;
            case Kind::Command:
                if (_onCommand)
                    _onCommand(line.json);
                else
                    Log::ErrorF(_source, ":", line.lineNumber, ": no handler for the command \"",
                                line.json.at("cmd").get<std::string>(), "\"");
                break;
        }
        // One finger down or up per frame; what follows waits for the next frame.
        if (changesFinger) break;
    }
    // Positions are converted each frame, so a held finger follows a change of screen size.
    return _tracker.Step(_down, ReferenceScreen::ToScreen(_position), _keyboard);
}

}  // namespace sf
