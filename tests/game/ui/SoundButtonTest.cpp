// The sound switch sits in the settings panel beside the vibration switch and reads the same
// way (icon shape, face, ON / OFF); a click flips the saved setting, switching off silences
// what is playing at once, and a fresh install has sound on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/saves/Settings.h"
#include "game/services/GameSounds.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/GameIcons.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/SoundButton.h"
#include "game/ui/VibroButton.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

// The panel is built from the same template call the vibration test uses, opened by pressing the
// settings button, and the sound switch is then pressed twice: off, then on. After each press the
// saved setting, the mixer's voices, the icon and the label are all checked, so a switch that only
// changes its looks, or only the setting, fails.
TEST(SoundButtonTest, BesideTheVibrationSwitchItFlipsTheSavedSettingAndSilencesAtOnce) {
    UiWorld ui;
    EXPECT_TRUE(Settings::SoundEnabled()) << "a fresh install has sound";
    // The mixer is one object shared by the tests in this process, so it is reset before voices
    // are counted. The output opened here is closed again at the end.
    Mixer& mixer = Mixer::Shared();
    mixer.Reset();
    mixer.SetOutputOpen(true);
    GameSounds::Load();
    SettingsExpandButton* settings = nullptr;
    ui.scene.Build([&] {
        GameObject* canvas = ui.world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        settings = ButtonTemplates::CreateSettings(*canvas, {1, 1}, {-40, -40});
    });
    ui.world.Step();
    // The switches are looked up only after the panel has had half a second to open.
    settings->gameObject().GetComponent<Button>()->Press();
    ui.world.StepSeconds(0.5f);
    auto* sound = ui.scene.FindObjectOfType<SoundButton>();
    auto* vibro = ui.scene.FindObjectOfType<VibroButton>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(vibro, nullptr);
    EXPECT_EQ(sound->transform().parent(), vibro->transform().parent()) << "in the same panel";
    Transform& t = sound->gameObject().transform();
    const Image* icon = t.Find("Icon")->gameObject().GetComponent<Image>();
    const Text* label = t.Find("State")->gameObject().GetComponent<Text>();
    EXPECT_EQ(GameIcons::Of(*icon), GameIcon::Sound);
    EXPECT_EQ(label->text(), "ON");

    GameSounds::Play(GameSound::BuildingFell);
    // One voice must be playing before the press, or the count of 0 after it would prove nothing.
    ASSERT_EQ(mixer.voiceCount(), 1);
    ASSERT_TRUE(ui.Pressable("SoundButton")->Press());
    ui.world.Step();
    EXPECT_FALSE(Settings::SoundEnabled());
    // The fallback of -1 tells a stored 0 (off) from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(Settings::kSoundKey, -1), 0) << "kept under its saved key";
    EXPECT_EQ(mixer.voiceCount(), 0) << "silent at once";
    EXPECT_EQ(GameIcons::Of(*icon), GameIcon::SoundOff);
    EXPECT_EQ(label->text(), "OFF");
    GameSounds::Play(GameSound::BuildingFell);
    EXPECT_EQ(mixer.voiceCount(), 0) << "nothing starts while off";
    EXPECT_TRUE(Settings::VibrationEnabled()) << "the other switch is left as it was";

    ASSERT_TRUE(ui.Pressable("SoundButton")->Press());
    ui.world.Step();
    EXPECT_TRUE(Settings::SoundEnabled());
    // Exactly one voice: neither the effect cut off by the switch nor the one refused while it was
    // off comes back beside the coin.
    EXPECT_EQ(mixer.voiceCount(), 1) << "a coin says the sound is back";
    EXPECT_EQ(GameIcons::Of(*icon), GameIcon::Sound);
    EXPECT_EQ(label->text(), "ON");
    mixer.SetOutputOpen(false);
}

// The loop casts every index below Count to an effect, so Count has to stay last in the enum and
// the values have to run from 0 without gaps.
TEST(GameSoundsTest, EveryEffectIsShortAndAudibleAndTheCannonLevelsDiffer) {
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const auto sound = static_cast<GameSound>(i);
        SCOPED_TRACE(GameSounds::NameOf(sound));
        const SoundClip clip = GameSounds::Make(sound);
        EXPECT_GT(clip.seconds(), 0.03f);
        EXPECT_LT(clip.seconds(), 1.2f);
        float peak = 0;
        // The peak is taken over absolute values, so a negative swing counts too. The lower bound
        // catches a clip that is practically silent, the upper one a clip beyond full scale.
        for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    const float one = GameSounds::Make(GameSound::CannonShot1).seconds();
    const float two = GameSounds::Make(GameSound::CannonShot2).seconds();
    const float three = GameSounds::Make(GameSound::CannonShot3).seconds();
    EXPECT_LT(one, two);
    EXPECT_LT(two, three) << "a bigger cannon booms longer";
}

// A start in a window makes the effects on a thread of its own: what the mixer then plays is
// exactly what Make gives, sample for sample.
TEST(GameSoundsTest, EffectsMadeInTheBackgroundPlayTheSamplesMakeGives) {
    UiWorld ui;
    Mixer& mixer = Mixer::Shared();
    mixer.Reset();
    mixer.SetOutputOpen(true);
    GameSounds::LoadInBackground();
    // Play comes right after the load here, so without this wait it could run before the other
    // thread has made the clip.
    GameSounds::WaitLoaded();
    ASSERT_TRUE(GameSounds::IsLoaded());
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const auto sound = static_cast<GameSound>(i);
        SCOPED_TRACE(GameSounds::NameOf(sound));
        const SoundClip made = GameSounds::Make(sound);
        GameSounds::Play(sound);
        // Each clip is rendered to its end before the next starts, so a count of 1 also shows that
        // nothing is left over from the previous pass.
        ASSERT_EQ(mixer.voiceCount(), 1);
        // The buffer is exactly as long as the clip, so one Render call uses up the voice and the
        // count falls to 0 below.
        std::vector<float> out(made.samples.size());
        mixer.Render(out.data(), static_cast<int>(out.size()));
        int differing = 0;
        // A lone voice comes out as tanh(sample * master gain), compared here without tolerance.
        // Mismatches are counted so that a bad clip gives one failure, not one per sample.
        for (size_t k = 0; k < out.size(); ++k)
            differing += out[k] == std::tanh(made.samples[k] * Mixer::kMasterGain) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "of " << out.size() << " samples";
        EXPECT_EQ(mixer.voiceCount(), 0) << "played to its end";
    }
    mixer.SetOutputOpen(false);
}

}  // namespace
}  // namespace sf::test
