#include "game/level/Level.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/common/Helper.h"
#include "game/economy/Money.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/PlayerBase.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/Trace.h"

namespace sf {

void Level::SetBase(PlayerBase* base) { _base = base; }
void Level::SetSpawner(EnemySpawner* spawner) {
    _spawner = spawner;
    // No touch of the world may start the waves before the player has tapped to play.
    if (spawner) spawner->SetWaitsForLevelStart(!_levelStarted);
}
void Level::SetPlayer(Player* player) { _player = player; }
void Level::SetBaseCamera(VirtualCamera* camera) { _baseCamera = camera; }

void Level::SetTurnOffOnLevelWinOrLose(std::vector<GameObject*> objects) {
    _turnOffOnLevelWinOrLose.assign(objects.begin(), objects.end());
}

void Level::SetLevelStarted(bool value) {
    if (value && !_levelStarted) Trace::Emit("LevelStarted");
    _levelStarted = value;
    if (EnemySpawner* spawner = _spawner.Get()) spawner->SetWaitsForLevelStart(!value);
}

void Level::Start() {
    // Listeners subscribe to the other events inside this call; the first values below reach them.
    OnLevelLoaded.Raise();

    const float total = _spawner ? static_cast<float>(_spawner->AllWavesEnemiesCount()) : 0.0f;
    _levelProgress = LevelProgress(total, 0, total);
    const float hp = _base ? static_cast<float>(_base->HitPoints()) : 0.0f;
    _baseHitPoints = LevelProgress(hp, 0, hp);

    if (_base) {
        _subscriptions.emplace_back(_base->OnBaseDestroyed.Add(this, &Level::LoseLevel));
        _subscriptions.emplace_back(_base->OnHitPointsChanged.Add(this, &Level::UpdateHitPoints));
    }
    if (_spawner) {
        _subscriptions.emplace_back(_spawner->OnAllSpawnerWavesEnd.Add(this, &Level::WinLevel));
        _subscriptions.emplace_back(_spawner->OnEnemyKilled.Add(this, &Level::UpdateProgress));
        _subscriptions.emplace_back(_spawner->OnWaveStarted.Add(this, &Level::UpdateWave));
    }

    OnProgressUpdated.Raise(_levelProgress);
    // A wave started before this Start (a returning player's first level) is the index's own.
    if (_spawner) UpdateWave(std::min(_spawner->WaveIndex() + 1, _spawner->WavesCount()), _spawner->WavesCount());
    OnHitPointsUpdated.Raise(_baseHitPoints);

    MyAnalyticsManager::FunnelEvent("StartLevel" + std::to_string(Statistics::PlayerLevel()));
}

// Switched off is out of play for good: Start, which subscribed, does not run again.
void Level::OnDisable() { _subscriptions.clear(); }

void Level::UpdateProgress() {
    _levelProgress.CurrentValue -= 1.0f;
    OnProgressUpdated.Raise(_levelProgress);
}

void Level::UpdateHitPoints(int hitPoints) {
    _baseHitPoints.CurrentValue = static_cast<float>(hitPoints);
    OnHitPointsUpdated.Raise(_baseHitPoints);
}

void Level::TurnOff() {
    for (const Ref<GameObject>& obj : _turnOffOnLevelWinOrLose)
        if (GameObject* g = obj.Get()) g->SetActive(false);
}

// A win and a loss are not exclusive here: each starts its own sequence, and the level manager
// acts on whichever ends first.
void Level::WinLevel() {
    TurnOff();
    StartRoutine(DelayBeforeWinLevel());
}

void Level::LoseLevel() {
    TurnOff();
    StartRoutine(DelayBeforeLoseLevel());
}

Routine Level::DelayBeforeWinLevel() {
    co_await Helper::GetWait(kWinWaitBeforeCollect);
    // Only pickups lying in the level now: the pooled ones are switched off.
    _collectOnLevelWin.clear();
    for (Money* money : scene().FindObjectsOfType<Money>()) _collectOnLevelWin.emplace_back(money);
    if (Player* player = _player.Get())
        for (const Ref<Money>& money : _collectOnLevelWin)
            if (Money* m = money.Get()) m->JumpToCollector(&player->MoneyTakePoint(), kMoneyFlightTime);
    co_await Helper::GetWait(kWinWaitAfterCollect);
    // The won level is shown as the lost one is: its base, whole.
    if (VirtualCamera* camera = _baseCamera.Get()) camera->SetPriority(kBaseCameraPriority);
    ResourceHandler::AddResource(ResourceType::Money, _levelWinReward, true);
    OnLevelCompleted.Raise();
}

Routine Level::DelayBeforeLoseLevel() {
    co_await Helper::GetWait(kLoseWaitBeforeCamera);
    if (VirtualCamera* camera = _baseCamera.Get()) camera->SetPriority(kBaseCameraPriority);
    if (PlayerBase* base = _base.Get()) base->PlayExplosions();
    co_await Helper::GetWait(kLoseWaitAfterCamera);
    OnLevelLosing.Raise();
}

}  // namespace sf
