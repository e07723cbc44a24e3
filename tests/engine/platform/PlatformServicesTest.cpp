// The headless platform pieces: the frame clock's clamp, smoothing and pacing, the haptics record
// and device hand-off, and the developer command registry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevCommands.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Haptics.h"

namespace sf {
namespace {

TEST(FrameClockTest, ElapsedTimeIsClampedAndABackwardsClockCountsAsNothing) {
    FrameClock clock;
    EXPECT_FLOAT_EQ(clock.Tick(100.0), 1.0f / 60.0f) << "no previous frame yet: one 60 Hz frame";
    struct Step {
        double now;
        float dt;
    };
    // The steps run in order on one clock, each measured from the reading before it. 102.5 comes
    // 2.384 s after 100.116 and is cut to 0.1; 102.4 lies before 102.5 and gives 0; 102.42 then
    // gives 0.02, so a backward reading still becomes the base for the next one.
    for (Step s :
         {Step{100.016, 0.016f}, Step{100.116, 0.1f}, Step{102.5, 0.1f}, Step{102.4, 0.0f}, Step{102.42, 0.02f}}) {
        SCOPED_TRACE(s.now);
        EXPECT_NEAR(clock.Tick(s.now), s.dt, 1e-5f);
    }
    EXPECT_NEAR(clock.rawDeltaTime(), 0.02f, 1e-5f);
}

TEST(FrameClockTest, SmoothedRateSettlesOnASteadyFrameTime) {
    FrameClock clock;
    double t = 0;
    clock.Tick(t);
    clock.Tick(t += 0.5);  // one stall
    // Four seconds of even 33 ms frames follow the stall, long enough that smoothing has to have
    // let go of it.
    for (int i = 0; i < 120; ++i) clock.Tick(t += 1.0 / 30.0);
    EXPECT_NEAR(clock.framesPerSecond(), 30.0f, 0.5f);
    EXPECT_NEAR(clock.smoothedFrameTime(), 1.0f / 30.0f, 1e-3f);
}

/// A window loop of `frames` frames, each taking `work` seconds (drawing, swapping: a driver
/// that syncs takes until the display's next refresh), then waiting what the pacer says.
/// Returns the achieved rate the clock reports and the total time.
struct PacedRun {
    float fps = 0;
    double seconds = 0;
};
// Nothing sleeps: the wait that Pace returns is added to now, so a run of many seconds finishes at
// once. Tick sees the start of a frame and Pace the end of its work. With a target of 60 and 1 ms
// of work, Pace should answer about 15.7 ms, putting frame starts 16.7 ms apart.
PacedRun RunPaced(int target, int frames, const std::function<double(double now)>& work) {
    FrameClock clock;
    clock.SetTargetFrameRate(target);
    double now = 10;
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        clock.Tick(now);
        now += work(now);
        now += clock.Pace(now);
    }
    return {clock.framesPerSecond(), now - start};
}

TEST(FrameClockTest, PacingHoldsTheTargetWhetherOrNotTheDriverSyncs) {
    const double refresh = 1.0 / 60;
    struct Case {
        const char* loop;
        int target;
        std::function<double(double)> work;
        float fps;
    };
    // In the synced case, work starting at 10 s gives now / refresh = 600, so it ends at refresh
    // 601, a full 1/60 s later. The 1e-9 covers a quotient that rounding leaves just under a whole
    // number; without it the same refresh would be chosen again and the frame would take almost no
    // time.
    const Case cases[] = {
        {"fast, no sync", 60, [](double) { return 0.001; }, 60},
        {"fast, no sync, 30 asked", 30, [](double) { return 0.002; }, 30},
        // The swap returns at the display's next refresh: no wait on top, so no halved rate.
        {"synced to 60 Hz", 60,
         [refresh](double now) { return (std::floor(now / refresh + 1e-9) + 1) * refresh - now; }, 60},
        {"slower than the target", 60, [](double) { return 0.025; }, 40},
        {"unpaced", 0, [](double) { return 0.002; }, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        const PacedRun run = RunPaced(c.target, 600, c.work);
        EXPECT_NEAR(run.fps, c.fps, c.fps * 0.02f);
        // The total is checked too, since the reported rate is smoothed and could look right after
        // an uneven run. 600 frames at 60 must take 10 s within 0.2 s.
        EXPECT_NEAR(run.seconds, 600 / c.fps, 600 / c.fps * 0.02);
    }
}

TEST(FrameClockTest, AStallIsNotFollowedByARushOfFrames) {
    FrameClock clock;
    clock.SetTargetFrameRate(60);
    double now = 0;
    // Each round is 1 ms of work plus the wait asked for at its end, which gives the pacer a
    // running schedule before the stall.
    for (int i = 0; i < 10; ++i) now += 0.001 + clock.Pace(now + 0.001) + 0;
    now += 0.5;  // a stall of half a second
    EXPECT_EQ(clock.Pace(now), 0.0) << "the late frame begins at once";
    // The late frame began at now, so the next is due at now + 1/60, and 1 ms of that has gone.
    // Keeping to the old schedule instead would let about thirty frames through with no wait.
    EXPECT_NEAR(clock.Pace(now + 0.001), 1.0 / 60 - 0.001, 1e-9) << "then the steps count from it";
    EXPECT_NEAR(clock.Pace(now - 100), 1.0 / 60, 1e-9) << "a clock run backwards waits no more than a step";
}

struct CountingDevice : IHapticDevice {
    std::vector<HapticPreset> felt;
    void Play(HapticPreset p) override { felt.push_back(p); }
};

TEST(HapticsTest, EveryPresetIsRecordedAndFeltWhenADeviceIsThere) {
    StaticState::ResetAll();
    Haptics::SetDevice(nullptr);
    Haptics::Play(HapticPreset::LightImpact);  // no device: recorded only
    CountingDevice device;
    Haptics::SetDevice(&device);
    Haptics::Play(HapticPreset::Success);
    Haptics::Play(HapticPreset::Selection);
    // The device is a local of this test, so Haptics must let go of its pointer before the test
    // returns.
    Haptics::SetDevice(nullptr);
    EXPECT_EQ(Haptics::played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::Success, HapticPreset::Selection}));
    EXPECT_EQ(device.felt, (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::Selection}));
    EXPECT_STREQ(HapticPresetName(HapticPreset::RigidImpact), "RigidImpact");
    StaticState::ResetAll();
    EXPECT_TRUE(Haptics::played().empty()) << "a fresh run starts with an empty record";
}

