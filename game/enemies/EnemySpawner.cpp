#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/common/Helper.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/enemies/WaveSettings.h"
#include "game/input/TouchInput.h"
#include "game/services/Trace.h"

namespace sf {

void EnemySpawner::SetEnemyPool(EnemyPool* pool) { _enemyPool = pool; }
void EnemySpawner::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }
void EnemySpawner::SetBase(PlayerBase* base) { _base = base; }

void EnemySpawner::SetRoutes(std::vector<Route*> routes) { _routes.assign(routes.begin(), routes.end()); }

int EnemySpawner::AllWavesEnemiesCount() const {
    int total = 0;
    for (const WaveSettings* wave : _waves) total += wave->EnemiesCount;
    return total;
}

const WaveSettings* EnemySpawner::CurrentWave() const {
    // Null once the index is past the last wave, or when there are no waves, so callers have to
    // test the result.
    return _waveIndex < static_cast<int>(_waves.size()) ? _waves[static_cast<size_t>(_waveIndex)] : nullptr;
}

void EnemySpawner::Start() {
    _enemySettingsList.clear();
    for (const WaveSettings* wave : _waves) _enemySettingsList.push_back(wave->EnemySettings);
    if (_enemyPool) {
        size_t longest = 0;
        for (const auto& route : _routes)
            if (route) longest = std::max(longest, static_cast<size_t>(route->Count()));
        _enemyPool->SetRouteCapacity(longest + 1);  // the slot's stand point ends each route
        _enemyPool->Init(_enemySettingsList);
    }
    // A normal level starts its first wave when the player first lifts the finger.
    if (!IsTutorialSpawner)
        if (TouchInput* input = TouchInput::Instance())
            _firstTouchEnded = input->OnTouchEnded.Add(this, &EnemySpawner::FirstTouchEnded);
}

void EnemySpawner::FirstTouchEnded() {
    // A touch of the world before tap to play (where the button leaves the screen uncovered)
    // starts nothing; the spawner keeps listening for the first lift after the start.
    if (_waitsForLevelStart) return;
    SpawnOneWave();
}

void EnemySpawner::SetWaitsForLevelStart(bool waits) {
    _waitsForLevelStart = waits;
    if (waits) return;
    // The countdown starts at tap to play, whoever asked for the wave before.
    for (; _heldWaves > 0; --_heldWaves) SpawnOneWave();
}

void EnemySpawner::SpawnOneWave() {
    if (_waitsForLevelStart) {
        ++_heldWaves;
        return;
    }
    _firstTouchEnded.Disconnect();
    Trace::Emit("WaveStarted", "wave", _waveIndex);
    if (OnWaveStarted.HasSubscribers()) OnWaveStarted.Raise(_waveIndex + 1, WavesCount());
    StartRoutine(SpawnWaveRoutine());
}

