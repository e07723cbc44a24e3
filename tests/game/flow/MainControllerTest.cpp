// The game flow over real levels and the real interface: tap to play, the end of a level
// showing its window (only the first end counts), restarts, the wallet restored after a lost
// attempt and saved before the next level is created, and level changes waiting for the ad.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/MainController.h"
#include "game/flow/PrefabBasedLevelHolder.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/flow/PrefabsContainer.h"
#include "game/input/TouchInput.h"
#include "game/saves/Statistics.h"
#include "game/services/IPublisherServices.h"
#include "game/services/MyAnalyticsManager.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/ResourceViewTemplates.h"
#include "game/ui/SceneUI.h"
#include "game/ui/UiSprite.h"
#include "game/ui/VictoryWindow.h"
#include "game/ui/WindowTemplates.h"
#include "support/TestWorld.h"
#include "tests/game/flow/LevelFixture.h"

namespace sf::test {
namespace {

// The scene's counters are built from the addresses of these two objects, so they sit at namespace
// scope, where they outlive each MainScene a test creates.
const ResourceData kMoney(ResourceType::Money, 0, "coin", "coin");
const ResourceData kResource2(ResourceType::Resource2, 0, "bullet", "bullet");
// The key under which the store keeps the money count. Tests read it with a default of -1, so a
// count that was never saved cannot pass for a saved 0.
constexpr const char* kMoneyKey = "DataValue Money";

/// An ad service that keeps the continuation until the test closes the ad.
class HeldAds final : public IPublisherServices {
public:
    void StartLauncher() override {}
    void SetUserId(std::string) override {}
    void OpenMediationDebugger() override {}
    // Takes the continuation without calling it, so whatever the caller put off stays undone until
    // Close. There is one slot: a second request before Close would replace the first
    // continuation, though both placements stay recorded.
    void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override {
        placements.emplace_back(placement);
        pending = std::move(onClosed);
    }
    bool IsInterstitialReady() const override { return true; }
    void Close() {
        // The continuation moves to a local and the slot is emptied before the call. If it asks
        // for another ad while it runs, that new request lands in pending and survives. A second
        // Close finds an empty slot and does nothing.
        auto fn = std::move(pending);
        // A moved-from std::function is in an unspecified state, so only this assignment makes the
        // slot reliably empty.
        pending = nullptr;
        if (fn) fn();
    }
    std::vector<std::string> placements;
    std::function<void()> pending;
};

/// The main scene: interface, counters, level manager under its controller, flow controller,
/// over two small levels of one wave of `enemies`.
class MainScene {
public:
    // Fills the container with both level templates before the scene is built, because the manager
    // created in Build gets a pointer to that container and loads from it during the first steps.
    explicit MainScene(int enemies = 2, bool touchStartsWaves = false) : scene(world.scene()) {
        scene.GetOrAddSystem<EventSystem>();
        for (int i = 0; i < 2; ++i) {
            Template level =
                templates.Make("L" + std::to_string(i), {.waves = {enemies}, .touchStartsWaves = touchStartsWaves});
            // Records what the store holds the moment each level is created.
            container.levels.push_back({level.name, [this, i, build = level.build](GameObject& root) {
                                            // Runs before the level is built, so the entry shows
                                            // what had been saved by then and not what the level's
                                            // own objects write. The index and the inner build
                                            // function are captured by value because both loop
                                            // variables are gone when the template is used.
                                            storedMoneyAtCreation.push_back(PlayerPrefs::GetInt(kMoneyKey, -1));
                                            build(root);
                                            // Comes after build, which is what puts the Level on
                                            // the root. Each index gets its own colours, so a test
                                            // can tell from the window which level's pictures it
                                            // shows.
                                            root.GetComponent<Level>()->SetProgressBarImages(BarOf(i), BottomOf(i));
                                        }});
        }
        // The whole scene is made in one Build call, so the holder, container, windows and
        // controllers are connected to each other before the first Step runs.
        scene.Build([&] {
            ui = scene.Instantiate(WindowTemplates::SceneUITemplate())->GetComponent<SceneUI>();
            scene.Instantiate(ResourceViewTemplates::ResourceViewTemplate({&kMoney, &kResource2}));
            auto* holder = world.Create("LevelHolder")->AddComponent<PrefabBasedLevelHolder>();
            GameObject* managerObj = world.Create("LevelManager");
            manager = managerObj->AddComponent<PrefabBasedLevelManager>();
            manager->SetLevelParent(holder);
            manager->SetPrefabsContainer(&container);
            // Added to the object that already carries the configured manager.
            // LevelManagerController adds a manager of its own when its object has none, and that
            // one would know neither the holder nor the container.
            auto* controller = managerObj->AddComponent<LevelManagerController>();
            main = world.Create("MainController")->AddComponent<MainController>();
            main->SetSceneUI(ui);
            main->SetLevelManagerController(controller);
        });
        world.Step(2);  // start-up, then the level's own start
    }
    // A test's HeldAds is declared after its MainScene and so is destroyed first. Clearing the
    // static pointer here, before the world member goes, keeps later code from calling an ad
    // service that no longer exists.
    ~MainScene() { IPublisherServices::SetCurrent(nullptr); }