TEST(HapticsTest, TheRecordKeepsTheNewestWhenItFillsUp) {
    StaticState::ResetAll();
    // The record holds at most 4096 presets.
    for (size_t i = 0; i < 4096; ++i) Haptics::Play(HapticPreset::SoftImpact);
    // One preset more than fits, and of a different kind from the filler, so that back() can tell
    // whether it was kept.
    Haptics::Play(HapticPreset::Failure);
    EXPECT_LE(Haptics::played().size(), 4096u);
    EXPECT_EQ(Haptics::played().back(), HapticPreset::Failure);
    StaticState::ResetAll();
}

TEST(DevCommandsTest, TheListHoldsOnlyWhatWasRegistered) {
    DevCommands::Reset();
    EXPECT_TRUE(DevCommands::all().empty()) << "the engine lists no commands of its own";
    LogCapture log;
    EXPECT_FALSE(DevCommands::Run("fly"));
    EXPECT_TRUE(log.Contains("developer command 'fly' does not exist", LogLevel::Error));

    // Registered without a handler: listed, doing nothing.
    DevCommands::Set("add", nullptr, "Adds an amount", {{"amount", false, "500"}});
    DevCommands::Set("jump", [](const nlohmann::json&) {}, "Jumps to an object", {{"target", true, ""}});
    ASSERT_EQ(DevCommands::all().size(), 2u);
    EXPECT_EQ(DevCommands::all()[0].name, "add") << "in the order they were registered";
    // This pointer is read only until the next Set; the later checks call Find again, so they do
    // not depend on an entry staying in place when the registry changes.
    const DevCommand* add = DevCommands::Find("add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->description, "Adds an amount");
    ASSERT_EQ(add->params.size(), 1u);
    EXPECT_EQ(add->params[0].defaultValue, "500");
    // A listed command without a handler also returns false, but it logs at Info level, where an
    // unknown name logs an Error.
    EXPECT_FALSE(DevCommands::Run("add"));
    EXPECT_TRUE(log.Contains("developer command 'add' does nothing yet", LogLevel::Info));

    // Supplying the handler later keeps the description and parameters.
    DevCommands::Set("add", [](const nlohmann::json&) {});
    EXPECT_TRUE(DevCommands::Run("add"));
    EXPECT_EQ(DevCommands::Find("add")->description, "Adds an amount");
    EXPECT_EQ(DevCommands::Find("add")->params.size(), 1u);

    DevCommands::Remove("add");
    EXPECT_EQ(DevCommands::Find("add"), nullptr);
    EXPECT_FALSE(DevCommands::Run("add"));
    ASSERT_EQ(DevCommands::all().size(), 1u);
    DevCommands::Remove("add");  // gone already: harmless
    DevCommands::Reset();
    EXPECT_TRUE(DevCommands::all().empty());
}

TEST(DevCommandsTest, RunFillsLeftOutParametersWithDefaults) {
    DevCommands::Reset();
    std::vector<nlohmann::json> calls;
    DevCommands::Set("add", [&](const nlohmann::json& a) { calls.push_back(a); }, "", {{"amount", false, "500"}});
    DevCommands::Set("jump", [&](const nlohmann::json& a) { calls.push_back(a); }, "",
                     {{"target", true, "Start"}, {"height", false, ""}});
    EXPECT_TRUE(DevCommands::Run("add"));
    EXPECT_TRUE(DevCommands::Run("add", {{"amount", 25}}));
    EXPECT_TRUE(DevCommands::Run("jump", {{"target", "Bin"}}));
    EXPECT_TRUE(DevCommands::Run("jump"));
    ASSERT_EQ(calls.size(), 4u);
    // The default is registered as the text "500" but arrives as a number, because the false flag
    // marks a number parameter. target has the flag true, so its default stays text.
    EXPECT_EQ(calls[0]["amount"], 500);
    EXPECT_EQ(calls[1]["amount"], 25);
    EXPECT_EQ(calls[2]["target"], "Bin");
    EXPECT_EQ(calls[3]["target"], "Start");
    EXPECT_FALSE(calls[3].contains("height")) << "a parameter without a default stays out";
    DevCommands::ClearHandler("add");
    EXPECT_FALSE(DevCommands::Run("add"));
    EXPECT_NE(DevCommands::Find("add"), nullptr) << "still listed";
    DevCommands::Reset();
    EXPECT_FALSE(DevCommands::Run("jump"));
}

// A script line is outside input: an argument nested 100,000 deep (200 kB of brackets) must be
// refused with a short message, never walked or printed whole (that overflowed the stack). The
// arguments are parsed whole, as the script reader does: building them in code would copy the
// deep value, and a copy recurses too.
TEST(DevCommandsTest, DeeplyNestedArgumentsAreRefusedWithAShortMessage) {
    DevCommands::Reset();
    int runs = 0;
    DevCommands::Set("add", [&](const nlohmann::json&) { ++runs; }, "", {{"amount", false, "500"}, {"to", true, ""}});
    constexpr size_t kDepth = 100000;
    const std::string deep = std::string(kDepth, '[') + "1" + std::string(kDepth, ']');
    std::string manyOnes = "[1";
    // 30,001 ones make about 60,000 characters only one level deep, so nesting is no ground for
    // refusing this value and the message itself has to be shortened.
    for (int i = 0; i < 30000; ++i) manyOnes += ",1";
    manyOnes += "]";
    struct Case {
        const char* what;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"a number parameter", R"({"amount":)" + deep + "}", "nested"},
        {"a text parameter", R"({"to":)" + deep + "}", "nested"},
        {"a key the command does not take", R"({"extra":)" + deep + "}", "nested"},
        {"a long flat value is cut short", R"({"amount":)" + manyOnes + "}", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json args = nlohmann::json::parse(c.args);
        std::string reason;
        EXPECT_FALSE(DevCommands::Check("add", args, reason));
        EXPECT_NE(reason.find(c.says), std::string::npos) << reason.substr(0, 200);
        EXPECT_LT(reason.size(), 300u);
        LogCapture log;
        // Check hands its reason back through a parameter while Run leaves its own in lastOutcome,
        // so both ways out are held to the short length.
        EXPECT_FALSE(DevCommands::Run("add", args));
        ASSERT_EQ(DevCommands::lastOutcome().errors.size(), 1u);
        EXPECT_LT(DevCommands::lastOutcome().errors[0].size(), 300u);
    }
    EXPECT_EQ(runs, 0);
    // A shallow value of the wrong kind is still shown as it is.
    std::string reason;
    EXPECT_FALSE(DevCommands::Check("add", {{"amount", {1, 2}}}, reason));
    EXPECT_NE(reason.find("found [1,2]"), std::string::npos) << reason;
    DevCommands::Reset();
}

TEST(DevCommandsTest, AHandlerMayReplaceCommandsWhileItRuns) {
    DevCommands::Reset();
    int first = 0, second = 0;
    // The running handler overwrites its own entry, and the twenty additions can make the list
    // move its storage. Run therefore has to keep the function it is executing alive by itself, or
    // the closure would be destroyed while its body still runs.
    DevCommands::Set("stop", [&](const nlohmann::json&) {
        ++first;
        DevCommands::Set("stop", [&](const nlohmann::json&) { ++second; });
        for (int i = 0; i < 20; ++i) DevCommands::Set("extra" + std::to_string(i), [](const nlohmann::json&) {});
        DevCommands::Remove("extra0");
    });
    EXPECT_TRUE(DevCommands::Run("stop"));
    EXPECT_TRUE(DevCommands::Run("stop"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    DevCommands::Reset();
    EXPECT_EQ(DevCommands::Find("extra3"), nullptr);
}

TEST(ApplicationTest, FocusChangesAreRaisedOnlyWhenTheyChange) {
    std::vector<bool> seen;
    // Only the address of key matters: it names the listener for Add and Remove.
    int key = 0;
    Application::focusChanged().Add(&key, [&](bool f) { seen.push_back(f); });
    // Adds nothing to seen, because the application counts as focused already; the test relies on
    // starting in that state.
    Application::SetFocused(true);
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    Application::focusChanged().Remove(&key);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Application::IsFocused());
}

}  // namespace
}  // namespace sf
