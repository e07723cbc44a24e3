// The first level's script: switches off what the player does not need yet, then unlocks one
// thing at a time (money, the cannon machine, the install place, the first wave, its money, the
// bullet machine, loading, a second cannon, merging, the upgrades), each step waiting for one
// game event, pointing with the arrow, swinging the view to the target and reporting the step.
// Once finished it saves a flag, and later runs only start the waves as a normal level does.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"
#include "game/saves/BoolDataValueSavable.h"

namespace sf {

class Bin;
class Cannon;
class EnemySpawner;
class GameObject;
class Money;
class MoneyPool;
class MoneyReceiver;
class Player;
class PointArrow;
class Transform;
class TutorialHint;
class UpgradesPanel;
class VirtualCamera;

class Tutorial : public Component {
public:
    static constexpr const char* kIsDoneKey = "TutorialIsDone";
    static constexpr int kShotPriority = 200;           ///< outranks every ordinary camera of a level
    static constexpr int kIdlePriority = 1;             ///< below the level's own view
    static constexpr float kShotTime = 2.1f;            ///< seconds a camera shot holds the view
    static constexpr float kEnemyShotTime = 3.1f;       ///< seconds of the shot of the first wave
    static constexpr int kFirstMoneyAmount = 170;       ///< the pickup that pays for the first cannon
    static constexpr int kMoneyFromEnemiesAmount = 10;  ///< the pickup laid out after the first wave
    // The script's pauses between a step's trigger and what it shows, in seconds.
    static constexpr float kFirstMoneyDelay = 0.3f;     ///< after the first touch, before the first pickup
    static constexpr float kCannonMachineDelay = 1.5f;  ///< before pointing at the cannon machine (both times)
    static constexpr float kZoneCloseDelay = 0.55f;     ///< a paid zone stays open so its last coins land
    static constexpr float kMakeItemTime = 4.0f;        ///< a bought item is made and laid out before it is shown
    static constexpr float kWaveShotDelay = 5.5f;       ///< after the first deploy, before the first wave's shot
    static constexpr float kNextShotDelay = 1.0f;       ///< before the shot of the money from enemies, the bullet
                                                        ///< machine and the upgrade station
    static constexpr float kLastLineTime = 5;           ///< seconds the closing line stays

    // What each step asks of the player, one short line.
    static constexpr const char* kPickUpCoins = "Pick up the coins";
    static constexpr const char* kBuyCannon = "Buy a cannon";
    static constexpr const char* kTakeCannon = "Take the cannon";
    static constexpr const char* kDeployIt = "Deploy it";
    static constexpr const char* kCannonDefends = "Your cannon fires!";
    static constexpr const char* kBuyBullets = "Buy bullets";
    static constexpr const char* kTakeBullets = "Take the bullets";
    static constexpr const char* kLoadCannon = "Load the cannon";
    static constexpr const char* kBuyAnotherCannon = "Buy another cannon";
    static constexpr const char* kMergeCannons = "Merge the cannons";
    static constexpr const char* kUpgrades = "Buy upgrades at the station";

    /// Whether the script has been completed, in this run or an earlier one ("TutorialIsDone").
    static BoolDataValueSavable& IsDone();

    // Authored.
    void SetPlayer(Player* player);
    void SetMoneyPool(MoneyPool* pool);
    void SetCannonMoneyReceiver(MoneyReceiver* receiver);
    void SetBulletsMoneyReceiver(MoneyReceiver* receiver);
    void SetEnemySpawner(EnemySpawner* spawner);
    /// May be absent on a level without an upgrade station; it is then left alone.
    void SetUpgradesPanel(UpgradesPanel* panel);
    /// May be absent on a level without a bin.
    void SetBin(Bin* bin);
    /// The object holding the level's ordinary deploy zones.
    void SetCannonDeployZone(GameObject* zones);
    struct Cameras {
        VirtualCamera* money = nullptr;
        VirtualCamera* cannonMachine = nullptr;
        VirtualCamera* cannonPosition = nullptr;
        VirtualCamera* bulletsMachine = nullptr;
        VirtualCamera* upgrade = nullptr;
        VirtualCamera* enemy = nullptr;
        VirtualCamera* moneyFromEnemies = nullptr;
    };
    void SetCameras(const Cameras& cameras);
    void SetMoneySpawnPoint(Transform* point);
    /// Where the first cannon goes; its object is the place marker shown there.
    void SetCannonInstallTransform(Transform* place);
    void SetArrow(PointArrow* arrow);
    /// The line at the top and the edge marker; may be absent (a level without a screen canvas).
    void SetHint(TutorialHint* hint);
    void SetMoneyFromEnemiesSpawnPoint(Transform* point);

