// Builds the first level's tutorial from its level file, for the level builder: the script wired
// to the level's parts, its pointer arrow (a bright arrow pointing down, its tip at the object's
// origin) with the ground marker, the seven cameras of its shots, the two money spawn points and
// the install place on the deploy zone kept open for the first cannon. The other deploy zones
// are moved under one object, "CannonDeployZones", which the script switches off and on. Call it
// from inside the level template's builder, after the rest of the level, so the script wakes
// wired and starts after the spawner.
#pragma once

#include <memory>
#include <vector>

#include "game/data/LevelData.h"

namespace sf {

class Bin;
class CannonDeployZone;
class EnemySpawner;
class GameObject;
class Mesh;
class MoneyPool;
class MoneyReceiver;
class Player;
class Tutorial;
class UpgradesPanel;

struct TutorialLinks {
    Player* player = nullptr;
    MoneyPool* moneyPool = nullptr;
    EnemySpawner* spawner = nullptr;
    std::vector<MoneyReceiver*> payZones;        ///< the level's, named after their level-file entries
    Bin* bin = nullptr;                          ///< when the level has one
    UpgradesPanel* upgradesPanel = nullptr;      ///< when the level has an upgrade station
    std::vector<CannonDeployZone*> deployZones;  ///< in the level file's order
    GameObject* canvas = nullptr;                ///< the level's screen canvas: the hint's line and edge marker
};

class TutorialTemplate {
public:
    TutorialTemplate() = delete;

    static constexpr float kArrowLength = 2.2f;  ///< metres from the tip to the tail
    static constexpr float kPlaceRadius = 2.0f;  ///< metres, the ground marker's ring
    /// The hint line sits on the coin counter's row, right of it, above the play: its centre
    /// this far below the screen's top and right of its middle, reference units.
    static constexpr float kHintTop = 415, kHintCentreX = 190, kHintWidth = 680;

    /// The tutorial of `level` (which has one) under `levelRoot`, or nullptr when the level has none.
    static Tutorial* Build(GameObject& levelRoot, const LevelData& level, const TutorialLinks& links);

    /// The arrow, pointing down with its tip at the origin.
    static std::shared_ptr<Mesh> ArrowMesh();
    /// The ground marker: a ring of kPlaceRadius lying on the floor.
    static std::shared_ptr<Mesh> PlaceMesh();
    /// Corner brackets round the install place, shown while the first cannon is on its way.
    static std::shared_ptr<Mesh> InstallPlaceMesh();
};

}  // namespace sf
