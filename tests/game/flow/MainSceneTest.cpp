// The main scene as the game builds it from the content folder: it opens on the first level
// ready to play; a level file that stops validating keeps the game on its level, shows why and
// writes no save, until the fix and a retry; the developer commands act through the game's paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DevCommands.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentErrorView.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/DeveloperCommands.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "support/TestWorld.h"
#include "tests/game/content/ContentCopy.h"

namespace sf {
namespace {

/// Passes everything to the test world's store and counts the writes.
class WriteCountingStore final : public IPreferenceStore {
public:
    // Keeps a reference, so the wrapped store must outlive this one. Reads go straight through and
    // are not counted.
    explicit WriteCountingStore(IPreferenceStore& inner) : _inner(inner) {}
    int32_t GetInt(std::string_view k, int32_t d) const override { return _inner.GetInt(k, d); }
    // Counts the call before passing it on, so even writing the value that is already there shows
    // up as a write.
    void SetInt(std::string_view k, int32_t v) override { ++writes, _inner.SetInt(k, v); }
    float GetFloat(std::string_view k, float d) const override { return _inner.GetFloat(k, d); }
    void SetFloat(std::string_view k, float v) override { ++writes, _inner.SetFloat(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override { return _inner.GetString(k, d); }
    void SetString(std::string_view k, std::string_view v) override { ++writes, _inner.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return _inner.HasKey(k); }
    void DeleteKey(std::string_view k) override { ++writes, _inner.DeleteKey(k); }
    void DeleteAll() override { ++writes, _inner.DeleteAll(); }
    // The comma expression counts the call and still returns the inner store's own result. Saves
    // are counted apart from writes, so a save with nothing changed is noticed too.
    bool Save() override { return ++saves, _inner.Save(); }
    int writes = 0;
    int saves = 0;

private:
    IPreferenceStore& _inner;
};

// Runs the game on a private copy of the content folder, so a test can break a level file and
// repair it without touching the real content. SetUp leaves the main scene open on its first
// level, with manager pointing at the level manager in use.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Load());
        // A test may edit the copied files after this Load and expects the next request for a
        // level to take the edit into account.
        library.SetWatch(true);
        // A returning player: the first level plays as an ordinary one, without its tutorial.
        world.prefs().SetInt("DataValue TutorialIsDone", 1);
        Scene& scene = world.scene();
        scene.GetOrAddSystem<EventSystem>();
        // The scenes must be registered before the next line can load one by its index.
        RegisterGameScenes(scene, library);
        scene.LoadSceneImmediate(0);
        // Quitting only raises a counter here, so the quit command can be tested without ending
        // the run.
        DeveloperCommands::Install([this] { ++quits; });
        world.Step(3);
        ASSERT_EQ(scene.activeSceneName(), "Main");
        manager = scene.FindObjectOfType<LevelManagerController>()->Current();
        ASSERT_NE(manager->CurrentLevel(), nullptr);
    }
    // The installed quit callback captures this fixture, so it has to be removed before the
    // fixture is destroyed. TearDown runs even when an assertion in SetUp has failed.
    void TearDown() override { DeveloperCommands::Uninstall(); }

    Level* CurrentLevel() const { return manager->CurrentLevel(); }
    ContentErrorView* ErrorView() { return world.scene().FindObjectOfType<ContentErrorView>(); }
    // Returns null both when no object has that name and when the object has no MyButton, so a
    // caller who is unsure of the button must check first.
    MyButton* Button(const char* name) {
        GameObject* obj = world.scene().Find(name);
        return obj ? obj->GetComponent<MyButton>() : nullptr;
    }

