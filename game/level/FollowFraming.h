// What the follow view looks at: the character, leaned part of the way towards the enemy
// nearest the base so that the next threat comes into the picture, and held where the picture
// stays on the map (no ground beyond the floor shows, even with the character at an edge).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sf {

class EnemySpawner;
class Player;

class FollowFraming : public Component {
public:
    static constexpr float kLeanShare = 0.5f;  ///< share of the way from the character to the threat
    static constexpr float kMaxLeanX = 3.0f;   ///< units sideways the view may lean
    static constexpr float kMaxLeanZ = 5.0f;   ///< units along the map the view may lean
    static constexpr float kEaseRate = 2.5f;   ///< 1/s: how fast the lean follows a new threat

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
    /// Where the view aims for a lean: the character plus the lean, held on the map.
    Vec3 Aim(Vec3 lean) const;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<Player> _player;
    Ref<EnemySpawner> _spawner;
    Vec3 _baseCentre{};
    float _halfWidth = 20, _halfDepth = 20;
    Vec3 _offset{0, 28, -19};
    float _fieldOfView = 40;
    Vec3 _lean{};  ///< eased towards Lean()
};

}  // namespace sf
