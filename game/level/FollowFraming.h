// What the follow view looks at: the character, leaned part of the way towards the enemy
// nearest the base so that the next threat comes into the picture, and held where the picture
// stays on the map (no ground beyond the floor shows, even with the character at an edge).
// The character is kept inside the play band, the part of the screen the interface leaves free
// (under the bars at the top, over the action buttons at the bottom), and the threat too when
// both fit; where the map's edge and the band disagree, the character wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/ViewFootprint.h"

namespace sf {

class Enemy;
class EnemySpawner;
class Player;

class FollowFraming : public Component {
public:
    static constexpr float kLeanShare = 0.5f;  ///< share of the way from the character to the threat
    static constexpr float kMaxLeanX = 3.0f;   ///< units sideways the view may lean
    static constexpr float kMaxLeanZ = 5.0f;   ///< units along the map the view may lean
    static constexpr float kEaseRate = 2.5f;   ///< 1/s: how fast the lean follows a new threat
    /// Units above the feet kept in the band: the head and the first carried items.
    static constexpr float kStandingHeight = 1.8f;
    /// Share of the half picture kept clear at the left and right.
    static constexpr float kSideMargin = 0.12f;

    // Authored.
    void SetPlayer(Player* player);
    void SetSpawner(EnemySpawner* spawner);
    /// The point threats are measured from (the middle of the base's buildings).
    void SetBaseCentre(Vec3 centre) { _baseCentre = centre; }
    void SetMap(float width, float depth) {
        _halfWidth = width / 2;
        _halfDepth = depth / 2;
    }
    /// The follow camera's offset from this point and its field of view.
    void SetView(Vec3 offset, float fieldOfView) {
        _offset = offset;
        _fieldOfView = fieldOfView;
    }

    /// How far the view would lean from the character now, towards the threat (ground units).
    Vec3 Lean() const;
    /// Where the view aims for a lean: the character plus the lean, held on the map and with the
    /// character in the play band.
    Vec3 Aim(Vec3 lean) const;
    /// The follow view's pose aimed at `aim`, on the screen as it is now.
    ViewPose PoseAt(Vec3 aim) const;

    void Start() override;
    void LateUpdate() override;

private:
    struct Limits {
        float lo, hi;
    };
    const Enemy* Threat() const;
    /// Aim z (x) ranges: the picture on the map; the feet and the head of a body standing at
    /// `at` inside the band (sideways: inside the side margins).
    Limits MapAlong(float Vec2::*axis, float half) const;
    Limits MapZ() const;
    Limits MapX() const;
    Limits BandZ(Vec3 at, float aimX) const;
    Limits BandX(Vec3 at, float aimZ) const;

    Ref<Player> _player;
    Ref<EnemySpawner> _spawner;
    Vec3 _baseCentre{};
    float _halfWidth = 20, _halfDepth = 20;
    Vec3 _offset{0, 28, -19};
    float _fieldOfView = 40;
    Vec3 _lean{};  ///< eased towards Lean()
};

}  // namespace sf
