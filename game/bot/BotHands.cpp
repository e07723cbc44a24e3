#include "game/bot/BotHands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/nav/NavMesh.h"
#include "game/bot/BotView.h"

namespace sf {

namespace {
/// Seconds before the same button is pressed again: the press shows on screen a frame later.
constexpr double kPressRepeat = 0.6;
/// Seconds between two path searches towards the same place.
constexpr double kPathInterval = 0.5;
/// A path corner this near counts as reached, in metres.
constexpr float kCornerReached = 0.4f;
/// Metres within which a corner of a new path is one already reached.
constexpr float kSameCorner = 0.25f;
/// Degrees the wanted direction may turn before the finger drags again.
constexpr float kDragTurn = 2;
/// Seconds over which a walking character must cover kStuckDistance, or it steps aside.
constexpr double kStuckTime = 0.75;
constexpr float kStuckDistance = 0.15f;
constexpr double kSidestepTime = 0.4;
/// Metres a loaded character keeps from the bin's centre.
constexpr float kBinClearance = 3.0f;
}  // namespace

void BotHands::Write(const char* format, double time, float x, float y, const char* name) {
    // Four decimals, as recordings keep them; rounded down so a line never lies ahead of the
    // frame it is meant for.
    const double t = std::floor(time * 10000.0) / 10000.0;
    char line[160];
    if (name)
        std::snprintf(line, sizeof line, format, t, name);
    else
        std::snprintf(line, sizeof line, format, t, static_cast<double>(x), static_cast<double>(y));
    std::string reason;
    if (!_script.AppendLine(line, reason))
        Log::ErrorF("autoplay: a line of its own was refused (", reason, "): ", line);
    else
        ++_lines;
}

void BotHands::Lift(double time) {
    if (!_down) return;
    Write(R"({"t":%.4f,"touch":"ended"})", time);
    _down = false;
}

void BotHands::Steer(double time, Vec2 direction) {
    const float length = direction.Length();
    if (length < 1e-4f) {
        Lift(time);
        return;
    }
    direction = direction * (1.0f / length);
    if (!_down) {
        Write(R"({"t":%.4f,"touch":"began","x":%.1f,"y":%.1f})", time, kJoystickAnchor.x, kJoystickAnchor.y);
        _down = true;
        _drag = {};
    }
    const float cosTurn = std::cos(kDragTurn * 3.14159265f / 180.0f);
    if (_drag.x * direction.x + _drag.y * direction.y >= cosTurn) return;
    _drag = direction;
    const Vec2 at = kJoystickAnchor + direction * kDrag;
    Write(R"({"t":%.4f,"touch":"moved","x":%.1f,"y":%.1f})", time, at.x, at.y);
}

Vec2 BotHands::NextDirection(const BotView& view, Vec3 to, const NavMesh* mesh) {
    const Vec3 from = view.character;
    if (FlatDistance(to, _pathTo) > 0.5f) _reachedCount = 0;  // a new place: no corner reached yet
    if (mesh && (FlatDistance(to, _pathTo) > 0.5f || view.time - _pathAt >= kPathInterval || _path.empty())) {
        _pathTo = to;
        _pathAt = view.time;
        if (!mesh->FindPath(from, to, _path)) _path.clear();
    }
    // The first corner still ahead; past the path's end (a machine's marker beside the mesh)
    // straight to the place itself.
    // The path's first corner is the character's own place snapped onto the mesh (behind it,
    // when it stands beside the mesh): the walk aims at the corners after it. A corner once
    // reached is behind: a step past it must not turn the walk back to it, nor may a new path
    // that starts from the character snapped back round it (beside a wall's end, in the strip
    // the mesh leaves free, the snap lands on the corner's far side). Either way the character
    // circled the corner until the next path, or for good.
    Vec3 next = to;
    for (size_t i = 1; i < _path.size(); ++i) {
        if (FlatDistance(_path[i], from) <= kCornerReached) {
            if (!WasReached(_path[i])) {
                _reached[_reachedCount % kReachedKept] = _path[i];
                ++_reachedCount;
            }
            continue;
        }
        if (WasReached(_path[i])) continue;
        next = _path[i];
        break;
    }
    if (!_path.empty() && FlatDistance(_path.back(), from) <= kCornerReached) next = to;
    // The bin takes whatever is carried into it: a loaded walk goes round it.
    if (view.bin && view.stackCount > 0) {
        const Vec2 a{from.x, from.z}, b{next.x, next.z}, c{view.bin->x, view.bin->z};
        const Vec2 ab = b - a;
        const float t = std::clamp(((c - a).x * ab.x + (c - a).y * ab.y) / std::max(1e-4f, ab.SqrLength()), 0.0f, 1.0f);
        const Vec2 closest = a + ab * t;
        if (Vec2::Distance(closest, c) < kBinClearance && Vec2::Distance(b, c) > kBinClearance) {
            // Aside of the bin, on the side the walk already passes.
            Vec2 side = closest - c;
            if (side.SqrLength() < 1e-4f) side = {-ab.y, ab.x};
            side = side * (1.0f / side.Length());
            const Vec2 aside = c + side * (kBinClearance + 0.6f);
            return aside - a;
        }
    }
    // Screen right walks towards world +x and screen up towards world +z.
    return {next.x - from.x, next.z - from.z};
}

bool BotHands::WasReached(Vec3 corner) const {
    const int kept = std::min(_reachedCount, kReachedKept);
    for (int i = 0; i < kept; ++i)
        if (FlatDistance(_reached[static_cast<size_t>(i)], corner) < kSameCorner) return true;
    return false;
}

void BotHands::Act(const BotView& view, const BotIntent& intent, const NavMesh* mesh) {
    const double now = view.time;
    if (intent.tap) {
        if (_down) {
            Lift(now);
            return;
        }
        Write(R"({"t":%.4f,"touch":"began","x":%.1f,"y":%.1f})", now, kJoystickAnchor.x, kJoystickAnchor.y);
        Write(R"({"t":%.4f,"touch":"ended"})", now);
        return;
    }
    const bool there = !intent.walk || FlatDistance(view.character, intent.to) <= intent.near;
    if (intent.walk && !there) {
        Vec2 direction = NextDirection(view, intent.to, mesh);
        // Walking but not getting anywhere (a corner of a machine, another body): a short
        // step to the side.
        if (now - _stuckCheck >= kStuckTime) {
            if (_down && _stuckCheck > -1e8 && FlatDistance(view.character, _stuckFrom) < kStuckDistance) {
                _sidestepUntil = now + kSidestepTime;
                _sidestepSign = -_sidestepSign;
            }
            _stuckCheck = now;
            _stuckFrom = view.character;
        }
        if (now < _sidestepUntil) direction = Vec2{-direction.y, direction.x} * static_cast<float>(_sidestepSign);
        Steer(now, direction);
    } else {
        Lift(now);
        _stuckCheck = -1e9;
    }
    // A button is pressed once it shows, near the place it was meant for.
    if (intent.press && view.Shows(intent.press) &&
        (!intent.walk || FlatDistance(view.character, intent.to) <= intent.near + 1.0f) &&
        (_pressed != intent.press || now - _pressedAt >= kPressRepeat)) {
        Write(R"({"t":%.4f,"press":"%s"})", now, 0, 0, intent.press);
        _pressed = intent.press;
        _pressedAt = now;
        lastPress = intent.press;
    }
}

}  // namespace sf
