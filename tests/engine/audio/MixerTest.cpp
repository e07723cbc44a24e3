// The mixer and the synthesiser: nothing plays without an output, voices are capped in all and
// per clip with the newest event heard, a clip is not stacked on itself within a few
// milliseconds, a pause holds the voices, and the mix bends rather than clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace sf {
namespace {

// A steady 440 square wave starting at time 0, so after its 1 ms attack a peak reading stays well
// above the 0.2 the tests look for.
SoundClip Beep(float seconds, float gain = 0.5f) {
    const SynthPart part{Wave::Square, 440, 440, 0, seconds, 0.001f, 0, gain};
    return Synth::Render(std::span(&part, 1));
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

class MixerTest : public ::testing::Test {
protected:
    // The shared mixer outlives each test, so voices left by one would count in the next. The
    // output is opened because Play starts nothing while it is closed.
    void SetUp() override {
        mixer.Reset();
        mixer.SetOutputOpen(true);
    }
    void TearDown() override {
        mixer.SetOutputOpen(false);
        mixer.Reset();
    }
    /// Renders `seconds` of output.
    std::vector<float> Pull(float seconds) {
        // The cast drops any fraction of a sample, so a pull can fall just short of the time asked
        // for.
        std::vector<float> out(static_cast<size_t>(seconds * Mixer::kSampleRate));
        mixer.Render(out.data(), static_cast<int>(out.size()));
        return out;
    }
    Mixer& mixer = Mixer::Shared();
};

// 0.05 + 0.04 s stays inside the 0.1 s clip; the next 0.02 s carries it past the end, and that
// render must free the voice.
TEST_F(MixerTest, AClipPlaysToItsEndAndTheVoiceIsFreed) {
    const Mixer::ClipId beep = mixer.Add(Beep(0.1f));
    mixer.Play(beep);
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_GT(Peak(Pull(0.05f)), 0.2f);
    EXPECT_GT(Peak(Pull(0.04f)), 0.2f);
    Pull(0.02f);
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(Peak(Pull(0.05f)), 0.0f);
}

TEST_F(MixerTest, WithoutAnOutputOrWhilePausedNothingStarts) {
    const Mixer::ClipId beep = mixer.Add(Beep(0.1f));
    mixer.SetOutputOpen(false);
    mixer.Play(beep);
    EXPECT_EQ(mixer.voiceCount(), 0) << "headless: no voice is even kept";
    mixer.SetOutputOpen(true);
    mixer.SetPaused(true);
    mixer.Play(beep);
    EXPECT_EQ(mixer.voiceCount(), 0);
    mixer.SetPaused(false);
    mixer.Play(beep);
    mixer.SetPaused(true);
    // 0.2 s is twice the clip's length: had the voice run on silently under the pause, it would
    // have ended by now.
    EXPECT_EQ(Peak(Pull(0.2f)), 0.0f) << "paused: silence";
    EXPECT_EQ(mixer.voiceCount(), 1) << "the voice waits";
    mixer.SetPaused(false);
    EXPECT_GT(Peak(Pull(0.05f)), 0.2f) << "and goes on where it was";
}

TEST_F(MixerTest, ThreeHundredFallsAtOnceStayWithinTheCapsAndDoNotClip) {
    std::vector<Mixer::ClipId> clips;
    for (int i = 0; i < 20; ++i) clips.push_back(mixer.Add(Beep(1.0f, 0.9f)));
    for (int frame = 0; frame < 10; ++frame) {
        // Thirty calls over twenty clips ask for clips 0 to 9 twice. The beeps share one waveform,
        // so two at gain 0.9 started together would simply add up to 1.8.
        for (int enemy = 0; enemy < 30; ++enemy) mixer.Play(clips[static_cast<size_t>(enemy % 20)]);
        EXPECT_LE(mixer.voiceCount(), Mixer::kMaxVoices);
        const std::vector<float> out = Pull(1.0f / 60);
        EXPECT_LT(Peak(out), 1.0f);
    }
    // Ten frames are about 0.17 s of clips that last 1 s, so no voice has run out and the count
    // sits exactly at the cap.
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);

    mixer.Reset();
    mixer.SetOutputOpen(true);
    const Mixer::ClipId one = mixer.Add(Beep(1.0f));
    for (int i = 0; i < 50; ++i) mixer.Play(one);
    EXPECT_EQ(mixer.voiceCount(), 1) << "started again in the same instant: not stacked";
    for (int frame = 0; frame < 10; ++frame) {
        Pull(Mixer::kRestartGap + 0.001f);
        mixer.Play(one);
    }
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoicesPerClip);
}

TEST_F(MixerTest, StopAllSilencesAtOnce) {
    mixer.Play(mixer.Add(Beep(1.0f)));
    mixer.StopAll();
    EXPECT_EQ(Peak(Pull(0.1f)), 0.0f);
}

TEST(SynthTest, PartsAreLaidOutInTimeAndNoiseIsTheSameEveryRun) {
    const SynthPart parts[] = {{Wave::Sine, 440, 440, 0, 0.1f, 0.005f, 2, 0.5f},
                               {Wave::Noise, 4000, 500, 0.2f, 0.1f, 0.001f, 2, 0.5f}};
    const SoundClip a = Synth::Render(parts, 3);
    const SoundClip b = Synth::Render(parts, 3);
    EXPECT_NEAR(a.seconds(), 0.3f, 1e-3f);
    EXPECT_EQ(a.samples, b.samples);
    // Turns seconds into sample indices at the mixer's rate. The index is not checked, so `to`
    // must stay within the 0.3 s clip.
    auto peakBetween = [&](float from, float to) {
        float p = 0;
        for (size_t i = static_cast<size_t>(from * Mixer::kSampleRate);
             i < static_cast<size_t>(to * Mixer::kSampleRate); ++i)
            p = std::max(p, std::fabs(a.samples[i]));
        return p;
    };
    EXPECT_GT(peakBetween(0, 0.05f), 0.3f);
    // The first part ends at 0.1 s and the second starts at 0.2 s; 10 ms is left out at either
    // side.
    EXPECT_EQ(peakBetween(0.11f, 0.19f), 0.0f) << "a gap between the parts";
    EXPECT_GT(peakBetween(0.2f, 0.25f), 0.01f);
    EXPECT_EQ(a.samples.front(), 0.0f) << "the attack starts from nothing: no click";
}

}  // namespace
}  // namespace sf
