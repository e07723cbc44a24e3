// The cannon's object template: a cannon of one level folded into a tan cardboard box with a
// cannon printed on its lid and front, which unfolds on its pad into the cannon of its level.
// Level 1 is a blue turret with one barrel, level 2 an amber turret with two, level 3 a magenta
// turret with a spinning cluster of six; the turret's top carries one white stripe per level.
// Every view is morph parts (blend shape 0: open cannon at 0, box at 100) under a parent that
// doubles the open cannon's size: the box's walls sink into a low tray, its lid folds out on
// the ground behind, and the cannon grows out of it. The range disc and outline take the level's
// colour; the zone the character finds the deployed cannon in also takes bullet packs.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/carrying/CourierReach.h"

namespace sf {

class Mesh;
struct CannonSettings;

class CannonTemplates {
public:
    CannonTemplates() = delete;

    static constexpr float kBoxWidth = 0.9f;     ///< metres, the box's side (scale 1)
    static constexpr float kBoxHeight = 0.53f;   ///< metres, the box with its lid and print (scale 1)
    static constexpr float kSolidRadius = 0.9f;  ///< metres, the deployed cannon's body
    static constexpr float kMass = 40;           ///< kilograms; the character weighs 1
    /// Metres: the rim of the pad a deployed cannon stands on (a pad's usual radius). The
    /// character reaches the cannon, to pick it up, merge into it or hand it bullet packs, once
    /// its body meets that rim; the zone's trigger is sized for that (kZoneTriggerRadius).
    static constexpr float kZoneRadius = 1.6f;
    static constexpr float kZoneTriggerRadius = CourierReach::TriggerRadiusForRim(kZoneRadius);
    static constexpr float kDiscAlpha = 0.2f;  ///< share of the level colour the range disc tints the ground with
    static constexpr Vec3 kBubbleOffset{0, 3.4f, 0};  ///< metres from the cannon to its bullet count
    static constexpr int kLookLevels = 3;             ///< levels with a look of their own; higher ones look like 3

    /// "Cannon": a cannon of `settings`' level, boxed, with one view per level of `ladder` (the
    /// settings of every level, in any order; the levels are told apart by their Level and run
    /// from 1 without gaps). The machine that makes it calls Init with its pool and settings.
    /// Both must outlive every cannon made from it.
    static Template Make(const CannonSettings* settings, std::vector<const CannonSettings*> ladder);

    /// The paint of a level's turret, and of its range disc.
    static Color LevelColor(int level);
    /// Morph parts of a level's view, in part order: the box (0), the pedestal (1), the turret
    /// (2) and the barrels (3 on); each morphs from the open cannon to the box.
    static std::vector<std::shared_ptr<Mesh>> ViewParts(int level);
    /// Barrels of a level's look that kick (and hold the muzzles).
    static int BarrelCount(int level);
    /// Muzzles of a level's look.
    static int MuzzleCount(int level);
};

}  // namespace sf