    /// Each level's own bar pictures.
    static UiSprite BarOf(int level) {
        return {ImageShape::RoundedRect, level == 0 ? Color::Hex(0xff0000) : Color::Hex(0x00ff00)};
    }
    static UiSprite BottomOf(int level) {
        return {ImageShape::Rect, level == 0 ? Color::Hex(0x220000) : Color::Hex(0x002200)};
    }
    static UiSprite SpriteOf(const Image& image) { return {image.shape, image.color()}; }

    // The result changes with each load, so tests fetch it again after a level change and keep an
    // earlier pointer only to compare with.
    Level* level() const { return manager->CurrentLevel(); }
    /// Waits for the button to take input, as a player must, then taps it like a script's "press".
    void Press(MyButton* button) {
        Button* platform = button->gameObject().GetComponent<Button>();
        // Both the platform button and the game's wrapper must accept input. The wait gives up
        // after 3 seconds without failing; the assertion on the next line then reports the button
        // by name. That assertion leaves only this helper, so the calling test goes on.
        world.StepUntil([&] { return platform->IsInteractable() && button->IsInteractable(); }, 3);
        ASSERT_TRUE(platform->Press()) << button->gameObject().name();
    }
    void TapToPlay() {
        // Unlike Press, this does not wait for the button to become interactable and ignores the
        // result, so a caller learns of a refused tap only from what follows.
        ui->GameWindow()->TapToPlayButton()->gameObject().GetComponent<Button>()->Press();
        world.Step();
    }
    // Only begins the loss: the damage brings the base down at once, but the level reports its end
    // about 3 seconds later, so callers must step the world before they look for the losing
    // window.
    void Lose() { LevelParts(*level()).building->TryKillMe(100000); }
    // Wipes out the level's single wave, which begins the win. The end is reported about 4 seconds
    // later, so callers step the world after this as well.
    void SpawnAndKillAll(int enemies) {
        LevelParts parts(*level());
        parts.SpawnWave(world, enemies);
        parts.Kill(enemies);
    }
    int Money() const { return ResourceHandler::GetResourceCount(ResourceType::Money); }