Routine EnemySpawner::SpawnWaveRoutine() {
    co_await CountdownRoutine();

    // The wave is read again at every step: an early elimination moves this routine on to
    // the next wave's settings, and past the last wave it ends.
    const WaveSettings* wave = CurrentWave();
    if (!wave) co_return;
    _currentEnemiesForOneRoute = wave->EnemiesCountForOneRoot;
    size_t route = 0;
    int spawned = 0;
    for (;;) {
        wave = CurrentWave();
        if (!wave || spawned >= wave->EnemiesCount) co_return;

        TargetForEnemy* slot = nullptr;
        IDamageable* building = nullptr;
        // With no free slot the routine waits and tries again without counting a spawn, so the
        // wave is delayed, not shortened. On success the slot is already reserved: from here it
        // has to go to an enemy or be released.
        if (!_base || !_base->TryGetTargetForEnemy(slot, building)) {
            co_await Helper::GetWait(wave->CooldownBetweenEnemies);
            continue;
        }
        // The group is used up, so the next route takes over, wrapping after the last. With two
        // routes and groups of 3, enemies 1 to 3 take route 0, 4 to 6 route 1, and the seventh
        // route 0 again.
        if (_currentEnemiesForOneRoute <= 0) {
            route = route + 1 == _routes.size() ? 0 : route + 1;
            co_await Helper::GetWait(wave->CooldownBetweenGroups);
            wave = CurrentWave();
            if (!wave) {
                slot->ReleaseTarget();  // the level was won during the pause
                co_return;
            }
            _currentEnemiesForOneRoute = wave->EnemiesCountForOneRoot;
        }

        _currentEnemiesForOneRoute -= 1;
        Route* road = _routes[route].Get();
        road->GetAllWpPositions(_routePoints);
        road->ShowMark();
        _routePoints.push_back(slot->FollowTarget());
        Enemy* enemy = _enemyPool->Take(wave->EnemySettings->Type);
        enemy->Refresh(_routePoints, building, _moneyPool.Get(), slot);
        enemy->OnEnemyDeath.Add(this, &EnemySpawner::RemoveEnemyFromList);
        _inWaveEnemies.push_back(enemy);
        spawned += 1;
        Trace::Emit("EnemySpawned", "id", enemy->TraceId(), "kind", EnemyTypeName(wave->EnemySettings->Type).data(),
                    "route", static_cast<int>(route));

        co_await Helper::GetWait(wave->CooldownBetweenEnemies);
    }
}

Routine EnemySpawner::CountdownRoutine() {
    const WaveSettings* wave = CurrentWave();
    float t = wave ? wave->CooldownBeforeWave : 0;
    if (_counterCanvas) _counterCanvas->SetActive(true);
    for (;;) {
        // Tested before the subtraction, so a wave without a delay goes on in the same frame. The
        // last step can take t slightly below zero, which is still shown as 0.
        if (t <= 0) {
            if (_counterCanvas) _counterCanvas->SetActive(false);
            co_return;
        }
        t -= Time::deltaTime();
        ShowCount(t);
        co_await NextFrame{};
    }
}

void EnemySpawner::ShowCount(float secondsLeft) {
    if (!_counter) return;
    // Truncated towards zero; the label is only touched when the number changes.
    char digits[16];
    // Sixteen characters hold any 32-bit integer, which needs 11 at most with its sign. A value of
    // 2.9 is shown as 2.
    auto end = std::to_chars(digits, digits + sizeof(digits), static_cast<int>(std::trunc(secondsLeft))).ptr;
    std::string_view text(digits, static_cast<size_t>(end - digits));
    if (_counter->text() != text) _counter->SetText(text);
}

void EnemySpawner::RemoveEnemyFromList(Enemy* enemy) {
    // The subscription covers one life. Left in place, it would be added again when the pooled
    // enemy is reused, and its next death would be handled twice.
    enemy->OnEnemyDeath.Remove(this, &EnemySpawner::RemoveEnemyFromList);
    OnEnemyKilled.Raise();
    auto it = std::find(_inWaveEnemies.begin(), _inWaveEnemies.end(), enemy);
    if (it != _inWaveEnemies.end()) _inWaveEnemies.erase(it);
    // The wave ends as soon as no spawned enemy is alive, even if more were due: in a wave of 10,
    // killing the first 2 before the third appears is enough.
    if (!_inWaveEnemies.empty()) return;

    Trace::Emit("WaveEliminated", "wave", _waveIndex);
    OnOneWaveEliminated.Raise();
    // Moved on after the event, so listeners still read the finished wave's index, and before
    // SpawnOneWave, which needs the new one.
    _waveIndex += 1;
    if (_waveIndex >= static_cast<int>(_waves.size())) {
        Trace::Emit("AllWavesEnded");
        OnAllSpawnerWavesEnd.Raise();
    } else if (!IsTutorialSpawner) {
        SpawnOneWave();
    }
}

}  // namespace sf
