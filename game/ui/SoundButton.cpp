#include "game/ui/SoundButton.h"

#include "engine/audio/Mixer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/saves/Settings.h"
#include "game/services/GameSounds.h"

namespace sf {

void SoundButton::Start() { ChangeImage(); }

void SoundButton::ClickButton() {
    if (!IsInteractable()) return;
    MyButton::ClickButton();
    const bool enabled = !Settings::SoundEnabled();
    Settings::SetSoundEnabled(enabled);
    // Off means silent now, not once the effects already playing have run out.
    if (enabled)
        GameSounds::Play(GameSound::CoinLanded);
    else
        Mixer::Shared().StopAll();
    ChangeImage();
}

void SoundButton::ChangeImage() {
    const bool on = Settings::SoundEnabled();
    if (_targetImage) (on ? _onImage : _offImage).ApplyTo(*_targetImage);
    if (_faceColors) SetImageColor(on ? _faceColors->on : _faceColors->off);
    if (_stateLabel) _stateLabel->SetText(on ? "ON" : "OFF");
}

}  // namespace sf