    TestWorld world;
    // Bound to a member of world in the constructor's initializer list, so world must stay
    // declared above it.
    Scene& scene;
    LevelTemplates templates;
    PrefabsContainer container;
    SceneUI* ui = nullptr;
    PrefabBasedLevelManager* manager = nullptr;
    MainController* main = nullptr;
    // One entry for each level created, the first one included; -1 means that no money had been
    // saved yet. back() belongs to the latest creation.
    std::vector<int> storedMoneyAtCreation;
};

TEST(MainControllerTest, ALoadedLevelShowsTheGameWindowWithTapToPlayAndFullBars) {
    MainScene m;
    EXPECT_EQ(m.scene.targetFrameRate(), 60) << "frames per second the game asks for";
    ASSERT_NE(m.level(), nullptr);
    m.world.StepSeconds(0.5f);
    GameWindow* game = m.ui->GameWindow();
    EXPECT_TRUE(game->IsShown());
    EXPECT_FALSE(m.ui->VictoryWindow()->IsShown());
    EXPECT_TRUE(game->TapToPlayButton()->gameObject().activeSelf());
    EXPECT_EQ(game->progressImage()->fillAmount(), 1.0f) << "the level's first values reach the window";
    EXPECT_EQ(game->hitPointsImage()->fillAmount(), 1.0f);
    EXPECT_EQ(MyAnalyticsManager::levelCurrentName(), "0");
    EXPECT_EQ(MainScene::SpriteOf(*game->progressImage()), MainScene::BarOf(0)) << "the level's own bar";

    m.TapToPlay();
    EXPECT_TRUE(m.level()->LevelStarted());
    EXPECT_FALSE(game->TapToPlayButton()->gameObject().activeSelf());
    LevelParts parts(*m.level());
    parts.SpawnWave(m.world, 2);
    parts.Kill(1);
    // One of the wave's two enemies is dead, so one part of two is left: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(game->progressImage()->fillAmount(), 0.5f);
}

TEST(MainControllerTest, AControllerThatGoesLeavesNoListenerOnTheWindowsTheManagerOrTheLevel) {
    MainScene m;
    Level* level = m.level();
    // Each entry counts the listeners of one event through a function, so the same lookup can run
    // before and after the controller is destroyed. The level's own events are reached through the
    // pointer kept above, as the level outlives the controller.
    const std::pair<const char*, std::function<int()>> events[] = {
        {"tap to play", [&] { return m.ui->GameWindow()->TapToPlayButton()->OnPointerDownAction.Count(); }},
        {"restart in game", [&] { return m.ui->GameWindow()->RestartButton()->OnClick.Count(); }},
        {"continue", [&] { return m.ui->VictoryWindow()->ContinueButton()->OnClick.Count(); }},
        {"restart after a loss", [&] { return m.ui->LosingWindow()->RestartButton()->OnClick.Count(); }},
        {"level loaded", [&] { return m.manager->OnLevelLoaded.Count(); }},
        {"level completed", [&] { return m.manager->OnLevelCompleted.Count(); }},
        {"level not passed", [&] { return m.manager->OnLevelNotPassed.Count(); }},
        {"progress", [&] { return level->OnProgressUpdated.Count(); }},
        {"hit points", [&] { return level->OnHitPointsUpdated.Count(); }},
    };
    std::vector<int> before;
    for (const auto& [name, count] : events) before.push_back(count());
    m.scene.Destroy(&m.main->gameObject());
    m.world.Step();
    // Expects one listener fewer, not zero, since other objects may listen to the same events. A
    // count that stayed equal would mean the controller left its own listener behind.
    for (size_t i = 0; i < std::size(events); ++i) EXPECT_EQ(events[i].second(), before[i] - 1) << events[i].first;

    // What is left still works and reaches nobody that is gone.
    m.TapToPlay();
    EXPECT_FALSE(level->LevelStarted()) << "nobody started the level";
    // The loss still runs to its end with no flow controller: 3.5 seconds cover its 3 seconds, and
    // the manager must keep the same level because nobody asks it to load another.
    m.Lose();
    m.world.StepSeconds(3.5f);
    EXPECT_EQ(m.manager->CurrentLevel(), level);
}

TEST(MainControllerTest, NoLiftOfTheFingerStartsAWaveBeforeTapToPlay) {
    // Points of the top strip that the tap-to-play button leaves uncovered, clear of its controls.
    const Vec2 points[] = {{540, 1520}, {960, 1560}};
    for (Vec2 point : points) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        // The second argument makes a lift of the finger start waves in this level. Without it the
        // check for no wave before tap to play would pass for the wrong reason.
        MainScene m(2, true);
        LevelParts parts(*m.level());
        int lifts = 0;
        TouchInput::Instance()->OnTouchEnded.Add(&lifts, [&lifts] { ++lifts; });

        m.world.FingerDown(point);
        m.world.Step(3);
        m.world.FingerUp();
        // Gives a wave that was wrongly started a full second to put its enemies into the world
        // before the list is checked.
        m.world.StepSeconds(1);
        // Guards the checks below: had the interface swallowed the touch, no wave would start
        // either, and the test would prove nothing.
        ASSERT_EQ(lifts, 1) << "the touch reaches the world, not the interface";
        EXPECT_FALSE(m.level()->LevelStarted());
        EXPECT_TRUE(parts.spawner->InWaveEnemies().empty()) << "a wave started before tap to play";

        // After tap to play, the next lift of the finger starts the first wave.
        m.TapToPlay();
        m.world.FingerDown(point);
        m.world.Step(3);
        m.world.FingerUp();
        // The wave counts as started once both of its enemies are in play, within 2 seconds; index
        // 0 on the next line shows that the earlier lift did not use up a wave.
        EXPECT_GT(m.world.StepUntil([&] { return parts.spawner->InWaveEnemies().size() == 2; }, 2), 0);
        EXPECT_EQ(parts.spawner->WaveIndex(), 0);
    }
}

// The corner button asks "Restart the level?" once play has started (before, it does nothing);
// NO keeps the level as it is, YES restarts it.
TEST(MainControllerTest, TheGameWindowsRestartAsksOnceAndOnlyYesRestarts) {
    struct Case {
        const char* what;
        bool tapped;
        const char* answer;  ///< nullptr: none asked for
        bool restarts;
    };
    const Case cases[] = {
        {"before tap to play", false, nullptr, false},
        {"answered no", true, "no", false},
        {"answered yes", true, "yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainScene m;
        GameWindow* window = m.ui->GameWindow();
        Level* before = m.level();
        if (c.tapped) m.TapToPlay();
        // The press itself must go through in all three cases, even before tap to play; what
        // differs is whether the window then asks its question.
        m.Press(window->RestartButton());
        m.world.Step(2);
        EXPECT_EQ(window->IsAskingToRestart(), c.tapped);
        EXPECT_EQ(m.level(), before) << "the question alone restarts nothing";
        EXPECT_FALSE(MyAnalyticsManager::IsRestart());
        if (c.answer) {
            m.Press(std::string(c.answer) == "yes" ? window->RestartYesButton() : window->RestartNoButton());
            m.world.Step(2);
            EXPECT_FALSE(window->IsAskingToRestart()) << "answered, the question goes";
        }
        // The old level may be destroyed by now, so only its address is compared. The new level is
        // built while the old one still exists, so the two addresses cannot coincide.
        EXPECT_EQ(m.level() != before, c.restarts);
        EXPECT_EQ(MyAnalyticsManager::IsRestart(), c.restarts);
        EXPECT_EQ(m.level()->gameObject().name(), "L0") << "a restart loads the same level";
    }
}

TEST(MainControllerTest, OnlyTheFirstEndOfALevelShowsItsWindow) {
    struct Case {
        const char* name;
        float killAt;  ///< seconds after tap to play; the win ends 4.0 s later
        float loseAt;  ///< the loss ends 3.0 s later
        bool won;
    };
    const Case cases[] = {
        {"the base falls during the win", 0, 0.5f, false},  // loss ends at 3.5, before the win's 4.0
        {"the base falls late in the win", 0, 1.5f, true},  // win ends at 4.0, before the loss's 4.5
        {"the last kill during the loss", 0.2f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainScene m;
        m.TapToPlay();
        LevelParts parts(*m.level());
        parts.SpawnWave(m.world, 2);
        // Drops whatever the tap to play and the spawning played, so the count at the bottom
        // covers only the end of the level.
        Haptics::ClearPlayed();
        const bool killFirst = c.killAt <= c.loseAt;
        if (killFirst)
            parts.Kill(2);
        else
            m.Lose();
        // Waits for the gap between the two starts, whichever comes first. In the third case the
        // loss starts at 0 and ends at 3.0, while the kill 0.2 seconds later would end the win at
        // 4.2, so the loss counts.
        m.world.StepSeconds(killFirst ? c.loseAt - c.killAt : c.killAt - c.loseAt);
        if (killFirst)
            m.Lose();
        else
            parts.Kill(2);
        // Long enough for both sequences to finish in each case: the longest remainder is the
        // third case's win, 4.0 seconds after the second event. The later end therefore does
        // arrive and has to be ignored.
        m.world.StepSeconds(6);
        EXPECT_EQ(m.ui->VictoryWindow()->IsShown(), c.won);
        EXPECT_EQ(m.ui->LosingWindow()->IsShown(), !c.won);
        EXPECT_FALSE(m.ui->GameWindow()->IsShown());
        EXPECT_EQ(Statistics::PlayerLevel(), c.won ? 2 : 1);
        int selections = 0;
        for (HapticPreset p : Haptics::played()) selections += p == HapticPreset::Selection ? 1 : 0;
        // Exactly one, whichever window is shown: a second end that still got through would add
        // another.
        EXPECT_EQ(selections, 1);
    }
}

TEST(MainControllerTest, RestartingALostAttemptPutsTheWalletBackToItsTapToPlayValueAndSavesIt) {
    MainScene m;
    // The last argument asks for the count to be saved at once. Money is therefore 100 both in
    // memory and in the store when play starts, which is the value the restart must bring back.
    ResourceHandler::AddResource(ResourceType::Money, 100, true);
    ResourceHandler::AddResource(ResourceType::Resource2, 7, true);
    m.TapToPlay();
    ResourceHandler::AddResource(ResourceType::Money, 55, false);                       // pickups, not saved yet
    ASSERT_TRUE(ResourceHandler::TrySubtractResource(ResourceType::Money, 30, false));  // a payment
    m.Lose();
    // Three seconds for the loss, then the window's own delay, then a small margin so the check
    // does not fall on the very frame of the change.
    m.world.StepSeconds(3.0f + m.ui->LosingWindow()->showDelay() + 0.1f);
    ASSERT_TRUE(m.ui->LosingWindow()->IsShown());

    // At this point the wallet holds 100 + 55 - 30 = 125. The press puts it back, saves it and
    // creates the level within the same call, so the checks below need no Step.
    m.Press(m.ui->LosingWindow()->RestartButton());
    EXPECT_EQ(m.Money(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(kMoneyKey, -1), 100);
    EXPECT_EQ(ResourceHandler::GetResourceCount(ResourceType::Resource2), 0) << "other kinds are reset";
    EXPECT_EQ(PlayerPrefs::GetInt("DataValue Resource2", -1), 0);
    EXPECT_EQ(m.storedMoneyAtCreation.back(), 100) << "saved before the level was created again";
    m.world.Step(2);
    EXPECT_EQ(m.level()->gameObject().name(), "L0");
    EXPECT_FALSE(m.ui->LosingWindow()->IsShown());
    EXPECT_TRUE(m.ui->GameWindow()->canvas()->enabled());
}

TEST(MainControllerTest, ContinuingSavesTheWalletBeforeTheNextLevelIsCreated) {
    MainScene m;
    m.TapToPlay();
    m.SpawnAndKillAll(2);
    m.world.StepSeconds(4.0f + m.ui->VictoryWindow()->showDelay() + 0.1f);
    ASSERT_TRUE(m.ui->VictoryWindow()->IsShown());
    // Goes into memory only, which leaves the store 25 behind the wallet.
    ResourceHandler::AddResource(ResourceType::Money, 25, false);  // after the win's own save
    const int wallet = m.Money();
    // Makes sure the store really is behind. If the two were equal here, the check on the value
    // stored at creation would pass even if continuing saved nothing.
    ASSERT_NE(PlayerPrefs::GetInt(kMoneyKey, -1), wallet);

    m.Press(m.ui->VictoryWindow()->ContinueButton());
    EXPECT_EQ(m.storedMoneyAtCreation.back(), wallet);
    EXPECT_EQ(m.level()->gameObject().name(), "L1") << "no ad on desktop: the next level loads at once";
    m.world.Step(2);
    m.world.StepSeconds(0.5f);
    EXPECT_TRUE(m.ui->GameWindow()->IsShown());
    EXPECT_FALSE(m.ui->VictoryWindow()->IsShown());
    EXPECT_TRUE(m.ui->GameWindow()->TapToPlayButton()->gameObject().activeSelf());
    EXPECT_EQ(MainScene::SpriteOf(*m.ui->GameWindow()->progressImage()), MainScene::BarOf(1));
}

TEST(MainControllerTest, ALevelChangeWaitsForTheAdToClose) {
    struct Case {
        const char* placement;
        bool win;
        const char* next;
    };
    const Case cases[] = {{"Next Level", true, "L1"}, {"Restart", false, "L0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        MainScene m;
        HeldAds ads;
        // The service is a local of this pass and only its address is registered; MainScene's
        // destructor takes the registration back.
        IPublisherServices::SetCurrent(&ads);
        m.TapToPlay();
        Level* played = m.level();
        if (c.win)
            m.SpawnAndKillAll(2);
        else
            m.Lose();
        // Covers the win's 4.0 seconds as well as the loss's 3.0, so one wait serves both cases.
        // Any delay of the window itself is left to Press, which waits for its button.
        m.world.StepSeconds(4.2f);
        m.Press(c.win ? m.ui->VictoryWindow()->ContinueButton() : m.ui->LosingWindow()->RestartButton());
        m.world.StepSeconds(1);
        // Comparing the whole list also shows that one press asks for one ad only.
        EXPECT_EQ(ads.placements, (std::vector<std::string>{c.placement}));
        EXPECT_EQ(m.level(), played) << "nothing loads while the ad is up";
        // Runs the held continuation, which loads the level before Close returns, so the new level
        // can be checked without a Step.
        ads.Close();
        EXPECT_NE(m.level(), played);
        EXPECT_EQ(m.level()->gameObject().name(), c.next);
    }
}

}  // namespace
}  // namespace sf::test
