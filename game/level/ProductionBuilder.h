// Builds the producing side of a level from its level file, for the level builder: the
// machines with their output points and markers (the cannon machines with the level's bullet
// and bubble pools), the pay zone in front of each (wired to the machine it names) and the bin
// with the level's money pool. Scene objects take the names of
// the level file. Call it from inside the level template's builder (or Scene::Build), so
// everything wakes wired up.
#pragma once

#include <vector>

#include "game/data/LevelData.h"

namespace sf {

class AssistantUpgrade;
class Bin;
class BubblesPool;
class BulletPool;
class GameObject;
class Machine;
class MoneyPool;
class MoneyReceiver;
struct CannonSettings;
struct ContentDatabase;

/// What the cannon machines hand every cannon they make.
struct CannonSupply {
    BulletPool* bulletPool = nullptr;           ///< where the cannons' bullets come from
    BubblesPool* bubblesPool = nullptr;         ///< one bullet-count bubble per cannon
    std::vector<const CannonSettings*> ladder;  ///< every level a cannon may merge through
};

struct ProductionSide {
    std::vector<Machine*> machines;        ///< in the level file's order
    std::vector<MoneyReceiver*> payZones;  ///< in the level file's order
    Bin* bin = nullptr;                    ///< when the level has one
    /// Assistants: their hiring, in the level file's order (the station sells the first).
    std::vector<AssistantUpgrade*> assistants;
};

class ProductionBuilder {
public:
    ProductionBuilder() = delete;

    /// Everything under `levelRoot`. `content` gives the items' settings and must outlive the
    /// level. A machine whose item is not in the content, or a pay zone naming no machine, is
    /// left out with an error (the loader reports both as faults first). Cannon machines make
    /// cannons that merge through `cannons.ladder` (or only their own level when it is empty)
    /// and hand them the pools.
    static ProductionSide Build(GameObject& levelRoot, const LevelData& level, const ContentDatabase& content,
                                MoneyPool* moneyPool, const CannonSupply& cannons = {});
};

}  // namespace sf
