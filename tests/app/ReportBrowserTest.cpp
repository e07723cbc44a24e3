// The autoplay report opened in a real headless Chromium from disk, nothing fetched: it lays
// out and draws. Skipped where Chromium is not installed (STACKFORT_WITH_CHROMIUM=1 bash
// tools/install-deps.sh installs it).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

std::string FindChromium() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return name;
    }
    return {};
}

TEST(ReportBrowserTest, ChromiumDrawsTheReportFromDisk) {
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed; STACKFORT_WITH_CHROMIUM=1 bash tools/install-deps.sh installs it";
    test::TempDir dir;
    int status = 0;
    const std::string out = test::RunStackfort("--headless --content " STACKFORT_SOURCE_DIR
                                               "/content --reset-progress --seed 1 --autoplay careful --levels 2 "
                                               "--data-dir " +
                                                   (dir / "data") + " --report " + (dir / "report.html"),
                                               status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    // As root Chromium runs only without its sandbox.
    const std::string flags = std::string(geteuid() == 0 ? "--no-sandbox " : "") +
                              "--headless --disable-gpu --no-first-run --disable-background-networking "
                              "--disable-component-update --disable-sync --user-data-dir=" +
                              (dir / "profile") + " --window-size=1000,1400 ";
    const std::string page = "file://" + (dir / "report.html");
    const std::string shot = "timeout 120 " + chromium + " " + flags + "--screenshot=" + (dir / "report.png") + " " +
                             page + " >" + (dir / "chromium.log") + " 2>&1";
    ASSERT_EQ(std::system(shot.c_str()), 0) << shot;
    std::ifstream png(dir / "report.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // A page of plots, not a blank one: a white 1000 x 1400 screenshot packs to a few kB.
    EXPECT_GT(bytes.size(), 20000u);

    // The document Chromium built holds the table and every plot.
    const std::string dump =
        "timeout 120 " + chromium + " " + flags + "--dump-dom " + page + " >" + (dir / "dom.html") + " 2>/dev/null";
    ASSERT_EQ(std::system(dump.c_str()), 0) << dump;
    std::ifstream in(dir / "dom.html");
    const std::string dom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t plots = 0;
    for (size_t at = dom.find("<svg"); at != std::string::npos; at = dom.find("<svg", at + 1)) ++plots;
    EXPECT_EQ(plots, 10u) << dom.substr(0, 500);
    EXPECT_NE(dom.find("<table>"), std::string::npos);
}

}  // namespace
}  // namespace sf
