// The level's referee, on the root of every level: links the level's spawner and base, keeps
// the two bar values (enemies left, base hit points), runs the short win and loss sequences and
// raises the level's lifecycle events. What happens between levels is decided by its listeners.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"
#include "game/common/LevelProgress.h"
#include "game/ui/UiSprite.h"

namespace sf {

class EnemySpawner;
class GameObject;
class Money;
class Player;
class PlayerBase;
class VirtualCamera;

class Level : public Component {
public:
    static constexpr float kWinWaitBeforeCollect = 2.5f;  ///< seconds from the last kill to the money flight
    static constexpr float kMoneyFlightTime = 0.75f;      ///< seconds
    static constexpr float kWinWaitAfterCollect = 1.5f;   ///< seconds from the flight to the reward
    static constexpr float kLoseWaitBeforeCamera = 0.5f;  ///< seconds from the fall to the base camera
    static constexpr float kLoseWaitAfterCamera = 2.5f;   ///< seconds from the base camera to the end
    static constexpr int kBaseCameraPriority = 200;

    /// Raised first thing before the level's first frame.
    Event<> OnLevelLoaded;
    /// The win sequence has finished.
    Event<> OnLevelCompleted;
    /// The loss sequence has finished.
    Event<> OnLevelLosing;
    /// The enemies-left value changed (or was first set).
    Event<LevelProgress> OnProgressUpdated;
    /// The base hit-points value changed (or was first set).
    Event<LevelProgress> OnHitPointsUpdated;
    /// The wave in play (from 1; the next one between waves) and the level's count of waves:
    /// at the start and whenever a wave starts.
    Event<int, int> OnWaveUpdated;

    /// False until play starts; the flow controller sets it when the player taps to play.
    bool LevelStarted() const { return _levelStarted; }
    void SetLevelStarted(bool value);
    void StartGameProcess() { SetLevelStarted(true); }

    const LevelProgress& levelProgress() const { return _levelProgress; }
    const LevelProgress& baseHitPoints() const { return _baseHitPoints; }

    // Authored.
    void SetBase(PlayerBase* base);
    /// Its first lift of the finger starts the waves only once the level has started.
    void SetSpawner(EnemySpawner* spawner);
    /// Switched off the moment the level is won or lost (controls and hints that must not stay usable).
    void SetTurnOffOnLevelWinOrLose(std::vector<GameObject*> objects);
    /// Money added to the wallet at a win.
    void SetLevelWinReward(int32_t reward) { _levelWinReward = reward; }
    int32_t levelWinReward() const { return _levelWinReward; }
    /// The character: money pickups fly to its transform at a win.
    void SetPlayer(Player* player);
    Player* player() const { return _player.Get(); }
    /// Takes over the view at a win and at a loss.
    void SetBaseCamera(VirtualCamera* camera);
    /// The pictures of the game window's progress bar while this level is played.
    void SetProgressBarImages(UiSprite progressBar, UiSprite progressBottom) {
        _progressBar = progressBar;
        _progressBottom = progressBottom;
    }
    const UiSprite& ProgressBar() const { return _progressBar; }
    const UiSprite& ProgressBottom() const { return _progressBottom; }

    void Start() override;
    void OnDisable() override;

private:
    void UpdateWave(int wave, int waves) { OnWaveUpdated.Raise(wave, waves); }
    void WinLevel();
    void LoseLevel();
    void UpdateProgress();
    void UpdateHitPoints(int hitPoints);
    void TurnOff();
    Routine DelayBeforeWinLevel();
    Routine DelayBeforeLoseLevel();

    Ref<PlayerBase> _base;
    Ref<EnemySpawner> _spawner;
    std::vector<Ref<GameObject>> _turnOffOnLevelWinOrLose;
    int32_t _levelWinReward = 0;
    Ref<Player> _player;
    Ref<VirtualCamera> _baseCamera;
    UiSprite _progressBar = UiSprite::Named("progress_fill");
    UiSprite _progressBottom = UiSprite::Named("progress_bottom");
    std::vector<Ref<Money>> _collectOnLevelWin;
    LevelProgress _levelProgress;
    LevelProgress _baseHitPoints;
    bool _levelStarted = false;
    /// The base's and the spawner's events, from Start until the level is switched off.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
