// The log file on disk: stamped lines, appended across runs, moved aside once past its limit so
// at most two files' worth is ever kept, and closed with a reason when the disk refuses a line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class LogFolder {
public:
    LogFolder() {
        std::string pattern = (fs::temp_directory_path() / "stackfort-log-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~LogFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
    std::string path;
};

std::vector<std::string> LinesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LogFileTest, LinesAreStampedWithTheirLevelAndAppendedAcrossOpenings) {
    LogFolder folder;
    const std::string path = folder.File("game.log");
    std::string error;
    {
        auto log = LogFile::Open(path, 1 << 20, error);
        ASSERT_TRUE(log) << error;
        EXPECT_TRUE(log->Write(LogLevel::Info, "first run"));
        EXPECT_TRUE(log->Write(LogLevel::Warning, "a warning"));
    }
    auto log = LogFile::Open(path, 1 << 20, error);
    ASSERT_TRUE(log) << error;
    EXPECT_TRUE(log->Write(LogLevel::Error, "second run"));
    const std::vector<std::string> lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    // "2026-01-05 14:03:07.412 info: first run"
    EXPECT_EQ(lines[0].size(), 23 + std::string(" info: first run").size()) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" info: first run")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" warning: a warning")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" error: second run")) << lines[2];
}

TEST(LogFileTest, PastItsLimitTheFileIsMovedAsideAndNoLineIsLostOrSplit) {
    LogFolder folder;
    const std::string path = folder.File("game.log");
    constexpr std::uintmax_t kLimit = 2000;
    // A file already near the limit from an earlier run counts towards it.
    std::ofstream(path) << std::string(1500, 'o') << "\n";
    std::string error;
    auto log = LogFile::Open(path, kLimit, error);
    ASSERT_TRUE(log) << error;
    const std::string tail(60, 'x');
    constexpr int kLines = 100;  // about 8 KB: several turns of the file
    for (int i = 0; i < kLines; ++i) ASSERT_TRUE(log->Write(LogLevel::Info, std::to_string(i) + " " + tail));

    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_LE(fs::file_size(path), kLimit);
    EXPECT_LE(fs::file_size(path + ".1"), kLimit);
    EXPECT_FALSE(fs::exists(path + ".2")) << "one older file is kept, no more";
    // The newest lines, in order and whole, across the two files.
    std::vector<std::string> kept = LinesOf(path + ".1");
    for (const std::string& line : LinesOf(path)) kept.push_back(line);
    ASSERT_GT(kept.size(), 20u);
    int expected = kLines - static_cast<int>(kept.size());
    ASSERT_GT(expected, 0) << "the first lines went with the older turns";
    for (const std::string& line : kept) {
        EXPECT_TRUE(line.ends_with(" info: " + std::to_string(expected) + " " + tail)) << line;
        ++expected;
    }
    EXPECT_EQ(expected, kLines);

    // A line longer than the whole limit is still kept, alone in its file.
    const std::string huge(3 * kLimit, 'h');
    ASSERT_TRUE(log->Write(LogLevel::Error, huge));
    ASSERT_EQ(LinesOf(path).size(), 1u);
    EXPECT_TRUE(LinesOf(path)[0].ends_with(huge));
    ASSERT_TRUE(log->Write(LogLevel::Info, "after it"));
    EXPECT_EQ(LinesOf(path).size(), 1u) << "the next line starts a new file";
}

TEST(LogFileTest, AFullDiskClosesTheFileWithTheReason) {
    std::string error;
    auto log = LogFile::Open("/dev/full", 1 << 20, error);
    ASSERT_TRUE(log) << error;
    EXPECT_FALSE(log->Write(LogLevel::Info, "lost"));
    EXPECT_EQ(log->error(), "cannot write '/dev/full': No space left on device");
    EXPECT_FALSE(log->Write(LogLevel::Info, "refused")) << "a closed file takes no more lines";

    LogFolder folder;
    EXPECT_FALSE(LogFile::Open(folder.path, 1 << 20, error)) << "a folder is no log file";
    EXPECT_EQ(error, "cannot open '" + folder.path + "': Is a directory");
}

TEST(LogFileTest, TheLogWritesEveryLineToItsOpenFileWhileNoSinkTakesThem) {
    LogFolder folder;
    const std::string path = folder.File("game.log");
    std::string error;
    // Nothing on the console from here: the file alone is being tested.
    Log::SetConsoleLevel(LogLevel::Error);
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    EXPECT_EQ(Log::FilePath(), path);
    Log::Info("an ordinary line");
    Log::Warning("a warning line");
    {
        LogCapture capture;  // a sink takes the lines instead, as in every other test
        Log::Info("captured");
    }
    Log::CloseFile();
    Log::SetConsoleLevel(LogLevel::Info);
    Log::Info("after the file closed");  // to the console only
    EXPECT_EQ(Log::FilePath(), "");
    const std::vector<std::string> lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" info: an ordinary line"));
    EXPECT_TRUE(lines[1].ends_with(" warning: a warning line"));
}

TEST(LogFileTest, LinesFromBeforeTheFileOpenedStartItAndNoMoreThanTheCapAreKept) {
    LogFolder folder;
    const std::string path = folder.File("game.log");
    std::string error;
    Log::SetConsoleLevel(LogLevel::Error);
    Log::HoldForFile();
    const int logged = static_cast<int>(Log::kHeldLines) + 10;
    for (int i = 0; i < logged; ++i) Log::InfoF("before the file, ", i);
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    Log::Info("after it opened");
    Log::CloseFile();
    // A failed opening drops what was held: nothing of it reaches a later file.
    Log::HoldForFile();
    Log::Info("held, then dropped");
    EXPECT_FALSE(Log::OpenFile(folder.path, 1 << 20, error));
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20, error)) << error;
    Log::CloseFile();
    Log::SetConsoleLevel(LogLevel::Info);

    const std::vector<std::string> lines = LinesOf(path);
    ASSERT_EQ(lines.size(), Log::kHeldLines + 1);
    for (size_t i = 0; i < Log::kHeldLines; ++i)
        EXPECT_TRUE(lines[i].ends_with(" info: before the file, " + std::to_string(i))) << lines[i];
    EXPECT_TRUE(lines.back().ends_with(" info: after it opened"));
}

}  // namespace
}  // namespace sf
