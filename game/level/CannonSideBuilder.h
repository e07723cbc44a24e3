// Builds the cannon side of a level from its level file and the content, for the level builder:
// the deploy zones (named "DeployZone0", ...), the level's bullet pool (a template per bullet
// look, the level file's count of each made up front), the bubble pool under the screen canvas,
// and the character's three cannon buttons at the bottom of that canvas, handed to the
// character. Call it from inside the level template's builder, so everything wakes wired up.
#pragma once

#include <vector>

#include "game/data/LevelData.h"
#include "game/ui/ActionButtonsTemplate.h"

namespace sf {

class BubblesPool;
class BulletPool;
class CannonDeployZone;
class GameObject;
class Player;
struct CannonSettings;
struct ContentDatabase;

struct CannonSide {
    BulletPool* bulletPool = nullptr;
    BubblesPool* bubblesPool = nullptr;
    std::vector<CannonDeployZone*> deployZones;  ///< in the level file's order
    ActionButtonsTemplate::Buttons buttons;
};

class CannonSideBuilder {
public:
    CannonSideBuilder() = delete;

    static constexpr int kBubblesInPool = 6;  ///< bubbles built up front; more are made as cannons come

    /// Everything under `levelRoot`, the interface under `canvas` (the level's screen canvas);
    /// `player` gets the buttons. `content` must outlive the level.
    static CannonSide Build(GameObject& levelRoot, const LevelData& level, const ContentDatabase& content,
                            GameObject& canvas, Player* player);
    /// The cannon levels of the content, in authored order: what every cannon may merge through.
    static std::vector<const CannonSettings*> Ladder(const ContentDatabase& content);
};

}  // namespace sf
