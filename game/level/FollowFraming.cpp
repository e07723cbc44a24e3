#include "game/level/FollowFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/common/MapViewLimit.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/player/Player.h"
#include "game/ui/PlayBand.h"

namespace sf {
namespace {

// Keeps `value` in [lo, hi]; the middle when the range is empty.
float Within(float value, float lo, float hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(value, lo, hi); }

// Where `p` lands on the picture of `view` moved by `by`; a point behind the camera counts as far
// below and to the left, where it goes as the camera passes over it.
Vec2 Picture(const ViewPose& view, Vec3 by, Vec3 p) {
    ViewPose moved = view;
    moved.position = view.position + by;
    Vec2 picture;
    if (!ViewFootprint::OnPicture(moved, p, picture)) return {-1e6f, -1e6f};
    return picture;
}

// The shift along one ground axis that puts `p` at `target` on that picture axis: moving the view
// that way moves every point the other way on the picture, so halving finds it.
float ShiftFor(const ViewPose& view, Vec3 p, Vec3 fixed, bool alongZ, float target) {
    const float centre = alongZ ? p.z : p.x;  // the shift that puts `p` mid-picture is near it
    float lo = centre - 100, hi = centre + 100;
    for (int i = 0; i < 28; ++i) {
        const float mid = (lo + hi) / 2;
        const Vec3 by = alongZ ? Vec3{fixed.x, 0, mid} : Vec3{mid, 0, fixed.z};
        const Vec2 at = Picture(view, by, p);
        ((alongZ ? at.y : at.x) > target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

}  // namespace

void FollowFraming::SetPlayer(Player* player) { _player = player; }
void FollowFraming::SetSpawner(EnemySpawner* spawner) { _spawner = spawner; }

ViewPose FollowFraming::PoseAt(Vec3 aim) const {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
    ViewPose view = ViewFootprint::LookingAt(_offset, {}, _fieldOfView, aspect);
    // A landscape screen narrows the view until its ground fits the map's width.
    view.fieldOfView =
        MapViewLimit::FittingFieldOfView(view.position, view.rotation, _fieldOfView, aspect, 2 * _halfWidth);
    view.position = view.position + Vec3{aim.x, 0, aim.z};
    return view;
}

// The living enemy closest to the base.
const Enemy* FollowFraming::Threat() const {
    const Enemy* threat = nullptr;
    float best = 0;
    if (const EnemySpawner* spawner = _spawner.Get())
        for (const Enemy* e : spawner->InWaveEnemies()) {
            if (!e || e->IsDead() || !e->gameObject().activeInHierarchy()) continue;
            const float d = Vec3::Distance(e->transform().position(), _baseCentre);
            if (!threat || d < best) {
                threat = e;
                best = d;
            }
        }
    return threat;
}

// How far the aim may move along one axis of the ground (x or z) before the picture's ground
// leaves the map on that axis.
FollowFraming::Limits FollowFraming::MapAlong(float Vec2::*axis, float half) const {
    std::array<Vec2, 4> corners;
    if (!ViewFootprint::Corners(PoseAt({}), corners)) return {-1e6f, 1e6f};
    float low = corners[0].*axis, high = low;
    for (const Vec2& c : corners) {
        low = std::min(low, c.*axis);
        high = std::max(high, c.*axis);
    }
    return {-half - low, half - high};
}

FollowFraming::Limits FollowFraming::MapZ() const { return MapAlong(&Vec2::y, _halfDepth); }

FollowFraming::Limits FollowFraming::MapX() const { return MapAlong(&Vec2::x, _halfWidth); }

FollowFraming::Limits FollowFraming::BandZ(Vec3 at, float aimX) const {
    float bottom = -1, top = 1;
    PlayBand::PictureRange(Screen::width(), Screen::height(), bottom, top);
    const ViewPose view = PoseAt({});
    const Vec3 fixed{aimX, 0, 0};
    // Far enough on that the head is under the band's top; not so far that the feet drop below it.
    return {ShiftFor(view, at + Vec3{0, kStandingHeight, 0}, fixed, true, top),
            ShiftFor(view, at, fixed, true, bottom)};
}

FollowFraming::Limits FollowFraming::BandX(Vec3 at, float aimZ) const {
    const ViewPose view = PoseAt({});
    const Vec3 fixed{0, 0, aimZ};
    // The nearer of the feet and the head decides, as the picture narrows towards the bottom.
    Limits out{-1e6f, 1e6f};
    for (const Vec3& p : {at, at + Vec3{0, kStandingHeight, 0}}) {
        out.lo = std::max(out.lo, ShiftFor(view, p, fixed, false, 1 - kSideMargin));
        out.hi = std::min(out.hi, ShiftFor(view, p, fixed, false, -(1 - kSideMargin)));
    }
    return out;
}

Vec3 FollowFraming::Lean() const {
    const Player* player = _player.Get();
    if (!player) return {};
    const Vec3 at = player->transform().position();
    const Enemy* threat = Threat();
    if (!threat) return {};
    const Vec3 there = threat->transform().position();
    Vec3 lean = (there - at) * kLeanShare;
    lean.y = 0;
    // An ellipse of reach, so a diagonal lean is no longer than a straight one.
    const float k =
        std::sqrt((lean.x * lean.x) / (kMaxLeanX * kMaxLeanX) + (lean.z * lean.z) / (kMaxLeanZ * kMaxLeanZ));
    if (k > 1) lean = lean * (1 / k);

    // Further, to have the threat in the band as well, where the character and the map allow it.
    Vec3 aim = at + lean;
    const Limits mapZ = MapZ(), bandZ = BandZ(at, aim.x), threatZ = BandZ(there, aim.x);
    const float zLo = std::max({mapZ.lo, bandZ.lo, threatZ.lo}), zHi = std::min({mapZ.hi, bandZ.hi, threatZ.hi});
    if (zLo <= zHi) aim.z = std::clamp(aim.z, zLo, zHi);
    const Limits mapX = MapX(), bandX = BandX(at, aim.z), threatX = BandX(there, aim.z);
    const float xLo = std::max({mapX.lo, bandX.lo, threatX.lo}), xHi = std::min({mapX.hi, bandX.hi, threatX.hi});
    if (xLo <= xHi) aim.x = std::clamp(aim.x, xLo, xHi);
    return {aim.x - at.x, 0, aim.z - at.z};
}

Vec3 FollowFraming::Aim(Vec3 lean) const {
    const Player* player = _player.Get();
    if (!player) return transform().position();
    const Vec3 at = player->transform().position();
    Vec3 aim{at.x + lean.x, 0, at.z + lean.z};
    // On the map first; then the character inside the band, which wins where the two disagree.
    const Limits mapZ = MapZ();
    aim.z = Within(aim.z, mapZ.lo, mapZ.hi);
    const Limits bandZ = BandZ(at, aim.x);
    aim.z = Within(aim.z, bandZ.lo, bandZ.hi);
    const Limits mapX = MapX();
    aim.x = Within(aim.x, mapX.lo, mapX.hi);
    const Limits bandX = BandX(at, aim.z);
    aim.x = Within(aim.x, bandX.lo, bandX.hi);
    return aim;
}

void FollowFraming::Start() {
    _lean = Lean();
    transform().SetPosition(Aim(_lean));
}

// Only the lean eases: the character itself is followed at once, as before.
void FollowFraming::LateUpdate() {
    const float t = 1 - std::exp(-kEaseRate * Time::deltaTime());
    _lean = _lean + (Lean() - _lean) * t;
    transform().SetPosition(Aim(_lean));
}

}  // namespace sf
