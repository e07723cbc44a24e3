#include "game/ui/SoundButton.h"

#include "engine/audio/Mixer.h"
#include "game/saves/Settings.h"
#include "game/services/GameSounds.h"

namespace sf {

bool SoundButton::IsOn() const { return Settings::SoundEnabled(); }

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

}  // namespace sf
