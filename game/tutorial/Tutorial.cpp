/*
 * Leads a first-time player through a fixed script: pick up coins, buy and deploy a cannon, see
 * off a wave, buy and load bullets, then buy a second cannon and merge it. Start either skips the
 * script or subscribes its first handlers, and from then on game events drive it. A step's handler
 * typically drops its own subscription, clears the old arrow, changes the hint line and starts a
 * routine for the delayed part: zones, arrow, camera shot. Handlers do not wait for earlier
 * routines to end, so _arrowStep tells a late routine that the script has moved on.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/Bin.h"
#include "game/common/Helper.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/EnemySpawner.h"
#include "game/input/TouchInput.h"
#include "game/machines/MoneyReceiver.h"
#include "game/player/Player.h"
#include "game/saves/BoolDataValueSavable.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/station/UpgradesPanel.h"
#include "game/tutorial/PointArrow.h"
#include "game/tutorial/TutorialHint.h"

namespace sf {

// The initialiser is there for its effect: it registers ResetStatic, so StaticState can drop the
// cached flag object.
const bool Tutorial::_registered = StaticState::Register(&Tutorial::ResetStatic);

void Tutorial::ResetStatic() { _isDone.reset(); }

// Creates the flag object on first use and again after ResetStatic. A reset destroys the object,
// so ask for it each time and do not keep the reference.
BoolDataValueSavable& Tutorial::IsDone() {
    if (!_isDone) _isDone = std::make_unique<BoolDataValueSavable>(kIsDoneKey);
    return *_isDone;
}

void Tutorial::SetPlayer(Player* player) { _player = player; }
void Tutorial::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }
void Tutorial::SetCannonMoneyReceiver(MoneyReceiver* receiver) { _cannonMoneyReceiver = receiver; }
void Tutorial::SetBulletsMoneyReceiver(MoneyReceiver* receiver) { _bulletsMoneyReceiver = receiver; }
void Tutorial::SetEnemySpawner(EnemySpawner* spawner) { _enemySpawner = spawner; }
void Tutorial::SetUpgradesPanel(UpgradesPanel* panel) { _upgradesPanel = panel; }
void Tutorial::SetBin(Bin* bin) { _bin = bin; }
void Tutorial::SetCannonDeployZone(GameObject* zones) { _cannonDeployZone = zones; }
void Tutorial::SetMoneySpawnPoint(Transform* point) { _moneySpawnPoint = point; }
void Tutorial::SetCannonInstallTransform(Transform* place) { _cannonInstallTransform = place; }
void Tutorial::SetArrow(PointArrow* arrow) { _arrow = arrow; }
void Tutorial::SetHint(TutorialHint* hint) { _hint = hint; }
void Tutorial::SetMoneyFromEnemiesSpawnPoint(Transform* point) { _moneyFromEnemiesSpawnPoint = point; }

void Tutorial::SetCameras(const Cameras& cameras) {
    _moneyCamera = cameras.money;
    _cannonMachineCamera = cameras.cannonMachine;
    _cannonPositionCamera = cameras.cannonPosition;
    _bulletsMachineCamera = cameras.bulletsMachine;
    _upgradeCamera = cameras.upgrade;
    _enemyCamera = cameras.enemy;
    _moneyFromEnemiesCamera = cameras.moneyFromEnemies;
}

void Tutorial::Awake() {
    // The spawner decides in its Start whether a lift of the finger starts the first wave. It
    // must not on this level, whichever way the script goes: a returning player's first wave is
    // started by the script itself, and a second start on the first touch would send it twice.
    if (EnemySpawner* spawner = _enemySpawner.Get()) spawner->IsTutorialSpawner = true;
}

void Tutorial::Start() {
    // After the spawner's Start (the level builds the spawner first), so the flag it read there
    // was the one set in Awake.
    if (IsDone().Value())
        SkipScript();
    else
        SetUpScript();
}

// For a returning player: hides the install place, switches the deploy zones on and sends the
// first wave at once. None of the script's events are subscribed on this path, so no step can run.
void Tutorial::SkipScript() {
    if (Transform* place = _cannonInstallTransform.Get()) place->gameObject().SetActive(false);
    if (EnemySpawner* spawner = _enemySpawner.Get()) {
        spawner->SpawnOneWave();
        spawner->IsTutorialSpawner = false;
    }
    if (GameObject* zones = _cannonDeployZone.Get()) zones->SetActive(true);
}

// Closes what the script has not introduced yet and subscribes the handlers that wait from the
// outset. Finish reopens what is closed here, so anything newly closed needs its counterpart
// there.
void Tutorial::SetUpScript() {
    MyAnalyticsManager::FunnelEvent("StartTutorial");
    if (GameObject* zones = _cannonDeployZone.Get()) zones->SetActive(false);
    if (EnemySpawner* spawner = _enemySpawner.Get()) spawner->IsTutorialSpawner = true;
    for (MoneyReceiver* zone : {_cannonMoneyReceiver.Get(), _bulletsMoneyReceiver.Get()})
        if (zone) zone->IsTutorialMachine = true;
    // The script starts from an empty wallet, unless the wallet holds saved progress (a developer
    // jump back here, a store whose tutorial flag was lost): emptied, the level's win saved the
    // tutorial's few coins over it.
    const int32_t money = ResourceHandler::GetResourceCount(ResourceType::Money);
    // With 50 coins held and none saved, all 50 go; with 50 held and 50 saved, the wallet stays as
    // it is.
    if (money > 0 && ResourceHandler::SavedResourceCount(ResourceType::Money) == 0)
        ResourceHandler::TrySubtractResource(ResourceType::Money, money, false);
    EnableZones(false, false);
    if (UpgradesPanel* panel = _upgradesPanel.Get()) panel->Disable();
    if (Bin* bin = _bin.Get()) bin->gameObject().SetActive(false);

    if (TouchInput* input = TouchInput::Instance())
        _touchEnded = input->OnTouchEnded.Add(this, &Tutorial::ShowMoney);
    else
        Log::Error("Tutorial: there is no touch input; the script cannot start");
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get())
        _cannonPaid = zone->OnStopCollectMoney.Add(this, &Tutorial::ShowInstallPlace);
    if (MoneyReceiver* zone = _bulletsMoneyReceiver.Get())
        _bulletsPaid = zone->OnStopCollectMoney.Add(this, &Tutorial::ShowCannonForLoading);
    // OnDropResource marks three steps: deploying the cannon, loading the bullets and placing the
    // second cannon. Only the first is subscribed here; the others connect when their turn comes,
    // otherwise one drop would set off all three.
    if (Player* player = _player.Get()) _cannonDeployed = player->OnDropResource.Add(this, &Tutorial::StartWave);
    if (EnemySpawner* spawner = _enemySpawner.Get())
        _waveEliminated = spawner->OnOneWaveEliminated.Add(this, &Tutorial::ShowMoneyFromEnemies);
}

// --- Steps ---------------------------------------------------------------------------------

void Tutorial::ShowMoney() {
    // As with the spawner of a normal level: a touch of the world before tap to play (where the
    // button leaves the screen uncovered) starts nothing, and the script keeps waiting.
    if (EnemySpawner* spawner = _enemySpawner.Get(); spawner && spawner->WaitsForLevelStart()) return;
    // One touch is enough: without this, each later lift of the finger would start the routine
    // again and take more money from the pool.
    _touchEnded.Disconnect();
    StartRoutine(ShowMoneyRoutine());
}

Routine Tutorial::ShowMoneyRoutine() {
    co_await Helper::GetWait(kFirstMoneyDelay);
    Transform* point = _moneySpawnPoint.Get();
    // No step check is needed after the wait here, because the next step hangs on the coins'
    // OnCollected, which is subscribed further down.
    SpawnArrow(point);
    Say(kPickUpCoins);
    if (MoneyPool* pool = _moneyPool.Get(); pool && point) {
        Money* money = pool->Take();
        _money = money;
        money->TutorialInit(kFirstMoneyAmount, point->position());
        _moneyCollected = money->OnCollected.Add(this, &Tutorial::ShowCannonMachine);
    }
    co_await CameraShot(_moneyCamera, kShotTime);
}

void Tutorial::ShowCannonMachine() {
    _moneyCollected.Disconnect();
    DespawnArrow();
    Say(kBuyCannon);
    MyAnalyticsManager::FunnelEvent("CollectMoney");
    StartRoutine(ShowCannonMachineRoutine());
}

Routine Tutorial::ShowCannonMachineRoutine() {
    // Remembered before the wait. Say it is 4 here and the next step's DespawnArrow raises it to 5
    // during the delay: SpawnArrowIfStill then does nothing, and the newer step's arrow is left
    // alone.
    const int step = _arrowStep;
    co_await Helper::GetWait(kCannonMachineDelay);
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get()) {
        zone->Enable();
        SpawnArrowIfStill(step, &zone->transform());
    }
    co_await CameraShot(_cannonMachineCamera, kShotTime);
}

void Tutorial::ShowInstallPlace() {
    _cannonPaid.Disconnect();
    DespawnArrow();
    SayUntilTaken(kTakeCannon, kDeployIt);
    MyAnalyticsManager::FunnelEvent("BuyCannon");
    StartRoutine(ShowInstallPlaceRoutine());
}

Routine Tutorial::ShowInstallPlaceRoutine() {
    const int step = _arrowStep;
    // The zone stays open for kZoneCloseDelay after the payment, then is shut until
    // ShowCannonMachineAgain. The arrow comes up after both delays added together.
    co_await Helper::GetWait(kZoneCloseDelay);
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get()) zone->Disable();
    co_await Helper::GetWait(kMakeItemTime);
    // The check covers the ground marker as well as the arrow: once the cannon is deployed,
    // StartWave has hidden the marker, and no later step calls HidePlace.
    if (Transform* place = _cannonInstallTransform.Get(); place && step == _arrowStep) {
        SpawnArrow(place);
        if (PointArrow* arrow = _arrow.Get()) arrow->ShowPlace(*place);
    }
    co_await CameraShot(_cannonPositionCamera, kShotTime);
}

void Tutorial::StartWave() {
    _cannonDeployed.Disconnect();
    DespawnArrow();
    if (PointArrow* arrow = _arrow.Get()) arrow->HidePlace();
    if (EnemySpawner* spawner = _enemySpawner.Get()) spawner->SpawnOneWave();
    Say(kCannonDefends);
    MyAnalyticsManager::FunnelEvent("DeployCannon");
    StartRoutine(StartWaveRoutine());
}

Routine Tutorial::StartWaveRoutine() {
    co_await Helper::GetWait(kWaveShotDelay);
    co_await CameraShot(_enemyCamera, kEnemyShotTime);
}

void Tutorial::ShowMoneyFromEnemies() {
    _waveEliminated.Disconnect();
    // Only money still lying about counts; a pickup already flying to the character is paid.
    const Money* lying = scene().FindObjectOfType<Money>([](const Money& m) { return !m.IsCollected(); });
    // With nothing left to pick up, the collecting step is passed over, and ShowBulletsMachine
    // runs from here instead of from a pickup's OnCollected.
    if (!lying) {
        ShowBulletsMachine();
        return;
    }
    Transform* point = _moneyFromEnemiesSpawnPoint.Get();
    if (MoneyPool* pool = _moneyPool.Get(); pool && point) {
        // An extra pickup is laid at the spawn point, and the next step hangs on this one alone;
        // collecting the wave's own money does not advance the script.
        Money* money = pool->Take();
        _money = money;
        money->TutorialInit(kMoneyFromEnemiesAmount, point->position());
        _moneyCollected = money->OnCollected.Add(this, &Tutorial::ShowBulletsMachine);
        SpawnArrow(&money->transform());
    }
    Say(kPickUpCoins);
    MyAnalyticsManager::FunnelEvent("KillEnemiesWave");
    StartRoutine(ShowMoneyFromEnemiesRoutine());
}

Routine Tutorial::ShowMoneyFromEnemiesRoutine() {
    co_await Helper::GetWait(kNextShotDelay);
    co_await CameraShot(_moneyFromEnemiesCamera, kShotTime);
}

void Tutorial::ShowBulletsMachine() {
    _moneyCollected.Disconnect();
    DespawnArrow();
    if (MoneyReceiver* zone = _bulletsMoneyReceiver.Get()) zone->Enable();
    Say(kBuyBullets);
    MyAnalyticsManager::FunnelEvent("CollectMoneyFromEnemies");
    StartRoutine(ShowBulletsMachineRoutine());
}

Routine Tutorial::ShowBulletsMachineRoutine() {
    const int step = _arrowStep;
    co_await Helper::GetWait(kNextShotDelay);
    if (Player* player = _player.Get())
        _bulletsLoaded = player->OnDropResource.Add(this, &Tutorial::ShowCannonMachineAgain);
    if (MoneyReceiver* zone = _bulletsMoneyReceiver.Get()) SpawnArrowIfStill(step, &zone->transform());
    co_await CameraShot(_bulletsMachineCamera, kShotTime);
}

void Tutorial::ShowCannonForLoading() {
    _bulletsPaid.Disconnect();
    DespawnArrow();
    SayUntilTaken(kTakeBullets, kLoadCannon);
    MyAnalyticsManager::FunnelEvent("BuyBullets");
    StartRoutine(ShowCannonForLoadingRoutine());
}

Routine Tutorial::ShowCannonForLoadingRoutine() {
    const int step = _arrowStep;
    co_await Helper::GetWait(kZoneCloseDelay);
    if (MoneyReceiver* zone = _bulletsMoneyReceiver.Get()) zone->Disable();
    co_await Helper::GetWait(kMakeItemTime);
    // Looked up after the making time and kept, so the merging step can point at the same cannon
    // again.
    _cannon = scene().FindObjectOfType<Cannon>();
    SpawnArrowIfStill(step, CannonOrInstallPlace());
    co_await CameraShot(_cannonPositionCamera, kShotTime);
}

void Tutorial::ShowCannonMachineAgain() {
    _bulletsLoaded.Disconnect();
    DespawnArrow();
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get()) {
        zone->Enable();
        // The same zone's payment now leads to merging; ShowInstallPlace has already dropped the
        // first subscription.
        _cannonPaid = zone->OnStopCollectMoney.Add(this, &Tutorial::ShowCannonForMerging);
    }
    Say(kBuyAnotherCannon);
    MyAnalyticsManager::FunnelEvent("AddBulletsToCannon");
    StartRoutine(ShowCannonMachineAgainRoutine());
}

Routine Tutorial::ShowCannonMachineAgainRoutine() {
    const int step = _arrowStep;
    co_await Helper::GetWait(kCannonMachineDelay);
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get()) SpawnArrowIfStill(step, &zone->transform());
    co_await CameraShot(_cannonMachineCamera, kShotTime);
}

void Tutorial::ShowCannonForMerging() {
    _cannonPaid.Disconnect();
    DespawnArrow();
    // Subscribed at the payment and not in the routine, so the drop is heard even while the
    // routine is still waiting.
    if (Player* player = _player.Get()) _secondCannonPlaced = player->OnDropResource.Add(this, &Tutorial::Finish);
    SayUntilTaken(kTakeCannon, kMergeCannons);
    MyAnalyticsManager::FunnelEvent("BuySecondCannon");
    StartRoutine(ShowCannonForMergingRoutine());
}

Routine Tutorial::ShowCannonForMergingRoutine() {
    const int step = _arrowStep;
    co_await Helper::GetWait(kMakeItemTime);
    SpawnArrowIfStill(step, CannonOrInstallPlace());
    if (Transform* place = _cannonInstallTransform.Get()) place->gameObject().SetActive(false);
    co_await CameraShot(_cannonPositionCamera, kShotTime);
}

void Tutorial::Finish() {
    MyAnalyticsManager::FunnelEvent("UpgradeCannon");
    _secondCannonPlaced.Disconnect();
    DespawnArrow();
    Say(kUpgrades);
    if (UpgradesPanel* panel = _upgradesPanel.Get()) panel->Enable();
    EnableZones(true, true);
    for (MoneyReceiver* zone : {_cannonMoneyReceiver.Get(), _bulletsMoneyReceiver.Get()})
        if (zone) zone->IsTutorialMachine = false;
    if (GameObject* zones = _cannonDeployZone.Get()) zones->SetActive(true);
    if (Bin* bin = _bin.Get()) bin->gameObject().SetActive(true);
    // Saved before the closing shot and the last wave, so leaving during them does not bring the
    // script back next time.
    IsDone().SetValue(true);
    IsDone().Save();
    StartRoutine(FinishRoutine());
}

Routine Tutorial::FinishRoutine() {
    co_await Helper::GetWait(kNextShotDelay);
    co_await CameraShot(_upgradeCamera, kShotTime);
    if (EnemySpawner* spawner = _enemySpawner.Get()) spawner->SpawnOneWave();
    // The shot's length comes off because those seconds have already run since the line was set.
    co_await Helper::GetWait(kLastLineTime - 1.0f - kShotTime);
    Say("");
}

// --- Helpers -------------------------------------------------------------------------------

Routine Tutorial::CameraShot(Ref<VirtualCamera> camera, float seconds) {
    // The shot wins by priority and ends at kIdlePriority, not at whatever value the camera had
    // before. The reference is passed by value and looked up again after the wait, as the camera
    // may be gone by then.
    if (VirtualCamera* shot = camera.Get()) shot->SetPriority(kShotPriority);
    co_await Helper::GetWait(seconds);
    if (VirtualCamera* shot = camera.Get()) shot->SetPriority(kIdlePriority);
}

// Arrow and hint work independently, and either may be missing. A null target leaves both as they
// are, so callers can pass a pointer they have not checked.
void Tutorial::SpawnArrow(Transform* target) {
    if (PointArrow* arrow = _arrow.Get(); arrow && target) arrow->Spawn(*target);
    if (TutorialHint* hint = _hint.Get(); hint && target) hint->PointAt(target);
}

void Tutorial::SpawnArrowIfStill(int arrowStep, Transform* target) {
    if (arrowStep == _arrowStep) SpawnArrow(target);
}

// The counter goes up even with no arrow or hint set, because it is what cancels late arrows. A
// step must come through here before it starts its routine, or the routine would remember the
// previous step's number.
void Tutorial::DespawnArrow() {
    ++_arrowStep;
    if (PointArrow* arrow = _arrow.Get()) arrow->Despawn();
    if (TutorialHint* hint = _hint.Get()) hint->StopPointing();
}

void Tutorial::Say(std::string_view line) {
    // Drops a pending SayTaken first; otherwise an item taken later would replace this newer line
    // with an outdated one.
    _itemTaken.Disconnect();
    if (TutorialHint* hint = _hint.Get()) hint->Say(line);
}

// Shows one line until the player takes an item, then the other. Say has to run before the
// subscription is made, since it disconnects _itemTaken.
void Tutorial::SayUntilTaken(const char* taking, const char* then) {
    Say(taking);
    _lineAfterTake = then;
    if (Player* player = _player.Get()) _itemTaken = player->OnTakeResource.Add(this, &Tutorial::SayTaken);
}

// Say disconnects the subscription that led here, so only the first take changes the line.
void Tutorial::SayTaken() { Say(_lineAfterTake); }

// Falls back to the install place when no cannon was found or the one found is gone. The result
// can still be null, which SpawnArrow accepts.
Transform* Tutorial::CannonOrInstallPlace() {
    if (Cannon* cannon = _cannon.Get()) return &cannon->transform();
    return _cannonInstallTransform.Get();
}

void Tutorial::EnableZones(bool cannon, bool bullets) {
    if (MoneyReceiver* zone = _cannonMoneyReceiver.Get()) cannon ? zone->Enable() : zone->Disable();
    if (MoneyReceiver* zone = _bulletsMoneyReceiver.Get()) bullets ? zone->Enable() : zone->Disable();
}

}  // namespace sf
