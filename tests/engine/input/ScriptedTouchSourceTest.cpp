/*
 * Tests ScriptedTouchSource, which plays touches, button presses and commands from text with one
 * JSON object per line. Loading checks each line and keeps the good ones, while bad ones end up in
 * errors() with their place and reason. Playback then hands out what is due: touches come back
 * from Step(), while presses and commands go to handlers set by the owner. Some tests call Step()
 * with a time of their own; others give the script to a TouchSourceSystem and run scene frames, so
 * that Input, buttons and timing take part.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace sf {
namespace {

// The expected frame numbers below are worked out from this step, so changing it moves them all.
constexpr float kDt = 1.0f / 60;

TEST(ScriptedTouchSourceTest, BadLinesAreReportedWithFileLineAndReasonAndSkipped) {
    struct Case {
        const char* line;
        // Only a fragment of the message, looked up with find(), so the rest of the wording may
        // change.
        const char* reason;
    };
    const Case bad[] = {
        {R"({"t":0.1,"touch":"began","x":5)", "not valid JSON"},
        {R"([1,2])", "must be a JSON object"},
        {R"({"touch":"began","x":1,"y":2})", "\"t\" must be a number"},
        {R"({"t":-1,"touch":"ended"})", "\"t\" must be a number"},
        {R"({"t":"soon","press":"A"})", "\"t\" must be a number"},
        {R"({"t":0.2,"touch":"tap","x":1,"y":2})", "\"touch\" must be"},
        {R"({"t":0.2,"touch":"began","x":1})", "needs numbers \"x\" and \"y\""},
        {R"({"t":0.2,"touch":"moved","x":1,"y":2})", "while no finger is down"},
        {R"({"t":0.2,"press":""})", "must be a button name"},
        {R"({"t":0.2,"cmd":5})", "must be a command name"},
        {R"({"t":0.2})", "exactly one of"},
        {R"({"t":0.2,"press":"A","cmd":"quit"})", "exactly one of"},
    };
    for (const Case& c : bad) {
        // A new capture for each case, so a message logged for an earlier case cannot satisfy the
        // check.
        LogCapture log;
        ScriptedTouchSource script;
        // A good line before and after: the bad one is skipped, the others are kept.
        std::string text =
            std::string(R"({"t":0.05,"cmd":"money","amount":5})") + "\n" + c.line + "\n" + R"({"t":0.5,"cmd":"quit"})";
        script.LoadText(text, "levels.script");
        ASSERT_EQ(script.errors().size(), 1u) << c.line;
        // rfind() with start position 0 can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(script.errors()[0].rfind("levels.script:2: ", 0), 0u) << script.errors()[0];
        EXPECT_NE(script.errors()[0].find(c.reason), std::string::npos) << script.errors()[0];
        EXPECT_TRUE(log.Contains("levels.script:2:", LogLevel::Error));
        EXPECT_EQ(script.lineCount(), 2);
    }
}

TEST(ScriptedTouchSourceTest, OrderAndFingerStateAreCheckedAcrossLines) {
    ScriptedTouchSource script;
    LogCapture log;
    script.LoadText(R"({"t":1,"touch":"began","x":1,"y":2}

{"t":0.5,"touch":"ended"}
{"t":1.2,"touch":"began","x":3,"y":4}
{"t":1.5,"touch":"ended"}
{"t":1.6,"touch":"ended"})",
                    "s");
    ASSERT_EQ(script.errors().size(), 3u);
    EXPECT_NE(script.errors()[0].find("s:3: \"t\" goes back in time"), std::string::npos) << script.errors()[0];
    EXPECT_NE(script.errors()[1].find("s:4: \"began\" while the finger is already down"), std::string::npos);
    EXPECT_NE(script.errors()[2].find("s:6: \"ended\" while no finger is down"), std::string::npos);
    EXPECT_EQ(script.lineCount(), 2);
    EXPECT_FALSE(script.LoadFile("/nonexistent/input.script"));
}

// Records the first touch seen in each frame's Update.
class Probe : public Component {
public:
    struct Seen {
        int frame;
        TouchPhase phase;
        Vec2 position;
    };
    void Update() override {
        if (Input::touchCount() > 0)
            seen.push_back({Time::frameCount(), Input::GetTouch(0).phase, Input::GetTouch(0).position});
    }
    std::vector<Seen> seen;
};

TEST(ScriptedTouchSourceTest, LinesPlayInTheFirstFrameThatReachesTheirTime) {
    // Half the reference size, so the expected positions are half of those in the script: (540,
    // 400) arrives as (270, 200).
    Screen::SetSize(540, 960);  // script positions are reference pixels
    Scene scene;
    auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
    auto script = std::make_unique<ScriptedTouchSource>();
    std::vector<double> commandTimes;
    script->SetCommandHandler([&](const nlohmann::json& line) {
        EXPECT_EQ(line["cmd"], "money");
        EXPECT_EQ(line["amount"], 500);
        commandTimes.push_back(Time::time());
    });
    // The tap at 1.0 has both lines at the same time: it must still begin and end.
    script->LoadText(R"({"t":0.5,"touch":"began","x":540,"y":400}
{"t":0.6,"touch":"moved","x":600,"y":400}
{"t":1.0,"touch":"ended"}
{"t":1.0,"touch":"began","x":100,"y":100}
{"t":1.0,"touch":"ended"}
{"t":1.05,"cmd":"money","amount":500})");
    ASSERT_TRUE(script->errors().empty());
    // The system owns the script from here on and the local pointer is empty, so later checks go
    // through sources.script().
    sources.SetScript(std::move(script));
    auto* probe = scene.CreateObject("Probe")->AddComponent<Probe>();
    // 90 frames cover 1.5 s, well past the last line at 1.05 s.
    for (int i = 0; i < 90; ++i) scene.Frame(kDt);
    // Shared state is put back before the checks, because a failed ASSERT below would leave the
    // test early and skip it.
    Screen::SetSize(1080, 1920);
    Input::Clear();

    // Frame n starts at (n - 1) / 60 s: t = 0.5 is frame 31, t = 0.6 frame 37, t = 1.0 frame 61.
    ASSERT_GE(probe->seen.size(), 4u);
    EXPECT_EQ(probe->seen.front().frame, 31);
    EXPECT_EQ(probe->seen.front().phase, TouchPhase::Began);
    EXPECT_EQ(probe->seen.front().position, (Vec2{270, 200}));
    // Looks up what was seen in a given frame. A frame without a touch yields frame -1 and
    // Canceled, a phase that no check expects, so a missing touch fails the comparison instead of
    // reading past the list.
    auto at = [&](int frame) {
        for (auto& s : probe->seen)
            if (s.frame == frame) return s;
        return Probe::Seen{-1, TouchPhase::Canceled, {}};
    };
    // Frame 36 starts at 35 / 60 = 0.583 s, just before the move is due, so the finger rests.
    EXPECT_EQ(at(36).phase, TouchPhase::Stationary);
    EXPECT_EQ(at(37).phase, TouchPhase::Moved);
    EXPECT_EQ(at(37).position, (Vec2{300, 200}));
    // Three touch lines are due at 1.0 s, but they are spread over frames 61, 62 and 63, one each.
    // Without that, the tap's "began" and "ended" would fall into one frame and Update would never
    // see the finger down.
    EXPECT_EQ(at(61).phase, TouchPhase::Ended);
    EXPECT_EQ(at(62).phase, TouchPhase::Began) << "one finger change per frame";
    EXPECT_EQ(at(62).position, (Vec2{50, 50}));
    EXPECT_EQ(at(63).phase, TouchPhase::Ended);
    EXPECT_EQ(at(64).frame, -1) << "no touch after the tap";
    ASSERT_EQ(commandTimes.size(), 1u);
    EXPECT_NEAR(commandTimes[0], 63.0 / 60, 1e-6) << "frame 64 is the first to start at or after 1.05 s";
    EXPECT_TRUE(sources.script()->finished());
}

TEST(ScriptedTouchSourceTest, PressLinesGoToThePressHandler) {
    // The owner's handler decides what a name presses; here, as in the game, the active,
    // interactable button of that name.
    Scene scene;
    auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* obj = scene.CreateObject("PlayButton", canvas);
    obj->AddComponent<Image>();
    auto* button = obj->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Add(&clicks, [&clicks] { ++clicks; });
    auto script = std::make_unique<ScriptedTouchSource>();
    std::vector<std::string> asked, pressed;
    // The returned bool decides what follows: true passes the name to the press observer, false
    // makes the script log an error with the line's number. A name without a button gives null,
    // and the && then returns false without calling Press().
    script->SetPressHandler([&](std::string_view name) {
        asked.emplace_back(name);
        Button* b = Button::FindActiveByName(scene, name);
        return b && b->Press();
    });
    script->SetPressObserver([&](const std::string& name) { pressed.push_back(name); });
    // No name is passed here, so messages use the default "script". At 60 frames a second the
    // lines fall due in frames 1, 7 and 13.
    script->LoadText(R"({"t":0,"press":"PlayButton"}
{"t":0.1,"press":"NoSuchButton"}
{"t":0.2,"press":"PlayButton"})");
    sources.SetScript(std::move(script));
    // Starts after loading, so it holds only messages from playback.
    LogCapture log;
    // Frames 1 to 8 play the first two lines. The button is switched off before the third falls
    // due in frame 13, which the next eight frames reach.
    for (int i = 0; i < 8; ++i) scene.Frame(kDt);
    button->SetInteractable(false);  // so the third line finds no button that takes input
    for (int i = 0; i < 8; ++i) scene.Frame(kDt);
    EXPECT_EQ(clicks, 1);
    // The handler is asked for each press line, including the two that press nothing.
    EXPECT_EQ(asked, (std::vector<std::string>{"PlayButton", "NoSuchButton", "PlayButton"}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"PlayButton"})) << "only what was pressed is told on";
    EXPECT_TRUE(log.Contains("script:2: no active, interactable button named \"NoSuchButton\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains("script:3: no active, interactable button named \"PlayButton\"", LogLevel::Error));
}

TEST(ScriptedTouchSourceTest, APressWithoutAHandlerIsReportedAndTheScriptGoesOn) {
    Scene scene;
    auto& sources = scene.AddSystem<TouchSourceSystem>(scene);
    auto script = std::make_unique<ScriptedTouchSource>();
    int commands = 0;
    script->SetCommandHandler([&](const nlohmann::json&) { ++commands; });
    // The command is due at 3 / 60 = 0.05 s, in frame 4, so six frames are enough to show that the
    // failed press did not hold it up.
    script->LoadText(R"({"t":0,"press":"PlayButton"}
{"t":0.05,"cmd":"add"})",
                     "run.script");
    sources.SetScript(std::move(script));
    LogCapture log;
    for (int i = 0; i < 6; ++i) scene.Frame(kDt);
    EXPECT_TRUE(log.Contains("run.script:1: no handler for the press \"PlayButton\"", LogLevel::Error));
    EXPECT_EQ(commands, 1);
    EXPECT_TRUE(sources.script()->finished());
}

TEST(ScriptedTouchSourceTest, NumbersBeyondADoubleAndTimesBeyondADayAreBadLines) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The two limits are separate. 1e400 and 1e999 do not fit in a double, whose largest value is
    // about 1.8e308, so they fail as numbers in whichever field they stand. 1e300 fits but fails
    // the limit on "t", and 86400.5 goes over that limit by only half a second.
    const Case bad[] = {
        {R"({"t":0.3,"cmd":"money","amount":1e400})", "a number too large to read"},
        {R"({"t":1e999,"touch":"began","x":1,"y":2})", "a number too large to read"},
        {R"({"t":1e300,"cmd":"quit"})", "\"t\" must be at most 86400 seconds"},
        {R"({"t":86400.5,"cmd":"quit"})", "\"t\" must be at most 86400 seconds"},
    };
    for (const Case& c : bad) {
        LogCapture log;
        ScriptedTouchSource script;
        script.LoadText(std::string(R"({"t":0.05,"cmd":"money","amount":5})") + "\n" + c.line, "far.jsonl");
        ASSERT_EQ(script.errors().size(), 1u) << c.line;
        EXPECT_EQ(script.errors()[0].rfind("far.jsonl:2: ", 0), 0u) << script.errors()[0];
        EXPECT_NE(script.errors()[0].find(c.reason), std::string::npos) << script.errors()[0];
        EXPECT_EQ(log.ErrorCount(), 1) << "each bad line is logged once";
        EXPECT_EQ(script.lineCount(), 1);
        // The duration comes from the kept line alone, so a rejected time does not stretch it.
        EXPECT_DOUBLE_EQ(script.duration(), 0.05);
    }
}

TEST(ScriptedTouchSourceTest, OnlyARegularFileOfBoundedSizeIsReadAsAScript) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sf-script-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its files here, and mkfifo() fails if the
    // name exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Opening a pipe for reading normally blocks until something writes to it, so the test would
    // hang if the kind of file were not checked first.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Each link names the other, so following either never reaches a file. A link may be made
    // before its target exists, which is what allows the first of the two.
    std::filesystem::create_symlink(dir / "loop-a", dir / "loop-b");
    std::filesystem::create_symlink(dir / "loop-b", dir / "loop-a");
    // The stream is a temporary, closed at the end of this statement, so the line is on disk
    // before LoadFile() reads it.
    std::ofstream(dir / "good.jsonl") << R"({"t":0.5,"cmd":"quit"})"
                                      << "\n";
    struct Case {
        std::string path;
        const char* reason;
    };
    // Each path must be refused for what it is, before its content matters. /dev/zero shows why:
    // it delivers bytes without end, so reading it to the end would never finish.
    const Case cases[] = {
        {dir.string(), "is a directory, not a file"},
        {(dir / "pipe").string(), "is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {(dir / "loop-a").string(), "is a loop of symbolic links"},
        {(dir / "missing.jsonl").string(), "does not exist"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ScriptedTouchSource script;
        EXPECT_FALSE(script.LoadFile(c.path)) << c.path;
        ASSERT_EQ(script.errors().size(), 1u) << c.path;
        // Compared as a whole: a problem with the file has the path and the reason but no line
        // number, unlike a bad line.
        EXPECT_EQ(script.errors()[0], c.path + ": " + c.reason);
        EXPECT_EQ(log.ErrorCount(), 0) << "the caller reports it, once";
    }
    ScriptedTouchSource good;
    EXPECT_TRUE(good.LoadFile((dir / "good.jsonl").string()));
    EXPECT_EQ(good.lineCount(), 1);
    // remove_all() deletes the links themselves and does not follow them, so the loop is no
    // obstacle.
    std::filesystem::remove_all(dir);
}

TEST(ScriptedTouchSourceTest, TheCommandCheckerMakesABadCommandABadLineWithItsPlace) {
    LogCapture log;
    ScriptedTouchSource script;
    // Set before LoadText() because commands are checked while loading: the error is there without
    // a single Step(). Returning false rejects the line, and the text put into reason follows the
    // file name and line number in the message.
    script.SetCommandChecker([](const nlohmann::json& line, std::string& reason) {
        if (line["cmd"] == "quit") return true;
        reason = "no command '" + line["cmd"].get<std::string>() + "'";
        return false;
    });
    script.LoadText(R"({"t":0,"cmd":"teleport"}
{"t":1,"cmd":"quit"})",
                    "cmds.jsonl");
    ASSERT_EQ(script.errors(), (std::vector<std::string>{"cmds.jsonl:1: no command 'teleport'"}));
    EXPECT_EQ(script.lineCount(), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

// Calls Step() directly with its own clock, so the test decides in which frame the game becomes
// ready.
TEST(ScriptedTouchSourceTest, LinesWaitForTheReadyCheckThenPlayInOrder) {
    ScriptedTouchSource script;
    std::vector<double> ran;
    double now = 0;
    bool ready = false;
    script.SetCommandHandler([&](const nlohmann::json&) { ran.push_back(now); });
    script.SetReadyCheck([&] { return ready; });
    script.LoadText(R"({"t":0,"cmd":"level","index":1}
{"t":0,"touch":"began","x":10,"y":10}
{"t":0.5,"cmd":"quit"})");
    // About twelve steps pass although two lines are due from the start; the touch and the command
    // must both be held back.
    for (; now < 0.2; now += kDt) EXPECT_TRUE(script.Step(now).empty());
    EXPECT_TRUE(ran.empty()) << "nothing applies before the game is ready";
    ready = true;
    const double readyAt = now;
    // One Step() plays both t = 0 lines: a command does not use up the frame's one finger change.
    const std::vector<Touch> touches = script.Step(now);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_DOUBLE_EQ(ran[0], readyAt) << "the t = 0 command runs in the first ready frame";
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    ready = false;  // asked until it first says yes, never again
    // The frame at readyAt has been stepped already, so the clock moves on first. The wait does
    // not shift the script's times: if it did, the command at 0.5 s would come at about 0.7 s,
    // after this loop ends at 0.6 s, and the count of two would fail.
    for (now += kDt; now < 0.6; now += kDt) script.Step(now);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedTouchSourceTest, AGameThatIsNeverReadyGetsItsLinesAfterTheWaitWithAnError) {
    LogCapture log;
    ScriptedTouchSource script;
    int commands = 0;
    script.SetCommandHandler([&](const nlohmann::json&) { ++commands; });
    script.SetReadyCheck([] { return false; });
    script.LoadText(R"({"t":0,"cmd":"quit"})", "wait.jsonl");
    double now = 0;
    // Adding 0.1 over and over gathers rounding errors, so the checks stand a little before and a
    // little after 30 s, not exactly on it.
    for (; now < 29.9; now += 0.1) script.Step(now);
    EXPECT_EQ(commands, 0);
    // Goes a few steps past the limit, so a count of one also shows that the command is not
    // repeated.
    for (; now < 30.2; now += 0.1) script.Step(now);
    EXPECT_EQ(commands, 1) << "waited 30 s of game time, no longer";
    EXPECT_TRUE(log.Contains("wait.jsonl: the game was not ready for the script after 30 s", LogLevel::Error));
}

}  // namespace
}  // namespace sf
