// The programs end to end: `samples --sample X --screenshot` renders each sample offscreen
// and the picture must show what the sample's probes say (colours in known regions, glyphs
// in each text box); `stackfort --screenshot` writes a picture of the start-up scene, with
// the offscreen driver and under Xvfb.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the built programs as separate processes and judges them by their exit code and the
// picture they leave on disk. A sample also writes a JSON list of probes, rectangles with a colour
// and a tolerance, which are then checked pixel by pixel against its picture. The start-up scene
// has no probes and is checked for its size and for not being mostly dark. An old picture is
// deleted before each run, so that a program that writes nothing cannot pass on a leftover.
struct Picture {
    int width = 0, height = 0;
    // Four bytes per pixel, rows from the top down as stb_image delivers them.
    std::vector<uint8_t> rgba;
    bool Load(const std::string& path) {
        int comp = 0;
        // The final 4 asks for RGBA whatever the file holds; comp receives the file's own channel
        // count and is not used. A file that is missing or cannot be decoded gives null, and Load
        // returns false.
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &comp, 4);
        if (!data) return false;
        // Copied into the vector so that stb's buffer can be freed right here and the picture owns
        // its pixels.
        rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        stbi_image_free(data);
        return true;
    }
    /// Largest channel difference from (r, g, b) in 0..255 at x, y counted from the bottom.
    float Difference(int x, int yUp, float r, float g, float b) const {
        // Turns the bottom-up y into a stored row: in a picture 960 high, yUp = 0 reads row 959.
        // Nothing is range-checked, so callers must clamp x and y to the picture first.
        const uint8_t* p =
            &rgba[(static_cast<size_t>(height - 1 - yUp) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        // Alpha, the fourth byte, takes no part in the comparison.
        return std::max({std::fabs(p[0] - r), std::fabs(p[1] - g), std::fabs(p[2] - b)});
    }
};

// The program lies one folder below the build folder, so two steps up from its path lead there:
// build/app/stackfort gives build.
fs::path BuildDir() { return fs::path(STACKFORT_BINARY).parent_path().parent_path(); }
fs::path SamplesBinary() { return BuildDir() / "samples" / "samples"; }

int RunCommand(const std::string& command) {
    // The program's output is thrown away to keep the test log readable; callers print the command
    // on failure so that it can be run by hand.
    int rc = std::system((command + " >/dev/null 2>&1").c_str());
    // -1 means no shell could be started. Otherwise the exit code is taken out of the wait status,
    // and a command the shell cannot find comes back as 127.
    return rc == -1 ? -1 : WEXITSTATUS(rc);
}

// Per process: suites of two build folders may run at once on one machine.
fs::path Temp(const std::string& name) {
    return fs::temp_directory_path() / ("stackfort_" + std::to_string(getpid()) + "_" + name);
}

class SampleScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleScreenshot, ShowsWhatItsProbesExpect) {
    const std::string name = GetParam();
    ASSERT_TRUE(fs::exists(SamplesBinary())) << "build the samples program first: " << SamplesBinary();
    const fs::path png = Temp(name + ".png"), probes = Temp(name + ".json");
    fs::remove(png);
    const std::string cmd = "SDL_VIDEODRIVER=offscreen " + SamplesBinary().string() + " --sample " + name +
                            " --frames 20 --screenshot " + png.string() + " --probes " + probes.string();
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    Picture pic;
    ASSERT_TRUE(pic.Load(png.string()));
    nlohmann::json j = nlohmann::json::parse(std::ifstream(probes));
    EXPECT_EQ(pic.width, j["width"].get<int>());
    EXPECT_EQ(pic.height, j["height"].get<int>());
    // An empty list would run no checks below and pass for nothing.
    ASSERT_FALSE(j["probes"].empty());
    for (const auto& p : j["probes"]) {
        SCOPED_TRACE(p["name"].get<std::string>());
        // Probes are in fractional pixels counted from the bottom left. The start is clamped to 0
        // and the size rounded to at least one pixel, so a width of 0.2 still tests one column.
        const int x0 = std::max(0, static_cast<int>(std::lround(p["x"].get<float>())));
        const int y0 = std::max(0, static_cast<int>(std::lround(p["y"].get<float>())));
        const int x1 = std::min(pic.width, x0 + std::max(1, static_cast<int>(std::lround(p["w"].get<float>()))));
        const int y1 = std::min(pic.height, y0 + std::max(1, static_cast<int>(std::lround(p["h"].get<float>()))));
        // A region that starts beyond the right or top edge has its end clamped below its start
        // and fails here, instead of being skipped by the loops.
        ASSERT_LT(x0, x1) << "region off the picture";
        ASSERT_LT(y0, y1) << "region off the picture";
        // Colours and tolerance are stored as 0..1 and the pixels as 0..255, so a tolerance of 0.1
        // allows a difference of 25.5.
        const float r = p["r"].get<float>() * 255, g = p["g"].get<float>() * 255, b = p["b"].get<float>() * 255;
        const float tolerance = p["tolerance"].get<float>() * 255;
        float worst = 0;
        int differing = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float d = pic.Difference(x, y, r, g, b);
                worst = std::max(worst, d);
                differing += d > tolerance ? 1 : 0;
            }
        // A colour probe is decided by its worst pixel. For the other kinds the colour is the
        // background, and enough pixels must differ from it, which shows that something such as
        // text was drawn there.
        if (p["kind"] == "color")
            EXPECT_LE(worst, tolerance) << "every pixel of the region shows the colour";
        else
            EXPECT_GE(differing, p["minPixels"].get<int>()) << "the region has content";
    }
    fs::remove(png);
    fs::remove(probes);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleScreenshot,
                         ::testing::Values("meshes", "morph_instancing", "immediate", "particles", "interface"));

