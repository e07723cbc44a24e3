/*
 * Runs the game loop of the main scene: load a level, wait for the tap, follow its progress, show
 * the end window, load again. Start wires the window buttons and the level manager's events to
 * this controller, then asks for the first level; from there everything is driven by those events.
 * Both a win and a restart save the wallet, show an interstitial and load from its closing
 * callback. The saved level index decides which level that is. Connections to the level's own
 * events are kept apart from the lasting ones, because each load replaces them.
 */
#include "game/flow/MainController.h"

#include <cctype>
#include <string>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/level/Level.h"
#include "game/saves/Statistics.h"
#include "game/services/IPublisherServices.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/services/MyVibration.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/VictoryWindow.h"

namespace sf {

const bool MainController::_registered = StaticState::Register(&MainController::Reset);

void MainController::Reset() { _ratePromptSessionCount = 0; }

void MainController::SetSceneUI(SceneUI* sceneUI) { _sceneUI = sceneUI; }
void MainController::SetLevelManagerController(LevelManagerController* controller) {
    _levelManagerController = controller;
}
void MainController::SetFireworksParticleSystem(ParticleEffect* fireworks) { _fireworksParticleSystem = fireworks; }

void MainController::Awake() {
    (void)_registered;
    scene().SetTargetFrameRate(kTargetFrameRate);
}

// Asked afresh on every use, never cached. The controller must be set before Start, since it is
// dereferenced unchecked.
LevelManagerBase* MainController::Manager() const { return _levelManagerController->Current(); }

// Null when there is no manager as well as when no level is in the scene, so callers need one
// test.
Level* MainController::CurrentLevel() const {
    LevelManagerBase* manager = Manager();
    return manager ? manager->CurrentLevel() : nullptr;
}

// Initialize comes first because Manager() depends on the active manager it sets. LoadLevel comes
// last, so OnLevelLoaded finds its listener even if it is raised during that call.
void MainController::Start() {
    _levelManagerController->Initialize();
    auto listen = [this](Connection connection) { _subscriptions.emplace_back(std::move(connection)); };
    listen(_sceneUI->GameWindow()->TapToPlayButton()->OnPointerDownAction.Add(this, &MainController::StartLevel));
    listen(_sceneUI->GameWindow()->RestartButton()->OnClick.Add(this, &MainController::AskToRestart));
    // The question's buttons are optional; AskToRestart tests this same YES button to choose its
    // fallback.
    if (MyButton* yes = _sceneUI->GameWindow()->RestartYesButton())
        listen(yes->OnClick.Add(this, &MainController::RestartGameInGame));
    if (MyButton* no = _sceneUI->GameWindow()->RestartNoButton())
        listen(no->OnClick.Add(this, &MainController::KeepPlaying));
    listen(_sceneUI->VictoryWindow()->ContinueButton()->OnClick.Add(this, &MainController::NextLevel));
    listen(_sceneUI->LosingWindow()->RestartButton()->OnClick.Add(this, &MainController::RestartGameFailedScreen));
    LevelManagerBase* manager = Manager();
    listen(manager->OnLevelLoaded.Add(this, &MainController::LevelManager_OnLevelLoaded));
    listen(manager->OnLevelCompleted.Add(this, &MainController::LevelManager_OnLevelCompleted));
    listen(manager->OnLevelNotPassed.Add(this, &MainController::LevelManager_OnLevelNotPassed));
    LoadLevel();
}

void MainController::LoadLevel() { Manager()->LoadLevel(); }

void MainController::LevelManager_OnLevelLoaded() {
    if (ParticleEffect* fireworks = _fireworksParticleSystem.Get()) {
        fireworks->Stop();
        fireworks->gameObject().SetActive(false);
    }
    Level* level = CurrentLevel();
    // Drops the previous level's connections even if no new level is found.
    UnsubscribeProgress();
    if (level) {
        _progressUpdated = level->OnProgressUpdated.Add(this, &MainController::CurrentLevel_OnProgressUpdated);
        _hitPointsUpdated = level->OnHitPointsUpdated.Add(this, &MainController::CurrentLevel_OnHitPointsUpdated);
        _waveUpdated = level->OnWaveUpdated.Add(this, &MainController::CurrentLevel_OnWaveUpdated);
    }
    _sceneUI->VictoryWindow()->Enable(false, -1, -1);
    if (level) _sceneUI->GameWindow()->SetProgressBarImage(level->ProgressBar(), level->ProgressBottom());
    _sceneUI->GameWindow()->Enable(true, -1, -1);
    // StartLevel hides this button, so each load must bring it back or the new level could not be
    // started.
    _sceneUI->GameWindow()->TapToPlayButton()->gameObject().SetActive(true);
    MyAnalyticsManager::LevelStart(std::to_string(Statistics::CurrentLevelIndex()), "default", "easy");
}

void MainController::StartLevel() {
    // The wallet as it stands at the tap, not at the load; RestartGameFailedScreen goes back to
    // this amount.
    _moneyCountOnStart = ResourceHandler::GetResourceCount(ResourceType::Money);
    _sceneUI->GameWindow()->TapToPlayButton()->gameObject().SetActive(false);
    _sceneUI->GameWindow()->HideLevelTextAfterDelay();
    // From here on the corner restart button responds; AskToRestart ignores it until the level has
    // started.
    if (Level* level = CurrentLevel()) level->SetLevelStarted(true);
}

void MainController::CurrentLevel_OnProgressUpdated(LevelProgress progress) {
    _sceneUI->GameWindow()->UpdateProgressBar(progress);
}

void MainController::CurrentLevel_OnHitPointsUpdated(LevelProgress hitPoints) {
    _sceneUI->GameWindow()->UpdateBaseHitPoints(hitPoints);
}

void MainController::CurrentLevel_OnWaveUpdated(int wave, int waves) {
    _sceneUI->GameWindow()->UpdateWave(wave, waves);
}

// Runs at a level's end and again at the next load, so it regularly meets connections that are
// already dropped.
void MainController::UnsubscribeProgress() {
    _progressUpdated.Disconnect();
    _hitPointsUpdated.Disconnect();
    _waveUpdated.Disconnect();
}

// The manager has already chosen the next level (after the last one, the second); its template
// is named "Level NN-name", shown as "NAME" with spaces for dashes.
std::string MainController::NextLevelName() const {
    // Only the template-based manager has a list of named levels. Any other manager, or an index
    // outside the list, gives an empty name.
    const auto* manager = dynamic_cast<const PrefabBasedLevelManager*>(Manager());
    if (!manager) return {};
    const int index = Statistics::CurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(manager->Levels().size())) return {};
    std::string name = manager->Levels()[static_cast<size_t>(index)].name;
    // Cuts at the first dash only: "Level 07-snow-field" leaves "snow-field", shown as "SNOW
    // FIELD". Without a dash the whole name stays, so "Level 07" becomes "LEVEL 07".
    const size_t dash = name.find('-');
    if (dash != std::string::npos) name = name.substr(dash + 1);
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // outside ASCII can be.
    for (char& c : name)
        c = c == '-' || c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void MainController::LevelManager_OnLevelCompleted() {
    UnsubscribeProgress();
    if (ParticleEffect* fireworks = _fireworksParticleSystem.Get()) {
        // The object is inactive until now, as built or as the last load left it, so it is
        // switched on before Play.
        fireworks->gameObject().SetActive(true);
        if (!fireworks->IsPlaying()) fireworks->Play();
    }
    _sceneUI->GameWindow()->Enable(false, -1, -1);
    // Set before the window opens, so it appears with the right name.
    _sceneUI->VictoryWindow()->SetNextLevelName(NextLevelName());
    _sceneUI->VictoryWindow()->Enable(true, -1, -1);
    ++_ratePromptSessionCount;
    MyVibration::Haptic(MyHapticTypes::Selection);
    MyAnalyticsManager::LevelWin(0);
}

// The wallet is left alone here; the rollback waits for the losing window's restart button.
void MainController::LevelManager_OnLevelNotPassed() {
    UnsubscribeProgress();
    _sceneUI->GameWindow()->Enable(false, -1, -1);
    _sceneUI->LosingWindow()->Enable(true, -1, -1);
    MyVibration::Haptic(MyHapticTypes::Selection);
    MyAnalyticsManager::LevelFailed(0, 0);
}

// Called ahead of both interstitials, so the wallet is on disk before the ad takes over.
void MainController::SaveWallet() {
    ResourceHandler::SaveData();
    // One transaction to disk, so the wallet survives a crash between levels.
    PlayerPrefs::Save();
}

void MainController::NextLevel() {
    SaveWallet();
    ShowInterstitial(kNextLevelPlacement);
}

void MainController::ShowInterstitial(const char* placement) {
    // An ad may close after this controller is gone; the continuation then does nothing.
    IPublisherServices::Current().ShowInterstitial(placement, [self = Ref<MainController>(this)] {
        if (MainController* controller = self.Get()) controller->InterstitialClosed();
    });
}

// Shared end of both paths: after a win the saved index has advanced, after a restart it has not.
void MainController::InterstitialClosed() { Manager()->LoadLevel(); }

// `gameScreen` only tells analytics where the restart came from: true for a running level, false
// for the losing window.
void MainController::RestartGame(bool gameScreen) {
    UnsubscribeProgress();
    _sceneUI->LosingWindow()->Enable(false, -1, -1);
    SaveWallet();
    MyAnalyticsManager::LevelRestart(gameScreen);
    // The level number was not advanced, so the same level loads again.
    ShowInterstitial(kRestartPlacement);
}

void MainController::RestartGameFailedScreen() {
    // Undo what was earned or spent during the lost attempt.
    ResourceHandler::ResetAllData();
    // Starting with 120 and losing with 150 gives 120 again. The amount must be added after the
    // reset, which would wipe it, and before RestartGame, which saves the wallet.
    ResourceHandler::AddResource(ResourceType::Money, _moneyCountOnStart, false);
    RestartGame(false);
}

// A touch of the corner button must not throw a level away: it asks once, and only YES restarts.
// A window built without the question restarts at once, as before.
void MainController::AskToRestart() {
    Level* level = CurrentLevel();
    if (!level || !level->LevelStarted()) return;
    GameWindow* window = _sceneUI->GameWindow();
    if (!window->RestartYesButton()) {
        RestartGame(true);
        return;
    }
    window->AskToRestart(true);
}

void MainController::KeepPlaying() { _sceneUI->GameWindow()->AskToRestart(false); }

// The level is checked again because it may have changed while the question was up; YES then
// merely closes the question. Unlike the losing window's restart, this one keeps the wallet as it
// is.
void MainController::RestartGameInGame() {
    _sceneUI->GameWindow()->AskToRestart(false);
    Level* level = CurrentLevel();
    if (level && level->LevelStarted()) RestartGame(true);
}

}  // namespace sf
