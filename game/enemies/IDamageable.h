// What can be hit: enemies (by cannons and the gun) and base buildings (by enemies).
#pragma once

namespace sf {

class Transform;
class TargetForEnemy;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    /// Applies the damage; true when the target is dead after the call (or already was).
    virtual bool TryKillMe(int damage) = 0;
    /// The point attackers aim at.
    virtual Transform& TargetToDamage() = 0;
    /// Hands out (and reserves) a free attack slot; enemies never have one.
    virtual bool TryGetTargetForEnemy(TargetForEnemy*& target) = 0;
};

}  // namespace sf
