// Drives the game from one level to the next: wires the three windows to the level manager,
// starts a level on tap-to-play, shows the victory or the loss window when the level ends,
// saves the wallet between levels, asks for an interstitial between levels, and reports level
// starts and ends to analytics. It owns no game rules. One per main scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "game/common/LevelProgress.h"

namespace sf {

class Level;
class LevelManagerBase;
class LevelManagerController;
class ParticleEffect;
class SceneUI;

class MainController : public Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* kNextLevelPlacement = "Next Level";
    static constexpr const char* kRestartPlacement = "Restart";

    /// Wallet money when the player last tapped to play.
    int32_t moneyCountOnStart() const { return _moneyCountOnStart; }
    /// Sessions counted towards the rate prompt (a win counts one); the prompt itself is the
    /// publisher's and never shows on desktop.
    static int RatePromptSessionCount() { return _ratePromptSessionCount; }

    // Authored.
    void SetSceneUI(SceneUI* sceneUI);
    void SetLevelManagerController(LevelManagerController* controller);
    /// May be absent.
    void SetFireworksParticleSystem(ParticleEffect* fireworks);

    void Awake() override;
    void Start() override;

private:
    LevelManagerBase* Manager() const;
    /// The next level's name as the victory window shows it; empty when unknown.
    std::string NextLevelName() const;
    Level* CurrentLevel() const;
    void LoadLevel();
    void StartLevel();
    void NextLevel();
    void RestartGame(bool gameScreen);
    void RestartGameFailedScreen();
    void AskToRestart();
    void KeepPlaying();
    void RestartGameInGame();
    void InterstitialClosed();
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void CurrentLevel_OnProgressUpdated(LevelProgress progress);
    void CurrentLevel_OnHitPointsUpdated(LevelProgress hitPoints);
    void CurrentLevel_OnWaveUpdated(int wave, int waves);
    void UnsubscribeProgress();
    void SaveWallet();
    void ShowInterstitial(const char* placement);
    static void Reset();

    Ref<SceneUI> _sceneUI;
    Ref<LevelManagerController> _levelManagerController;
    Ref<ParticleEffect> _fireworksParticleSystem;
    int32_t _moneyCountOnStart = 0;
    /// The windows' buttons and the manager, from Start on; they end with this controller, so
    /// whatever outlives it never calls into it.
    std::vector<ScopedConnection> _subscriptions;
    /// The current level's bars, from its load until it ends.
    ScopedConnection _progressUpdated;
    ScopedConnection _hitPointsUpdated;
    ScopedConnection _waveUpdated;

    static inline int _ratePromptSessionCount = 0;
    static const bool _registered;
};

}  // namespace sf