    // The content outlives the world: the scene's objects let go of it as they are destroyed.
    test::ContentCopy copy;
    // Built from the copy's folder, so copy has to be declared, and thereby constructed, before
    // it.
    ContentLibrary library{copy.dir()};
    TestWorld world;
    LevelManagerBase* manager = nullptr;
    int quits = 0;
};

TEST_F(MainSceneTest, ItOpensOnTheFirstLevelReadyToPlay) {
    EXPECT_EQ(CurrentLevel()->gameObject().name(), "Level 01-first");
    SceneUI* ui = world.scene().FindObjectOfType<SceneUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->GameWindow()->IsShown());
    EXPECT_TRUE(ui->GameWindow()->TapToPlayButton()->gameObject().activeInHierarchy());
    EXPECT_FALSE(ErrorView()->IsShown());
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
}

TEST_F(MainSceneTest, AFaultyLevelFileKeepsTheGameOnItsLevelAndWritesNoSaveUntilFixed) {
    // A Ref, not a plain pointer, because the test asks after the retry whether this level still
    // exists.
    Ref<Level> playing(CurrentLevel());
    const std::string good = copy.Read("levels/02-bridge.json");
    // Takes the StartPoint away from a route, so the route now begins with a waypoint of another
    // type. The file is still there; it just no longer validates.
    copy.Edit("levels/02-bridge.json", R"({ "type": "StartPoint", "position": [16, 19] },)", "");

    WriteCountingStore store(world.prefs());
    // The counting store is in place only for the two refused loads, so the zero counts below
    // speak of them alone.
    PlayerPrefs::SetStore(&store);
    EXPECT_FALSE(DeveloperCommands::LoadLevel(world.scene(), 1));
    // The saved index is still 0 and that level's own file is intact, yet this load must be
    // refused as well: a fault in one level file also holds back the reload of another.
    manager->LoadLevel();  // what continue and restart ask for
    world.Step(5);
    // The counting store is a local, so the world's store goes back before the test ends, and
    // before the retry, whose writes are not to be counted.
    PlayerPrefs::SetStore(&world.prefs());

    EXPECT_TRUE(playing.IsValid());
    EXPECT_EQ(CurrentLevel(), playing.Get());
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.saves, 0);
    ASSERT_TRUE(ErrorView()->IsShown());
    // The message names the file, then the place in it, counted from zero: /routes/1/waypoints/0
    // is the first waypoint of the second route.
    EXPECT_NE(ErrorView()->message().find(
                  "levels/02-bridge.json: /routes/1/waypoints/0/type: a route starts with a StartPoint"),
              std::string::npos)
        << ErrorView()->message();

    copy.Write("levels/02-bridge.json", good);
    ASSERT_NE(Button(ContentErrorView::kRetryButtonName), nullptr);
    // Goes through the button the player would use. The repaired file alone changes nothing on
    // screen: the retry is what replaces the level and hides the message.
    Button(ContentErrorView::kRetryButtonName)->ClickButton();
    world.Step(2);
    EXPECT_FALSE(playing.IsValid()) << "the retry loads the level afresh";
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_FALSE(ErrorView()->IsShown());
}

