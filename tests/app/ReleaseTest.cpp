// What a release rests on: --version names the build's commit (unknown without git), and the
// install puts the game where it finds its own files: run from anywhere, the installed
// executable reads the installed content and font, never the source tree's; the launcher entry
// and its icons sit where desktops look for them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/ShippedLevels.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

/// Runs a shell command; returns stdout and stderr, sets the exit status.
std::string Shell(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 512> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
    status = pclose(p);
    return out;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReleaseTest, VersionPrintsTheVersionAndTheCommitItWasBuiltFrom) {
    int status = 0;
    const std::string out = test::RunStackfort("--version", status);
    EXPECT_EQ(status, 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, std::regex(R"(stackfort 0\.1\.0 \(commit ([0-9a-f]{12})(-modified)?\)\n)")))
        << out;
    // The source tree is a git work tree here: the hash is its commit's (or one it was built on).
    int gitStatus = 0;
    const std::string exists =
        Shell("git -C " STACKFORT_SOURCE_DIR " cat-file -t " + m[1].str() + " 2>/dev/null", gitStatus);
    if (gitStatus == 0) {
        EXPECT_EQ(exists, "commit\n");
    }
}

TEST(ReleaseTest, ASourceTreeWithoutGitOfItsOwnBuildsAsCommitUnknown) {
    // A release tarball unpacked on its own, or inside another repository (this build folder).
    TempDir alone;
    const fs::path inside = fs::path(STACKFORT_BUILD_DIR) / ("tarball-" + std::to_string(::getpid()));
    fs::create_directories(inside);
    for (const std::string& source : {alone.path, inside.string()}) {
        SCOPED_TRACE(source);
        const std::string output = source + "/BuildInfo.cpp";
        int status = 0;
        const std::string out =
            Shell(std::string("\"") + STACKFORT_CMAKE + "\" -DSOURCE_DIR=" + source +
                      " -DVERSION=0.1.0 -DOUTPUT=" + output + " -P " STACKFORT_SOURCE_DIR "/cmake/WriteBuildInfo.cmake",
                  status);
        ASSERT_EQ(status, 0) << out;
        const std::string text = ReadFile(output);
        EXPECT_TRUE(Has(text, R"(BuildCommit() { return "unknown"; })")) << text;
        EXPECT_TRUE(Has(text, R"(BuildVersion() { return "0.1.0"; })")) << text;
    }
    fs::remove_all(inside);
}

TEST(ReleaseTest, TheInstalledGameFindsItsContentAndFontFromAnyFolder) {
    TempDir prefix;
    int status = 0;
    std::string out = Shell(
        std::string("\"") + STACKFORT_CMAKE + "\" --install " STACKFORT_BUILD_DIR " --prefix " + prefix.path, status);
    ASSERT_EQ(status, 0) << out;

    // Where desktops and the game look.
    for (const char* file :
         {"bin/stackfort", "share/stackfort/content/levels/01-first.json", "share/stackfort/content/assets/waves.json",
          "share/stackfort/fonts/wqy-microhei.ttc", "share/applications/stackfort.desktop"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    for (int size : {32, 48, 64, 128, 256}) {
        const std::string icon = prefix / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                           "/apps/stackfort.png");
        const std::string png = ReadFile(icon);
        ASSERT_GT(png.size(), 24u) << icon;
        EXPECT_EQ(png.substr(1, 3), "PNG") << icon;
        // The header's width, big-endian at byte 16: each file is drawn at its folder's size.
        const int width = (static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]);
        EXPECT_EQ(width, size) << icon;
    }
    const std::string desktop = ReadFile(prefix / "share/applications/stackfort.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=stackfort\n", "\nIcon=stackfort\n",
                             "\nCategories=Game;"})
        EXPECT_TRUE(Has(desktop, line)) << line << "\n" << desktop;

    // Run from another folder, the installed game checks the installed content...
    TempDir elsewhere;
    const std::string game = (prefix / "bin/stackfort");
    const std::string here = "cd " + elsewhere.path + " && ";
    out = Shell(here + game + " --check-content", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "content ok: " + std::to_string(test::LevelFiles(STACKFORT_CONTENT_DIR).size()) + " levels"))
        << out;
    // ...and draws with the installed font.
    out =
        Shell(here + "SDL_VIDEODRIVER=offscreen " + game + " --frames 3 --data-dir data --screenshot shot.png", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "shot.png"));
    const std::string log = ReadFile(elsewhere / "data/stackfort.log");
    EXPECT_TRUE(Has(log, "interface font: " + (prefix / "share/stackfort/fonts/wqy-microhei.ttc"))) << log;
    EXPECT_TRUE(Has(log, "content " + (prefix / "share/stackfort/content"))) << log;

    // A fault in the installed content is the installed game's fault, so it reads no other.
    {
        std::ofstream broken(prefix / "share/stackfort/content/levels/01-first.json", std::ios::trunc);
        broken << "{";
    }
    out = Shell(here + game + " --check-content", status);
    EXPECT_NE(status, 0) << out;
    EXPECT_TRUE(Has(out, "in " + (prefix / "share/stackfort/content"))) << out;
}

}  // namespace
}  // namespace sf
