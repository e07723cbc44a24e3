#include "game/level/FollowFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/common/Helper.h"
#include "game/common/ViewFootprint.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/player/Player.h"

namespace sf {
namespace {

// Keeps `value` where [value + lo, value + hi] lies within [-half, half]; centred when it cannot.
float Hold(float value, float lo, float hi, float half) {
    const float min = -half - lo, max = half - hi;
    if (min > max) return (min + max) / 2;
    return std::clamp(value, min, max);
}

}  // namespace

void FollowFraming::SetPlayer(Player* player) { _player = player; }
void FollowFraming::SetSpawner(EnemySpawner* spawner) { _spawner = spawner; }

Vec3 FollowFraming::Lean() const {
    const Player* player = _player.Get();
    if (!player) return {};
    const Vec3 at = player->transform().position();

    // The next threat: the living enemy closest to the base.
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
    if (!threat) return {};
    Vec3 lean = (threat->transform().position() - at) * kLeanShare;
    lean.y = 0;
    // An ellipse of reach, so a diagonal lean is no longer than a straight one.
    const float k =
        std::sqrt((lean.x * lean.x) / (kMaxLeanX * kMaxLeanX) + (lean.z * lean.z) / (kMaxLeanZ * kMaxLeanZ));
    return k > 1 ? lean * (1 / k) : lean;
}

Vec3 FollowFraming::Aim(Vec3 lean) const {
    const Player* player = _player.Get();
    if (!player) return transform().position();
    const Vec3 at = player->transform().position();
    Vec3 aim{at.x + lean.x, 0, at.z + lean.z};

    // The picture's ground around the aim, from the screen's shape now.
    const Camera* camera = Helper::Camera();
    const float aspect = camera ? camera->aspect() : ViewFootprint::kPortraitAspect;
    std::array<Vec2, 4> corners;
    if (ViewFootprint::Corners(ViewFootprint::LookingAt(_offset, {}, _fieldOfView, aspect), corners)) {
        float xMin = corners[0].x, xMax = xMin, zMin = corners[0].y, zMax = zMin;
        for (const Vec2& c : corners) {
            xMin = std::min(xMin, c.x);
            xMax = std::max(xMax, c.x);
            zMin = std::min(zMin, c.y);
            zMax = std::max(zMax, c.y);
        }
        aim.x = Hold(aim.x, xMin, xMax, _halfWidth);
        aim.z = Hold(aim.z, zMin, zMax, _halfDepth);
    }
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