TEST_F(MainSceneTest, DeveloperCommandsActThroughTheGame) {
    struct Case {
        const char* what;
        const char* command;
        nlohmann::json args;
        std::function<void()> check;
    };
    // The cases share one world and run in order. The negative amount relies on the 250 added
    // before it, and goto runs while the first level is still loaded. For the index past the list,
    // a list of 5 levels would ask for 7 and end at 4.
    const Case cases[] = {
        {"money adds and writes the wallet",
         "money",
         {{"amount", 250}},
         [&] {
             EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 250);
             EXPECT_EQ(world.prefs().GetInt("DataValue Money", -1), 250);
         }},
        {"a negative amount changes nothing",
         "money",
         {{"amount", -40}},
         [&] { EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 250); }},
        {"goto puts the character on the object",
         "goto",
         {{"object", "WayPoint1"}},
         [&] {
             const Vec3 at = CurrentLevel()->player()->transform().position();
             EXPECT_NEAR(at.x, -13, 1e-3f);
             EXPECT_NEAR(at.z, 8, 1e-3f);
         }},
        {"level loads that index",
         "level",
         {{"index", 1}},
         [&] {
             EXPECT_EQ(CurrentLevel()->gameObject().name(), "Level 02-bridge");
             EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
         }},
        {"an index past the list loads the last level",
         "level",
         {{"index", static_cast<int>(library.levels().levels.size()) + 2}},
         [&] { EXPECT_EQ(Statistics::CurrentLevelIndex(), static_cast<int>(library.levels().levels.size()) - 1); }},
        {"quit asks the run to end", "quit", nlohmann::json::object(), [&] { EXPECT_EQ(quits, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative amount is refused before the command runs (its arguments are checked).
        const bool refused = c.command == std::string("money") && c.args.value("amount", 0) < 0;
        // Run reports whether the command was accepted, so false is expected for the amount of -40
        // alone.
        EXPECT_EQ(DevCommands::Run(c.command, c.args), !refused);
        world.Step(2);
        c.check();
    }
}

TEST_F(MainSceneTest, ALevelJumpFromTheLossWindowClearsIt) {
    SceneUI* ui = world.scene().FindObjectOfType<SceneUI>();
    // Swaps the windows directly in place of playing to a loss, since only the state of the
    // interface matters here.
    ui->GameWindow()->Enable(false, 0, 0);
    ui->LosingWindow()->Enable(true, 0, 0);
    world.Step(2);
    ASSERT_TRUE(ui->LosingWindow()->IsShown());
    EXPECT_TRUE(DevCommands::Run("level", {{"index", 1}}));
    world.StepSeconds(1.0f);
    EXPECT_FALSE(ui->LosingWindow()->IsShown());
    EXPECT_TRUE(ui->GameWindow()->IsShown());
}

// A developer jump back to the first level while its tutorial is not done runs the tutorial but
// keeps the saved wallet: emptied, its win saved the tutorial's 200 over the player's 5,000.
TEST_F(MainSceneTest, AJumpBackToTheTutorialKeepsTheSavedWallet) {
    // Undoes what SetUp stored for a returning player, so the first level runs its tutorial again.
    Tutorial::IsDone().SetValue(false);
    EXPECT_TRUE(DevCommands::Run("money", {{"amount", 5000}}));
    for (const char* way : {"the level command", "the panel's level step"}) {
        SCOPED_TRACE(way);
        // Each pass first leaves for index 1, so the return to 0 is a real jump the second time
        // too.
        ASSERT_TRUE(DevCommands::Run("level", {{"index", 1}}));
        world.Step(2);
        ASSERT_EQ(Statistics::CurrentLevelIndex(), 1);
        // Tells the two ways apart by the letter after "the ": 'l' in "the level command", 'p' in
        // "the panel's level step". Rewording either text can send the loop down the wrong branch.
        if (way[4] == 'l')
            ASSERT_TRUE(DevCommands::Run("level", {{"index", 0}}));
        else
            ASSERT_TRUE(DeveloperCommands::StepLevel(world.scene(), -1));
        world.Step(2);
        ASSERT_EQ(CurrentLevel()->gameObject().name(), "Level 01-first");
        auto* spawner = CurrentLevel()->GetComponentInChildren<EnemySpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_TRUE(spawner->IsTutorialSpawner) << "the tutorial runs";
        EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Money), 5000);
        EXPECT_EQ(world.prefs().GetInt("DataValue Money", -1), 5000);
    }
}

TEST_F(MainSceneTest, KillEnemiesKillsEveryLivingEnemyThroughTheDamagePath) {
    Button("TapToPlayButton")->OnPointerDown();
    world.Step();
    // The first lift of the finger outside the interface starts the waves.
    world.FingerDown({540, 800});
    world.Step(2);
    world.FingerUp();
    auto living = [this] {
        int n = 0;
        // Dead enemies may still be found in the scene, so counting objects alone would give too
        // many.
        for (Enemy* enemy : world.scene().FindObjectsOfType<Enemy>()) n += enemy->IsDead() ? 0 : 1;
        return n;
    };
    ASSERT_GT(world.StepUntil([&] { return living() >= 2; }, 10), 0);
    // Taken before the command, since nothing is left to count afterwards. The check that follows
    // needs no Step, so the kills must take effect within the command.
    const int killed = living();
    EXPECT_TRUE(DevCommands::Run("kill_enemies"));
    EXPECT_EQ(living(), 0);
    // Each kill takes one point off the bar: with 2 killed it stands at its maximum minus 2. This
    // holds because no enemy has died before the command.
    EXPECT_EQ(CurrentLevel()->levelProgress().CurrentValue,
              CurrentLevel()->levelProgress().maxValue() - static_cast<float>(killed))
        << "each kill reaches the level's bar";
}

