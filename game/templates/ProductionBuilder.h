// Builds the producing side of a level from its level file, for the level builder: the
// machines with their output points and markers, the pay zone in front of each (wired to the
// machine it names) and the bin with the level's money pool. Scene objects take the names of
// the level file. Call it from inside the level template's builder (or Scene::Build), so
// everything wakes wired up.
#pragma once

#include <vector>

#include "game/content/LevelData.h"

namespace sf {

class Bin;
class GameObject;
class Machine;
class MoneyPool;
class MoneyReceiver;
struct ContentDatabase;

struct ProductionSide {
    std::vector<Machine*> machines;        ///< in the level file's order
    std::vector<MoneyReceiver*> payZones;  ///< in the level file's order
    Bin* bin = nullptr;                    ///< when the level has one
};

class ProductionBuilder {
public:
    ProductionBuilder() = delete;

    /// Everything under `levelRoot`. `content` gives the items' settings and must outlive the
    /// level. A machine whose item is not in the content, or a pay zone naming no machine, is
    /// left out with an error (the loader reports both as faults first).
    static ProductionSide Build(GameObject& levelRoot, const LevelData& level, const ContentDatabase& content,
                                MoneyPool* moneyPool);
};

}  // namespace sf