/// A portrait picture of the start-up scene, mostly not black.
void ExpectStartupPicture(const fs::path& png) {
    Picture pic;
    // A failed ASSERT leaves this helper but not the test that called it, so the files are still
    // removed there.
    ASSERT_TRUE(pic.Load(png.string()));
    EXPECT_EQ(pic.width, 540);
    EXPECT_EQ(pic.height, 960);
    // The start-up scene is drawn through its camera: not the black of an empty frame.
    int dark = 0;
    // A pixel is dark when its three channels add up to less than 30, so (10, 10, 10) no longer
    // counts. The limit is half of 540 * 960, or 259200 pixels.
    for (size_t i = 0; i < pic.rgba.size(); i += 4)
        dark += pic.rgba[i] + pic.rgba[i + 1] + pic.rgba[i + 2] < 30 ? 1 : 0;
    EXPECT_LT(dark, pic.width * pic.height / 2);
}

TEST(StackfortScreenshot, OffscreenDriverWritesTheStartupScene) {
    const fs::path png = Temp("startup_offscreen.png"), data = Temp("startup_data_offscreen");
    fs::remove(png);
    // The variable is set for this one command. The seed is fixed and the data folder is the
    // test's own, deleted at the end.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen " + std::string(STACKFORT_BINARY) + " --data-dir " +
                            data.string() + " --seed 1 --screenshot " + png.string();
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    ExpectStartupPicture(png);
    fs::remove(png);
    fs::remove_all(data);
}

TEST(StackfortScreenshot, XvfbWritesTheStartupScene) {
    // The shell's command -v fails when the tool cannot be found. The test is then skipped, not
    // failed, as the offscreen one does not need it.
    if (RunCommand("command -v xvfb-run") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = Temp("startup_xvfb.png"), data = Temp("startup_data_xvfb");
    fs::remove(png);
    // env -u drops any SDL_VIDEODRIVER inherited from the test's environment, which would
    // otherwise override SDL's own choice of driver. With -a xvfb-run looks for a free display
    // number, so parallel runs do not collide.
    const std::string cmd = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24' " +
                            std::string(STACKFORT_BINARY) + " --data-dir " + data.string() + " --seed 1 --screenshot " +
                            png.string();
    ASSERT_EQ(RunCommand(cmd), 0) << cmd;
    ExpectStartupPicture(png);
    fs::remove(png);
    fs::remove_all(data);
}

}  // namespace
