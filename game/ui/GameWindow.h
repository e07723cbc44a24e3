// The window shown while a level is played: the level number, the level's progress bar, the
// base's hit-point bar, and the restart, settings and tap-to-play buttons.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/common/LevelProgress.h"
#include "game/ui/CanvasBasedWindow.h"
#include "game/ui/UiSprite.h"

namespace sf {

class Image;
class MyButton;
class Text;

class GameWindow : public CanvasBasedWindow {
public:
    static constexpr const char* kLevelTextFormat = "LEVEL {0}";
    static constexpr float kLevelTextFadeDuration = 0.25f;  ///< seconds

    /// The base show or hide, then the settings and restart buttons pop, and the level text,
    /// the progress fill and the text colour are reset. The tap-to-play button is the flow
    /// controller's business.
    void Enable(bool value, float delay, float duration) override;
    /// The bars, the wave line and the top buttons sign up as places bubbles keep out of.
    void OnEnable() override;
    void OnDisable() override;
    /// Fades the level text out after the configured interval (play has started).
    void HideLevelTextAfterDelay();
    void SetProgressBarImage(const UiSprite& progress, const UiSprite& bottom);
    void UpdateProgressBar(LevelProgress progress);
    void UpdateBaseHitPoints(LevelProgress hitPoints);
    /// "WAVE 2/3" under the bars.
    void UpdateWave(int wave, int waves);
    const std::string& WaveLine() const;
    void ResetProgressBar();
    /// The question "Restart the level?" with its YES and NO, over the play; it takes the touches.
    void AskToRestart(bool asking);
    bool IsAskingToRestart() const;

    MyButton* RestartButton() const { return _restartButton; }
    MyButton* TapToPlayButton() const { return _tapToPlayButton; }
    MyButton* SettingsButton() const { return _settingsButton; }
    MyButton* RestartYesButton() const { return _restartYesButton; }
    MyButton* RestartNoButton() const { return _restartNoButton; }
    Text* currentLevelText() const { return _currentLevelText; }
    Image* progressImage() const { return _progressImage; }
    Image* hitPointsImage() const { return _hitPointsImage; }

    // Authored.
    void SetCurrentLevelText(Text* text) { _currentLevelText = text; }
    /// Seconds the level text stays after play starts.
    void SetHideLevelTextInterval(float seconds) { _hideLevelTextInterval = seconds; }
    void SetProgressImage(Image* fill) { _progressImage = fill; }
    void SetBottomImage(Image* bottom) { _bottomImage = bottom; }
    void SetHitPointsImage(Image* fill) { _hitPointsImage = fill; }
    void SetWaveText(Text* text) { _waveText = text; }
    /// The question's panel (hidden until asked) and its two answers.
    void SetRestartQuestion(GameObject* panel, MyButton* yes, MyButton* no) {
        _restartQuestion = panel;
        _restartYesButton = yes;
        _restartNoButton = no;
    }
    void SetButtons(MyButton* restart, MyButton* tapToPlay, MyButton* settings) {
        _restartButton = restart;
        _tapToPlayButton = tapToPlay;
        _settingsButton = settings;
    }

private:
    Routine HideLevelTextRoutine();
    void FadeOutLevelText();

    Text* _currentLevelText = nullptr;
    float _hideLevelTextInterval = 2.0f;
    Image* _progressImage = nullptr;
    Image* _bottomImage = nullptr;
    Image* _hitPointsImage = nullptr;
    Text* _waveText = nullptr;               ///< may be absent
    GameObject* _restartQuestion = nullptr;  ///< may be absent: the restart then acts at once
    MyButton* _restartYesButton = nullptr;
    MyButton* _restartNoButton = nullptr;
    MyButton* _restartButton = nullptr;
    MyButton* _tapToPlayButton = nullptr;
    MyButton* _settingsButton = nullptr;
    RoutineHandle _hideLevelTextRoutine;
    Tween _levelTextTween;
};

}  // namespace sf
