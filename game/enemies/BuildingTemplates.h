// Object templates of the base's buildings: a small fort with three looks (intact, damaged
// below 200 own hit points, a rubble heap below 100), an explosion, and its attack slots,
// each a ring on the ground with a spray of sparks for every hit.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

class Mesh;
class ParticleEffect;
class TargetForEnemy;

class BuildingTemplates {
public:
    BuildingTemplates() = delete;

    static constexpr Color kHitColor = Color(0.9f, 0.35f, 0.2f);  ///< emission of the hit flash
    static constexpr float kHitDuration = 0.1f;                   ///< seconds of each half of the flash

    enum class Look { Intact, Damaged, Destroyed };
    /// The building's mesh in one of its looks, `size` its box in units; shared by every
    /// building of that look, size and colour (it lives while one of them holds it).
    static std::shared_ptr<Mesh> MakeLook(Look look, Vec3 size, Color color);

    /// A building placed as the level file says (its root carries the BaseBuilding).
    static Template Make(const LevelData::Building& building);
    /// An attack slot under `building` at `localPosition` (in the building's frame), facing `faceTo`.
    static TargetForEnemy* BuildSlot(GameObject& building, Vec3 localPosition, Transform& faceTo);
    /// The screen marker of a building hit out of the picture: the route marker's bubble, square
    /// and amber with a cracked-wall sign, for a BuildingHitMarker to show.
    static Template HitMarker();
    /// The explosion of a building of that size, under `parent`.
    static ParticleEffect* BuildExplosion(GameObject& parent, Vec3 size);
};

}  // namespace sf
