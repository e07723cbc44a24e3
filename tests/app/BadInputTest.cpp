// Hostile input to the executable: input scripts that are no regular file or hold impossible
// numbers, commands whose arguments are wrong, and command lines that cannot be honoured. Each
// gets one clear message and a non-zero exit, or (a bad script line) one "file:line: reason".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

// WEXITSTATUS has a meaning only after a normal exit. A run ended by a signal gives -1, which no
// real exit code (0 to 255) equals.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A file that cannot be opened reads as an empty string, so the searches made in it by the tests
// then fail.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The data folder is a subfolder, which keeps the game's own files apart from the scripts and
// traces that the tests put directly in dir.
std::string Headless(const test::TempDir& dir, const std::string& args) {
    return "--headless --seed 1 --reset-progress --data-dir " + (dir / "data") + " " + args;
}

TEST(BadInputTest, AScriptThatIsNoRegularFileStopsTheStartWithWhatItIs) {
    test::TempDir dir;
    // Nothing ever writes to this pipe, so a program that simply opened it for reading would
    // block. /dev/zero below is the opposite case, as reading it never reaches an end.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path, "is a directory, not a file"},
        {dir / "pipe", "is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = test::RunStackfort(Headless(dir, "--script " + c.path), status);
        EXPECT_EQ(ExitCode(status), 1) << out;
        EXPECT_NE(out.find("stackfort: cannot read the input script " + c.path + ": " + c.reason), std::string::npos)
            << out;
    }
}

TEST(BadInputTest, EachBadScriptLineIsReportedOnceWithItsPlaceAndTheGoodLinesPlay) {
    test::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it. 1e400 is beyond the range of a double, while 1e300 fits one but exceeds the
    // limit on "t". 4294967396 is 2^32 + 100: cut to 32 bits it would become a valid 100, and the
    // wallet would end at 350 instead of 250.
    std::ofstream(dir / "bad.jsonl") << R"({"t":0.1,"cmd":"money","amount":1e400}
{"t":0.2,"cmd":"money","amount":4294967396}
{"t":0.3,"cmd":"money","amount":"lots"}
{"t":0.4,"cmd":"level","index":"x"}
{"t":0.5,"cmd":"teleport"}
{"t":0.6,"cmd":"money","amount":250}
{"t":1e300,"cmd":"quit"}
)";
    int status = 0;
    const std::string out = test::RunStackfort(
        Headless(dir, "--script " + (dir / "bad.jsonl") + " --trace " + (dir / "trace.jsonl")), status);
    // Bad lines are reported without failing the run, so the exit code is still 0.
    EXPECT_EQ(ExitCode(status), 0) << out;
    const std::string file = dir / "bad.jsonl";
    const char* expected[] = {
        ":1: a number too large to read",
        ":2: 'money': \"amount\" must be a whole number from 0 to 2147483647, found 4294967396",
        ":3: 'money': \"amount\" must be a whole number from 0 to 2147483647, found \"lots\"",
        ":4: 'level': \"index\" must be a whole number from 0 to 2147483647, found \"x\"",
        ":5: there is no developer command 'teleport'",
        ":7: \"t\" must be at most 86400 seconds",
    };
    // The path and line number are part of the text counted, so a reason reported for the wrong
    // line does not match. Exactly one hit also rules out a repeated report.
    for (const char* e : expected) EXPECT_EQ(Count(out, file + e), 1u) << e << "\n" << out;
    // The run ends with the script's last good line, so the wallet holds only its 250.
    const std::string trace = Read(dir / "trace.jsonl");
    EXPECT_NE(trace.find(R"("event":"Snapshot","wallet":250)"), std::string::npos) << trace;
}

// At time 0 the command is due at the very start of the run, so the level manager must already be
// there to receive it.
TEST(BadInputTest, ALevelCommandAsTheFirstLineLoadsThatLevel) {
    test::TempDir dir;
    std::ofstream(dir / "jump.jsonl") << R"({"t":0,"cmd":"level","index":1})"
                                      << "\n"
                                      << R"({"t":1,"cmd":"quit"})"
                                      << "\n";
    int status = 0;
    const std::string out = test::RunStackfort(
        Headless(dir, "--script " + (dir / "jump.jsonl") + " --trace " + (dir / "trace.jsonl")), status);
    EXPECT_EQ(ExitCode(status), 0) << out;
    EXPECT_EQ(out.find("there is no level manager"), std::string::npos) << out;
    const std::string trace = Read(dir / "trace.jsonl");
    EXPECT_NE(trace.find(R"("event":"LevelLoaded","index":1)"), std::string::npos) << trace;
    // LevelLoaded shows that the level was loaded at some point; this key shows which level the
    // trace ends on.
    EXPECT_NE(trace.find(R"("levelIndex":1)"), std::string::npos) << "the run ends on level index 1\n" << trace;
}

TEST(BadInputTest, CommandLinesThatCannotBeHonouredExitNonZeroWithAClearError) {
    test::TempDir dir;
    struct Case {
        std::string args;
        const char* message;
    };
    // 99999999999 is all digits but larger than an int can hold, so it needs a message other than
    // the one for malformed numbers. The quotes stand for an argument that is present but empty.
    // /dev/full can be opened, but writes to it fail for lack of space, so that error can only
    // show once the trace is written.
    const Case cases[] = {
        {"--headless --frames 99999999999", "stackfort: --frames takes at most 2147483647, found 99999999999"},
        {"--headless --level 99999999999", "stackfort: --level takes at most 2147483647, found 99999999999"},
        {"--headless --data-dir ''", "stackfort: --data-dir needs a value, not an empty text"},
        {"--headless --script ''", "stackfort: --script needs a value, not an empty text"},
        {Headless(dir, "--frames 5 --trace /dev/full"),
         "stackfort: the trace /dev/full could not be written in full: No space left on device"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = test::RunStackfort(c.args, status);
        EXPECT_NE(ExitCode(status), 0) << c.args << "\n" << out;
        // The message is checked along with the exit code, so a failure for some other reason does
        // not pass.
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
}

}  // namespace
}  // namespace sf
