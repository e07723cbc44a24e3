// The autoplay player's hands: turns an intent into the lines of an input script (finger
// down, drags of the floating joystick, finger up, button presses) and hands them to the
// script source that the game's touch input reads, exactly as a replayed recording would.
// Walking follows the navigation mesh's shortest path, corner by corner.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/bot/BotIntent.h"

namespace sf {

class NavMesh;
class ScriptedTouchSource;
struct BotView;

class BotHands {
public:
    /// Where the finger goes down for the joystick, in 1080 x 1920 screen pixels (y up):
    /// above the action buttons, below the counters, clear of every window's buttons.
    static constexpr Vec2 kJoystickAnchor{540, 760};
    /// How far the finger drags from where it went down, in the same pixels (the joystick
    /// gives full speed for any drag).
    static constexpr float kDrag = 60;

    explicit BotHands(ScriptedTouchSource& script) : _script(script) {}

    /// One frame's hand movements for `intent`; `mesh` may be null (then it walks straight).
    void Act(const BotView& view, const BotIntent& intent, const NavMesh* mesh);
    /// Lifts the finger if it is down.
    void Lift(double time);
    /// Lines written so far.
    int lines() const { return _lines; }
    /// The last press line's button, for the record; cleared by the caller.
    std::string lastPress;

private:
    void Write(const char* format, double time, float x = 0, float y = 0, const char* name = nullptr);
    void Steer(double time, Vec2 direction);
    Vec2 NextDirection(const BotView& view, Vec3 to, const NavMesh* mesh);
    bool WasReached(Vec3 corner) const;

    /// Corners reached on the way to the present place, the latest kept.
    static constexpr int kReachedKept = 8;

    ScriptedTouchSource& _script;
    bool _down = false;
    Vec2 _drag{};  ///< the drag direction given last (unit length)
    std::string _pressed;
    double _pressedAt = -1e9;
    std::vector<Vec3> _path;
    Vec3 _pathTo;
    double _pathAt = -1e9;
    std::array<Vec3, kReachedKept> _reached{};
    int _reachedCount = 0;
    Vec3 _stuckFrom;
    double _stuckCheck = -1e9;
    double _sidestepUntil = -1e9;
    int _sidestepSign = 1;
    int _lines = 0;
};

}  // namespace sf
