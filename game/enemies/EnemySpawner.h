// The level's waves: sends the enemies of one wave at a time along the routes, a group per
// route, each towards a free attack slot at the base; shows a countdown before each wave;
// counts kills and tells the level when an enemy dies and when the last wave is wiped out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"

namespace sf {

class Enemy;
class EnemyPool;
class GameObject;
class MoneyPool;
class PlayerBase;
class Route;
class Text;
struct EnemySettings;
struct WaveSettings;

class EnemySpawner : public Component {
public:
    /// The last wave has been eliminated.
    Event<> OnAllSpawnerWavesEnd;
    /// A wave has been eliminated.
    Event<> OnOneWaveEliminated;
    /// One enemy of the current wave died.
    Event<> OnEnemyKilled;
    /// A wave starts: its number from 1 and the count of the level's waves.
    Event<int, int> OnWaveStarted;

    /// True on the tutorial level: the tutorial script starts every wave.
    bool IsTutorialSpawner = false;

    /// Enemies of all waves together.
    int AllWavesEnemiesCount() const;
    /// Starts the current wave (its countdown, then its enemies). Each call runs its own routine.
    /// Before tap to play the start is held until the level starts.
    void SpawnOneWave();
    /// While set, no wave runs: a lift of the finger does not start the first wave, and a wave
    /// asked for (a returning player's first level asks at once) starts when this is cleared.
    /// The level sets it until the player has tapped to play.
    void SetWaitsForLevelStart(bool waits);
    bool WaitsForLevelStart() const { return _waitsForLevelStart; }
    /// A wave was asked for before tap to play and starts with the level.
    bool HasHeldWave() const { return _heldWaves > 0; }

    int WaveIndex() const { return _waveIndex; }
    int WavesCount() const { return static_cast<int>(_waves.size()); }
    const std::vector<Enemy*>& InWaveEnemies() const { return _inWaveEnemies; }

    // Authored.
    void SetEnemyPool(EnemyPool* pool);
    void SetMoneyPool(MoneyPool* pool);
    /// Data assets, in playing order; they outlive the level.
    void SetWaves(std::vector<const WaveSettings*> waves) { _waves = std::move(waves); }
    /// In the order groups use them.
    void SetRoutes(std::vector<Route*> routes);
    void SetBase(PlayerBase* base);
    void SetCounter(Text* counter) { _counter = counter; }
    void SetCounterCanvas(GameObject* canvas) { _counterCanvas = canvas; }

    void Start() override;

private:
    void FirstTouchEnded();
    Routine SpawnWaveRoutine();
    Routine CountdownRoutine();
    const WaveSettings* CurrentWave() const;
    void RemoveEnemyFromList(Enemy* enemy);
    void ShowCount(float secondsLeft);

    Ref<EnemyPool> _enemyPool;
    Ref<MoneyPool> _moneyPool;
    std::vector<const WaveSettings*> _waves;
    std::vector<Ref<Route>> _routes;
    Ref<PlayerBase> _base;
    Text* _counter = nullptr;  ///< part of the countdown display
    GameObject* _counterCanvas = nullptr;
    int _waveIndex = 0;
    int _currentEnemiesForOneRoute = 0;
    std::vector<Enemy*> _inWaveEnemies;  ///< live enemies (children of the pool) of the current wave
    std::vector<const EnemySettings*> _enemySettingsList;
    std::vector<Vec3> _routePoints;  ///< kept so that a spawn does not allocate
    /// The first lift of the finger, from Start until the first wave starts.
    ScopedConnection _firstTouchEnded;
    bool _waitsForLevelStart = false;
    int _heldWaves = 0;  ///< starts asked for while waiting for the level start
};

}  // namespace sf
