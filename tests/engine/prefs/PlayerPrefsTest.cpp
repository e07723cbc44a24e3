// The facade must reach whichever store the game selected, and fall back cleanly when none is.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The fallback store lives as long as the process, so clear what earlier tests left.
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(PlayerPrefsTest, SelectedStoreGetsTheCallsAndNullGoesBackToTheFallback) {
    PlayerPrefs::SetInt("lives", 1);

    MemoryPreferenceStore chosen;
    PlayerPrefs::SetStore(&chosen);
    EXPECT_EQ(&PlayerPrefs::Store(), &chosen);
    EXPECT_FALSE(PlayerPrefs::HasKey("lives"));
    PlayerPrefs::SetInt("lives", 2);
    PlayerPrefs::SetString("name", "Ada");
    EXPECT_EQ(chosen.GetInt("lives", 0), 2);
    EXPECT_EQ(chosen.GetString("name", ""), "Ada");

    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(chosen.HasKey("lives"));
}

TEST_F(PlayerPrefsTest, SaveReachesTheSelectedStoreAndReportsItsResult) {
    TempDir dir;
    TempDir::Write(dir / "file", "in the way");
    struct Case {
        const char* name;
        std::filesystem::path path;
        bool saved;
    };
    const Case cases[] = {
        {"usable file", dir / "prefs.db", true},
        {"unusable path", dir / "file" / "prefs.db", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SqlitePreferenceStore store(c.path);
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::SetFloat("volume", 0.5f);
        EXPECT_EQ(PlayerPrefs::Save(), c.saved);
        // Read while `store` is still open, so only Save() can have written it.
        EXPECT_EQ(SqlitePreferenceStore(c.path).HasKey("volume"), c.saved);
        PlayerPrefs::SetStore(nullptr);
    }
}

}  // namespace
}  // namespace sf
