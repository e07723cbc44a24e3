/*
 * Records a session of mouse and key input to a temporary file, then plays the file back in a
 * second scene at twice the screen size and compares the first touch frame by frame. Both runs use
 * the same frame time, so recorded times fall on the same frames. Screen size and touches are
 * global state: the size is set before each run and the touches are cleared at the end. The
 * recorder has to be closed before the file is read. A second, short test covers a path that
 * cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/TouchSourceSystem.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

// What a game would see of the first touch in one frame. With no touch on either side the other
// fields are left out of the comparison, and positions may differ by 0.02 pixels because they pass
// through text and scaling.
struct Frame {
    int count = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    bool synthetic = false;
    bool operator==(const Frame& o) const {
        return count == o.count && (count == 0 || (phase == o.phase && synthetic == o.synthetic &&
                                                   std::fabs(position.x - o.position.x) < 0.02f &&
                                                   std::fabs(position.y - o.position.y) < 0.02f));
    }
};

// Reads the state left by the latest scene.Frame, so it must be called once after each one. Touch
// 0 is asked for only when there is one.
Frame Capture() {
    Frame f;
    f.count = Input::touchCount();
    if (f.count) {
        f.phase = Input::GetTouch(0).phase;
        f.position = Input::GetTouch(0).position;
        f.synthetic = Input::GetTouch(0).synthetic;
    }
    return f;
}

// The process id keeps test runs going on at the same time from writing to each other's file.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("stackfort-") + name + "-" + std::to_string(::getpid())))
        .string();
}

TEST(InputRecorderTest, ARecordedSessionReplaysToTheSameTouches) {
    const std::string path = TempPath("record.script");
    Screen::SetSize(540, 960);
    std::vector<Frame> live;
    {
        // The inner block ends this scene and its touch sources before the replay builds its own.
        Scene scene;
        auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
        ASSERT_TRUE(sources.recorder().Open(path));
        auto& mouse = sources.mouse();
        auto& keys = sources.keyboard();
        // Frame by frame: what the player does before each frame.
        std::vector<std::function<void()>> script = {
            [] {},
            [&] { mouse.ButtonDown(100, 800); },
            [] {},
            [&] { mouse.Motion(130, 780); },
            [&] { mouse.Motion(160, 700); },
            [] {},
            [] {},
            [&] { mouse.ButtonUp(160, 700); },
            [&] {
                // Press and release both arrive before a single frame, the case where a tap is
                // easiest to lose. The empty steps after it give the touch frames in which to
                // finish.
                mouse.ButtonDown(400, 100);
                mouse.ButtonUp(400, 100);
            },
            [] {},
            [] {},
            [&] { keys.SetKey(JoystickKey::A, true); },
            [] {},
            [] {},
            [&] { keys.SetKey(JoystickKey::A, false); },
            [] {},
        };
        for (auto& step : script) {
            step();
            scene.Frame(kDt);
            live.push_back(Capture());
        }
        // Stamped with the time of the last frame, so it is the final entry; the replay loop runs
        // one frame more than was recorded to be sure of reaching it.
        sources.recorder().RecordCommand(Time::time(), {{"cmd", "money"}, {"amount", 500}});
        sources.recorder().Close();
    }

    // Every line is valid JSON in the documented form.
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        ASSERT_TRUE(j["t"].is_number()) << line;
        ++lines;
        // An "ended" line is not required to carry a position. For the others, a y within the live
        // height of 960 doubles to at most 1920.
        if (j.contains("touch") && j["touch"] != "ended") {
            EXPECT_TRUE(j["x"].is_number()) << line;
            EXPECT_LE(j["y"].get<double>(), 1920.0) << "reference pixels: " << line;
        }
    }
    // A press, two moves and a release, a tap's press and release, a key down and up, and one
    // command make nine events.
    EXPECT_GE(lines, 9);

    // Replay headless at another screen size: the touches scale, the phases and frames match.
    Screen::SetSize(1080, 1920);
    std::vector<Frame> replay;
    int commands = 0;
    {
        Scene scene;
        auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
        auto script = std::make_unique<ScriptedTouchSource>();
        ASSERT_TRUE(script->LoadFile(path));
        EXPECT_TRUE(script->errors().empty());
        // The handler is set while this function still owns the script; after the move below the
        // pointer is null.
        script->SetCommandHandler([&](const nlohmann::json& j) { commands += j["cmd"] == "money" ? 1 : 0; });
        sources.SetScript(std::move(script));
        for (size_t i = 0; i < live.size() + 1; ++i) {
            scene.Frame(kDt);
            replay.push_back(Capture());
        }
    }
    // The touch state is static and outlives both scenes, so it is emptied for whichever test
    // comes next.
    Input::Clear();
    std::filesystem::remove(path);
    ASSERT_GE(replay.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        Frame scaled = live[i];
        // 1080 / 540 = 2, so a live x of 160 must come back as 320; phase, count and synthetic
        // flag are compared unscaled.
        scaled.position = scaled.position * 2.0f;
        EXPECT_TRUE(replay[i] == scaled) << "frame " << i + 1 << ": live phase " << static_cast<int>(live[i].phase)
                                         << " count " << live[i].count << ", replay phase "
                                         << static_cast<int>(replay[i].phase) << " count " << replay[i].count;
    }
    EXPECT_EQ(commands, 1);
}

TEST(InputRecorderTest, AnUnwritablePathIsReported) {
    InputRecorder r;
    // The parent folder does not exist, and the recorder reports this through its return value and
    // stays closed.
    EXPECT_FALSE(r.Open("/nonexistent-dir/x/input.script"));
    EXPECT_FALSE(r.IsOpen());
    r.RecordTouches(0, {});  // harmless when closed
}

}  // namespace
}  // namespace sf