// The wave line under the bars: the first of the level's waves from the start (a returning
// player's first level starts its first wave itself), the next once the first is wiped out.
TEST_F(MainSceneTest, TheWaveLineSaysWhichOfTheLevelsWavesIsInPlay) {
    SceneUI* ui = world.scene().FindObjectOfType<SceneUI>();
    ASSERT_NE(ui, nullptr);
    // The line counts from one while WaveIndex counts from zero, so index 0 reads as wave 1.
    EXPECT_EQ(ui->GameWindow()->WaveLine(), "WAVE 1/2");
    Button("TapToPlayButton")->OnPointerDown();
    world.Step();
    auto* spawner = CurrentLevel()->GetComponentInChildren<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    // The condition also acts: each time it is checked it kills whoever is alive, so enemies that
    // appear later in the wave die too. It stops once the index reaches 1, or fails after 60
    // seconds.
    ASSERT_GT(world.StepUntil(
                  [&] {
                      DevCommands::Run("kill_enemies");
                      return spawner->WaveIndex() == 1;
                  },
                  60),
              0);
    EXPECT_EQ(ui->GameWindow()->WaveLine(), "WAVE 2/2") << "the next wave starts (its countdown) at once";
}

TEST_F(MainSceneTest, GotoWithoutAnObjectThatIsThereSaysSoAndLeavesTheCharacter) {
    const Vec3 before = CurrentLevel()->player()->transform().position();
    LogCapture log;
    // The command is still accepted, as its arguments are well formed; the missing object shows
    // only in the log.
    EXPECT_TRUE(DevCommands::Run("goto", {{"object", "NoSuchObject"}}));
    EXPECT_TRUE(log.Contains("developer command goto: no active object is named 'NoSuchObject'", LogLevel::Error));
    world.Step();
    const Vec3 at = CurrentLevel()->player()->transform().position();
    EXPECT_NEAR(at.x, before.x, 1e-3f);
    EXPECT_NEAR(at.z, before.z, 1e-3f);
}

// No name is found in every level, so goto without one goes to the level's first pay zone.
TEST_F(MainSceneTest, GotoWithoutANameGoesToTheFirstPayZone) {
    GameObject* zone = world.scene().Find("BulletPayZone");
    ASSERT_NE(zone, nullptr);
    // Covers both ways of giving no name: the argument left out and the argument empty.
    for (const nlohmann::json& args : {nlohmann::json::object(), nlohmann::json{{"object", ""}}}) {
        SCOPED_TRACE(args.dump());
        // Sends the character to a different zone first, so arriving at BulletPayZone is a real
        // move in both passes. The log capture starts after this, so this command's own messages
        // stay out of the checks.
        DevCommands::Run("goto", {{"object", "CannonPayZone"}});
        world.Step();
        LogCapture log;
        EXPECT_TRUE(DevCommands::Run("goto", args));
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_TRUE(log.Contains("going to the first pay zone, BulletPayZone", LogLevel::Info));
        world.Step();
        const Vec3 at = CurrentLevel()->player()->transform().position();
        // Only the ground position is compared; the height may differ from the zone's.
        EXPECT_NEAR(at.x, zone->transform().position().x, 1e-3f);
        EXPECT_NEAR(at.z, zone->transform().position().z, 1e-3f);
    }
}

}  // namespace
}  // namespace sf
