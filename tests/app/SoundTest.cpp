// The sound of a scripted second of play, rendered by the mixer as the sound card would pull
// it: with the sound switch on it is not silent, with it off it is silent to the last sample,
// and the game played the same either way. The second is also written to
// second-of-play.wav in the test's folder, to listen to or draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Screen.h"
#include "game/economy/ResourceHandler.h"
#include "game/saves/Settings.h"
#include "game/services/GameSounds.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

using test::MarkTutorialDone;
using test::TempDir;

constexpr int kSamplesPerFrame = Mixer::kSampleRate / 60;

struct Played {
    std::vector<float> second;  ///< the mixer's output from 6 s to 7 s
    int money = 0;
};

/// Plays the second level to 8 s; at 6 s every enemy out is killed and two of their coins are
/// walked to, and the mixer is pulled one frame's worth of samples after every frame.
Played PlayTheFight(bool soundOn) {
    TempDir dir, data;
    MarkTutorialDone(data.path);
    {
        std::ofstream script(dir / "fight.jsonl");
        script << R"({"t":0.5,"press":"TapToPlayButton"})"
               << "\n"
               << R"({"t":1.0,"touch":"began","x":540,"y":800})"
               << "\n"
               << R"({"t":1.2,"touch":"ended"})"
               << "\n"
               << R"({"t":6.0,"cmd":"kill_enemies"})"
               << "\n"
               << R"({"t":6.5,"cmd":"goto","object":"Money"})"
               << "\n"
               << R"({"t":6.9,"cmd":"goto","object":"Money"})"
               << "\n";
    }
    Screen::SetSize(1080, 1920);
    AppOptions options;
    options.headless = true;
    options.dataDir = data.path;
    options.seed = 11;
    options.scriptPath = dir / "fight.jsonl";
    Mixer& mixer = Mixer::Shared();
    mixer.Reset();
    mixer.SetOutputOpen(true);
    Played played;
    GameRun run(options);
    std::string error;
    EXPECT_TRUE(run.Start(error)) << error;
    if (!error.empty()) return played;
    GameSounds::Load();
    Settings::SetSoundEnabled(soundOn);
    std::vector<float> frame(kSamplesPerFrame);
    for (int i = 0; i < 8 * 60; ++i) {
        run.Frame(1.0f / 60);
        mixer.Render(frame.data(), kSamplesPerFrame);
        if (i >= 6 * 60 && i < 7 * 60) played.second.insert(played.second.end(), frame.begin(), frame.end());
    }
    played.money = ResourceHandler::GetResourceCount(ResourceType::Money);
    run.Finish();
    mixer.SetOutputOpen(false);
    return played;
}

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(SoundTest, ASecondOfPlayIsHeardWithTheSoundSwitchOnAndSilentWithItOff) {
    const Played on = PlayTheFight(true);
    const Played off = PlayTheFight(false);
    ASSERT_EQ(on.second.size(), static_cast<size_t>(Mixer::kSampleRate));
    ASSERT_EQ(off.second.size(), on.second.size());
    EXPECT_EQ(on.money, off.money) << "sound changes nothing in the game";
    EXPECT_GT(on.money, 0) << "the coins were picked up";

    const float peak = std::fabs(*std::max_element(on.second.begin(), on.second.end(),
                                                   [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f) << "the mix bends instead of clipping";
    EXPECT_GT(Rms(on.second), 0.01f);
    // Heard more than once: the cannons and the gun before, the falls at 6 s, the coins after.
    int loudTenths = 0;
    for (int tenth = 0; tenth < 10; ++tenth) {
        const auto first = on.second.begin() + tenth * Mixer::kSampleRate / 10;
        const std::vector<float> part(first, first + Mixer::kSampleRate / 10);
        if (Rms(part) > 0.005f) ++loudTenths;
    }
    EXPECT_GE(loudTenths, 3);
    EXPECT_TRUE(std::all_of(off.second.begin(), off.second.end(), [](float v) { return v == 0.0f; }));

    EXPECT_TRUE(WavFile::Write("second-of-play.wav", on.second, Mixer::kSampleRate));
}

}  // namespace
}  // namespace sf