    void Awake() override;
    void Start() override;

private:
    void SetUpScript();
    void SkipScript();

    void ShowMoney();
    void ShowCannonMachine();
    void ShowInstallPlace();
    void StartWave();
    void ShowMoneyFromEnemies();
    void ShowBulletsMachine();
    void ShowCannonForLoading();
    void ShowCannonMachineAgain();
    void ShowCannonForMerging();
    void Finish();

    Routine ShowMoneyRoutine();
    Routine ShowCannonMachineRoutine();
    Routine ShowInstallPlaceRoutine();
    Routine StartWaveRoutine();
    Routine ShowMoneyFromEnemiesRoutine();
    Routine ShowBulletsMachineRoutine();
    Routine ShowCannonForLoadingRoutine();
    Routine ShowCannonMachineAgainRoutine();
    Routine ShowCannonForMergingRoutine();
    Routine FinishRoutine();
    /// Holds the view on `camera` for `seconds`, then gives it back.
    Routine CameraShot(Ref<VirtualCamera> camera, float seconds);

    /// The arrow over `target`, pointed at from the screen's edge while off screen.
    void SpawnArrow(Transform* target);
    /// A step's delayed arrow, shown only while no later step has taken the arrow away: a quick
    /// player can be done with a step before its wait is.
    void SpawnArrowIfStill(int arrowStep, Transform* target);
    void DespawnArrow();
    void Say(std::string_view line);
    /// Says `taking` now and `then` once the character takes an item onto its stack.
    void SayUntilTaken(const char* taking, const char* then);
    void SayTaken();
    /// The cannon found after the bullet purchase, or the install place when there is none.
    Transform* CannonOrInstallPlace();
    void EnableZones(bool cannon, bool bullets);

    static void ResetStatic();

    Ref<Player> _player;
    Ref<MoneyPool> _moneyPool;
    Ref<MoneyReceiver> _cannonMoneyReceiver;
    Ref<MoneyReceiver> _bulletsMoneyReceiver;
    Ref<EnemySpawner> _enemySpawner;
    Ref<UpgradesPanel> _upgradesPanel;
    Ref<Bin> _bin;
    Ref<GameObject> _cannonDeployZone;
    Ref<VirtualCamera> _moneyCamera;
    Ref<VirtualCamera> _cannonMachineCamera;
    Ref<VirtualCamera> _cannonPositionCamera;
    Ref<VirtualCamera> _bulletsMachineCamera;
    Ref<VirtualCamera> _upgradeCamera;
    Ref<VirtualCamera> _enemyCamera;
    Ref<VirtualCamera> _moneyFromEnemiesCamera;
    Ref<Transform> _moneySpawnPoint;
    Ref<Transform> _cannonInstallTransform;
    Ref<PointArrow> _arrow;
    Ref<TutorialHint> _hint;
    Ref<Transform> _moneyFromEnemiesSpawnPoint;
    Ref<Money> _money;    ///< the pickup the script waits for
    Ref<Cannon> _cannon;  ///< the first cannon, found after the bullet purchase

    // One subscription per step trigger; a step's handler ends its own first.
    /// Counts the times the arrow was taken away: each step that moves on takes it.
    int _arrowStep = 0;
    ScopedConnection _touchEnded;          ///< step 1
    ScopedConnection _moneyCollected;      ///< steps 2 and 6
    ScopedConnection _cannonPaid;          ///< steps 3 and 9
    ScopedConnection _cannonDeployed;      ///< step 4
    ScopedConnection _waveEliminated;      ///< step 5
    ScopedConnection _bulletsPaid;         ///< step 7
    ScopedConnection _bulletsLoaded;       ///< step 8
    ScopedConnection _secondCannonPlaced;  ///< step 10
    ScopedConnection _itemTaken;           ///< the line after a take
    const char* _lineAfterTake = "";

    static inline std::unique_ptr<BoolDataValueSavable> _isDone;
    static const bool _registered;
};

}  // namespace sf
