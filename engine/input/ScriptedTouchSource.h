// Plays an input script back (JSON lines, one action each, at game time `t` in seconds):
//   {"t":0.5,"touch":"began","x":540,"y":400}   finger down (reference-screen pixels, y up)
//   {"t":0.6,"touch":"moved","x":600,"y":400}   finger moves ("stationary" is accepted too)
//   {"t":1.5,"touch":"ended"}                   finger up
//   {"t":2.0,"press":"PlayButton"}              handed to the press handler its owner sets
//   {"t":3,"cmd":"add","amount":500}            handed to the command handler its owner sets
// A began line may carry "keyboard":true: the finger is the keyboard joystick's and presses
// no button. Each line applies in the first frame whose start time reaches its `t`; a frame
// applies at most one finger down or up, so a tap whose two lines share a time still gives a
// Began frame and an Ended frame. Bad lines are reported as "file:line: reason" and skipped.
// With a ready check, no line applies before the game says it can take them, so a command at
// t = 0 (a level jump as the first line) waits for the start-up instead of being lost.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace sf {

class ScriptedTouchSource {
public:
    using CommandHandler = std::function<void(const nlohmann::json& line)>;
    /// Presses the active, interactable button of that name; false when there is none.
    using PressHandler = std::function<bool(std::string_view name)>;

    /// Longest script file read (a recording of an hour of play is far below it).
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;
    /// Latest `t` of a line, in seconds: a day of play. Beyond it a headless run would never end.
    static constexpr double kMaxTime = 24 * 60 * 60;
    /// How long lines wait for the ready check, in seconds of game time, before they play anyway.
    static constexpr double kMaxReadyWait = 30;

    /// Reads a script file; false if it is not a regular file of at most kMaxBytes that can be
    /// read, with the reason in errors() ("path: is a directory, not a file"), logging nothing.
    /// Bad lines are reported (logged once) and skipped; the good ones are kept.
    bool LoadFile(const std::string& path);
    /// Reads a script from text; `sourceName` stands for the file name in messages.
    void LoadText(std::string_view text, std::string_view sourceName = "script");

    /// Appends one line after those read (a player program writing the script as it plays);
    /// false with the reason, and nothing added, for a line that LoadText would skip.
    bool AppendLine(std::string_view text, std::string& reason);

    /// Receives every "cmd" line (the whole line, "t" included) when its time comes.
    void SetCommandHandler(CommandHandler handler) { _onCommand = std::move(handler); }
    /// Checks every "cmd" line as the script is read (set it before loading): false with a
    /// reason makes the line a bad line, reported with its place and skipped.
    using CommandChecker = std::function<bool(const nlohmann::json& line, std::string& reason)>;
    void SetCommandChecker(CommandChecker checker) { _checkCommand = std::move(checker); }
    /// Asked every frame until it first says yes; until then no line applies.
    void SetReadyCheck(std::function<bool()> ready) { _readyCheck = std::move(ready); }
    /// Receives the name of every "press" line when its time comes.
    void SetPressHandler(PressHandler handler) { _onPressLine = std::move(handler); }
    /// Told the name of every button a press line pressed (so a recording can keep it).
    void SetPressObserver(std::function<void(const std::string&)> observer) { _onPress = std::move(observer); }

    /// Call once per frame with the game time at the start of the frame; runs the lines
    /// whose time has come and returns the frame's touches.
    const std::vector<Touch>& Step(double time);

    /// Messages of the lines that were skipped, "file:line: reason".
    const std::vector<std::string>& errors() const { return _errors; }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    /// Every line has been played.
    bool finished() const { return _next >= _lines.size(); }
    /// Time of the last line.
    double duration() const { return _lines.empty() ? 0.0 : _lines.back().time; }

    /// How far a frame's start may fall short of a line's time and still apply it: the
    /// recorder writes times to four decimals.
    static constexpr double kTimeSlack = 1e-4;

private:
    enum class Kind { Touch, Press, Command };
    struct Line {
        Kind kind = Kind::Touch;
        double time = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;  ///< reference-screen pixels
        bool keyboard = false;
        std::string name;     ///< button to press
        nlohmann::json json;  ///< the whole line, for commands
        int lineNumber = 0;
    };
    bool ParseLine(std::string_view text, int lineNumber, Line& out, std::string& reason);
    void Report(int lineNumber, std::string_view reason);

    std::vector<Line> _lines;
    std::vector<std::string> _errors;
    std::string _source = "script";
    CommandHandler _onCommand;
    CommandChecker _checkCommand;
    std::function<bool()> _readyCheck;
    double _waitStart = -1;  ///< game time of the first frame that waited for the ready check
    PressHandler _onPressLine;
    std::function<void(const std::string&)> _onPress;
    SingleFingerTracker _tracker;
    size_t _next = 0;
    Vec2 _position;  ///< reference-screen pixels
    bool _down = false;
    bool _keyboard = false;
    bool _parseDown = false;
    double _parseTime = 0;
};

}  // namespace sf
