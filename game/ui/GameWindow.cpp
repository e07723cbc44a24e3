/*
 * Drives what the player reads during a level: showing the window resets the level text and the
 * progress fill, and later calls push values into the bars, the wave line and the restart
 * question. Hiding the level text takes two stages, a routine that waits and then a tween that
 * fades, and both count as one running hide through _hideLevelTextRoutine. Showing the window
 * again cancels whichever stage is under way. While enabled, the window also keeps its bars and
 * top buttons registered with ScreenBubbles under its own pointer.
 */
#include "game/ui/GameWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Helper.h"
#include "game/saves/Statistics.h"
#include "game/ui/MyButton.h"
#include "game/ui/ScreenBubbles.h"
#include "game/ui/UiFormat.h"

namespace sf {

void GameWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    _settingsButton->Show(value);
    _restartButton->Show(value);
    // Past this point the window is being shown; otherwise the text, the fill and a pending hide
    // are left as they are.
    if (!enabled()) return;
    _currentLevelText->SetText(UiFormat::Format(kLevelTextFormat, Statistics::PlayerLevel()));
    ResetProgressBar();
    if (_hideLevelTextRoutine) {
        StopRoutine(_hideLevelTextRoutine);
        _levelTextTween.Kill(false);
    }
    _currentLevelText->SetColor(Color::White());
}

void GameWindow::OnEnable() {
    ScreenBubbles& bubbles = ScreenBubbles::Of(scene());
    // A bar is the parent of its fill; the label on it lies inside.
    for (const Image* fill : {_progressImage, _hitPointsImage})
        if (fill && fill->transform().parent())
            bubbles.AddFixed(this, &RectTransform::Of(fill->transform().parent()->gameObject()), canvas());
    if (_waveText) bubbles.AddFixed(this, &RectTransform::Of(_waveText->gameObject()), canvas());
    for (const MyButton* button : {_restartButton, _settingsButton})
        if (button) bubbles.AddFixed(this, &RectTransform::Of(button->gameObject()), canvas());
}

void GameWindow::OnDisable() { ScreenBubbles::RemoveFrom(scene(), this); }

void GameWindow::HideLevelTextAfterDelay() {
    // A repeated call starts the interval afresh. The tween needs its own kill because the routine
    // has already ended once the fade begins, so stopping the routine would not stop the fade.
    StopRoutine(_hideLevelTextRoutine);
    _levelTextTween.Kill(false);
    _hideLevelTextRoutine = StartRoutine(HideLevelTextRoutine());
}

Routine GameWindow::HideLevelTextRoutine() {
    co_await Helper::GetWait(_hideLevelTextInterval);
    FadeOutLevelText();
}

// Kept out of the routine body: the closures it makes need not live in the coroutine frame.
void GameWindow::FadeOutLevelText() {
    Text* text = _currentLevelText;
    // The target is zero in all four channels, so the text darkens as it turns transparent; Enable
    // therefore restores the full white, not just the alpha.
    _levelTextTween = scene().tweens().To(
        text->gameObject(),
        [text] {
            Color c = text->color();
            return Vec4{c.r, c.g, c.b, c.a};
        },
        [text](Vec4 v) {
            text->SetColor({v.x, v.y, v.z, v.w});
        },
        Vec4{0, 0, 0, 0}, kLevelTextFadeDuration);
    // The hide counts as running until the text has faded out.
    _levelTextTween.OnComplete([this] { _hideLevelTextRoutine = {}; });
}

void GameWindow::SetProgressBarImage(const UiSprite& progress, const UiSprite& bottom) {
    progress.ApplyTo(*_progressImage);
    bottom.ApplyTo(*_bottomImage);
}

void GameWindow::UpdateProgressBar(LevelProgress progress) { _progressImage->SetFillAmount(progress.Progress()); }

void GameWindow::UpdateBaseHitPoints(LevelProgress hitPoints) { _hitPointsImage->SetFillAmount(hitPoints.Progress()); }

void GameWindow::ResetProgressBar() { _progressImage->SetFillAmount(0); }

void GameWindow::AskToRestart(bool asking) {
    if (_restartQuestion) _restartQuestion->SetActive(asking);
}

bool GameWindow::IsAskingToRestart() const { return _restartQuestion && _restartQuestion->activeSelf(); }

void GameWindow::UpdateWave(int wave, int waves) {
    if (!_waveText) return;
    // A level with no waves (zero or less) blanks the line.
    _waveText->SetText(waves > 0 ? "WAVE " + std::to_string(wave) + "/" + std::to_string(waves) : std::string());
}

const std::string& GameWindow::WaveLine() const {
    // Static, so the returned reference stays valid when there is no wave text.
    static const std::string kNone;
    return _waveText ? _waveText->text() : kNone;
}

}  // namespace sf
