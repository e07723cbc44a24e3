// What the last developer command said, kept for the overlay: its errors and notes, whether it
// ran, and the lines still reaching wherever the log went before.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DevCommands.h"

namespace sf {
namespace {

// Runs two registered commands through success, a handler's refusal, rejected arguments, an
// unknown name and a missing handler, and checks the outcome record each run leaves. The registry
// is static and outlives a test, so the fixture resets it before and after. Tests call Run, read
// lastOutcome() and compare it with what a LogCapture saw of the same lines.
class DevCommandsOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        DevCommands::Reset();
        DevCommands::Set("jump",
                         [](const nlohmann::json& args) {
                             // The registered range admits 0 to 100, so an index of 9 passes that
                             // check and reaches this branch: the run succeeds and leaves a note.
                             if (args.value("index", 0) > 3) {
                                 Log::Info("there are 4 levels; loading the last");
                                 return;
                             }
                             // Logging an error is how a handler refuses: Run still returns true,
                             // but succeeded() turns false.
                             if (args.value("index", 0) == 2) Log::Error("level 2 is locked");
                         },
                         "Jumps", {{"index", false, "0", 0, 100}});
        DevCommands::Set("idle", nullptr, "Does nothing yet");
    }
    void TearDown() override { DevCommands::Reset(); }
};

TEST_F(DevCommandsOutcomeTest, EachRunLeavesWhatItSaidForTheOverlay) {
    struct Case {
        const char* what;
        const char* name;
        nlohmann::json args;
        bool ran;
        bool succeeded;
        const char* error;  ///< a fragment of the first error line, or empty for none
        const char* note;
    };
    const Case cases[] = {
        {"done", "jump", {{"index", 1}}, true, true, "", ""},
        {"a note", "jump", {{"index", 9}}, true, true, "", "loading the last"},
        {"the handler's refusal", "jump", {{"index", 2}}, true, false, "locked", ""},
        {"an argument out of range", "jump", {{"index", -1}}, false, false, "from 0 to 100", ""},
        {"no such command", "fly", nlohmann::json::object(), false, false, "does not exist", ""},
        {"no handler", "idle", nlohmann::json::object(), false, false, "", "does nothing yet"},
    };
    // Taken as a baseline, so the test does not depend on where the count stands after Reset.
    int serial = DevCommands::lastOutcome().serial;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a line from an earlier case cannot satisfy Contains.
        LogCapture log;
        EXPECT_EQ(DevCommands::Run(c.name, c.args), c.ran);
        const DevCommandOutcome& o = DevCommands::lastOutcome();
        EXPECT_EQ(o.command, c.name);
        EXPECT_EQ(o.ran, c.ran);
        EXPECT_EQ(o.succeeded(), c.succeeded);
        // Rejected runs count too, so after the six cases the serial stands six above the
        // baseline.
        EXPECT_EQ(o.serial, ++serial) << "every run is a new outcome";
        if (*c.error) {
            // ASSERT rather than EXPECT, because errors[0] must not be read from an empty list.
            ASSERT_EQ(o.errors.size(), 1u);
            EXPECT_NE(o.errors[0].find(c.error), std::string::npos) << o.errors[0];
            EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << "still reaches the log";
        } else {
            EXPECT_TRUE(o.errors.empty());
        }
        if (*c.note) {
            ASSERT_EQ(o.notes.size(), 1u);
            EXPECT_NE(o.notes[0].find(c.note), std::string::npos) << o.notes[0];
            EXPECT_TRUE(log.Contains(c.note, LogLevel::Info));
        } else {
            EXPECT_TRUE(o.notes.empty());
        }
    }
}

TEST_F(DevCommandsOutcomeTest, LinesLoggedAfterTheRunAreNotPartOfIt) {
    LogCapture log;
    DevCommands::Run("jump", {{"index", 2}});
    Log::Error("something else went wrong later");
    EXPECT_EQ(DevCommands::lastOutcome().errors.size(), 1u);
    // Two lines reach the capture, the handler's refusal and the later one, while the outcome
    // holds just the first.
    EXPECT_EQ(log.ErrorCount(), 2) << "the sink in place before the run is back";
}

}  // namespace
}  // namespace sf
