// The developer panel: closed until asked for, opened and closed by the request (F2 flips it,
// and brings it back after the hide-all button faded it), the frame counter with the frames
// per second achieved, and the previous / next level buttons loading levels the way the
// developer command does, wrapping round the list.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/DeveloperCommands.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/PrefabBasedLevelHolder.h"
#include "game/flow/PrefabBasedLevelManager.h"
#include "game/flow/PrefabsContainer.h"
#include "game/saves/Statistics.h"
#include "game/ui/CanvasGroupExtension.h"
#include "game/ui/DevPanel.h"
#include "game/ui/DevPanelTemplate.h"
#include "tests/game/flow/LevelFixture.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

/// A part of the panel; a missing one fails the test instead of crashing it.
GameObject& Child(DevPanel& panel, const char* name) {
    Transform* frame = panel.transform().Find("Frame");
    Transform* t = frame ? frame->Find(name) : nullptr;
    if (!t) throw std::runtime_error(std::string("the panel has no ") + name);
    return t->gameObject();
}

TEST(DevPanelTest, ClosedUntilAskedForAndTheRequestOpensAndClosesIt) {
    UiWorld ui;
    auto* panel = ui.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
    EXPECT_FALSE(DevPanel::IsRequested());
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->canvas()->enabled());
    for (const char* name : {"PreviousLevelButton", "NextLevelButton", "HideAllUIButton"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Child(*panel, name).name(), name);
        EXPECT_EQ(ui.Pressable(name), nullptr) << "a closed panel takes no input";
    }

    DevPanel::SetRequested(true);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->canvasGroup()->alpha(), 1.0f);
    for (const char* name : {"PreviousLevelButton", "NextLevelButton", "HideAllUIButton"})
        EXPECT_NE(ui.Pressable(name), nullptr) << name;

    DevPanel::ToggleRequested();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(DevPanel::IsRequested());
    DevPanel::ToggleRequested();
    EXPECT_TRUE(panel->IsOpen());

    // Faded away by the hide-all button: still asked for, but not on screen; F2 brings it back.
    CanvasGroupExtension::Hide(*panel->canvasGroup(), 0, 0);
    EXPECT_FALSE(panel->IsOpen());
    DevPanel::ToggleRequested();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_NE(ui.Pressable("HideAllUIButton"), nullptr);
}

TEST(DevPanelTest, APanelBuiltAfterTheRequestOpensOnItsFirstFrame) {
    UiWorld ui;
    DevPanel::SetRequested(true);
    auto* panel = ui.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
    EXPECT_TRUE(panel->IsOpen());
}

TEST(DevPanelTest, TheCounterShowsTheFrameNumberAndTheFramesPerSecondAchieved) {
    UiWorld ui;
    DevPanel::SetRequested(true);
    auto* panel = ui.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
    const Text& text = *panel->frameCounterText();
    const int first = Time::frameCount();
    EXPECT_EQ(text.text(), "FRAME " + std::to_string(first) + "\n0 FPS") << "no reading before half a second";

    ui.world.Step(20);
    EXPECT_EQ(text.text(), "FRAME " + std::to_string(first + 20) + "\n0 FPS");
    ui.world.Step(12);
    EXPECT_EQ(text.text(), "FRAME " + std::to_string(first + 32) + "\n60 FPS");

    // Frames of 1/30 s: the next readings say 30.
    for (int i = 0; i < 32; ++i) ui.scene.Frame(1.0f / 30.0f);
    EXPECT_NEAR(panel->framesPerSecond(), 30, 0.01f);
    EXPECT_EQ(text.text(), "FRAME " + std::to_string(first + 64) + "\n30 FPS");

    // Closed, it counts nothing; opened again it starts a fresh reading.
    DevPanel::SetRequested(false);
    ui.world.Step(100);
    DevPanel::SetRequested(true);
    EXPECT_EQ(text.text(), "FRAME " + std::to_string(first + 164) + "\n0 FPS");
}

/// Three small levels under a template-based manager, as the main scene wires them, and the
/// panel's level buttons wired to the developer command's path.
struct LevelSwitchFixture {
    LevelSwitchFixture() {
        for (int i = 0; i < 3; ++i) container.levels.push_back(templates.Make("L" + std::to_string(i), {.waves = {1}}));
        DevPanel::SetRequested(true);
        ui.scene.Build([&] {
            holder = ui.world.Create("Levels")->AddComponent<PrefabBasedLevelHolder>();
            GameObject* managerObj = ui.world.Create("LevelManager");
            manager = managerObj->AddComponent<PrefabBasedLevelManager>();
            manager->SetLevelParent(holder);
            manager->SetPrefabsContainer(&container);
            auto* controller = managerObj->AddComponent<LevelManagerController>();
            controller->SetPrefabBasedLevelManager(manager);
        });
        panel = ui.Instantiate(DevPanelTemplate::Make())->GetComponent<DevPanel>();
        Scene* scene = &ui.scene;
        panel->OnLevelStepRequested.Add(panel, [scene](int step) { DeveloperCommands::StepLevel(*scene, step); });
        manager->LoadLevel();
        ui.world.Step(2);
    }
    std::string Playing() const {
        return manager->CurrentLevel() ? manager->CurrentLevel()->gameObject().name() : "none";
    }
    void Tap(const char* name) {
        ui.Tap(Child(*panel, name));
        ui.world.Step();
    }

    UiWorld ui;
    LevelTemplates templates;
    PrefabsContainer container;
    PrefabBasedLevelHolder* holder = nullptr;
    PrefabBasedLevelManager* manager = nullptr;
    DevPanel* panel = nullptr;
};

TEST(DevPanelTest, TheLevelButtonsLoadTheNextAndThePreviousLevelAndWrapRoundTheList) {
    LevelSwitchFixture f;
    ASSERT_EQ(f.Playing(), "L0");
    struct Step {
        const char* button;
        const char* playing;
        int savedIndex;
    };
    const Step steps[] = {
        {"NextLevelButton", "L1", 1},     {"NextLevelButton", "L2", 2},     {"NextLevelButton", "L0", 0},
        {"PreviousLevelButton", "L2", 2}, {"PreviousLevelButton", "L1", 1}, {"PreviousLevelButton", "L0", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.playing);
        f.Tap(s.button);
        EXPECT_EQ(f.Playing(), s.playing);
        EXPECT_EQ(Statistics::CurrentLevelIndex(), s.savedIndex);
        EXPECT_EQ(f.manager->currentLevelIndex(), s.savedIndex);
        EXPECT_EQ(f.holder->transform().childCount(), 1) << "the old level is gone";
    }
    EXPECT_EQ(Statistics::PlayerLevel(), 1) << "switching is no win: the level number stays";
}

TEST(DevPanelTest, ARefusedLoadKeepsTheLevelAndTheSavedIndex) {
    LevelSwitchFixture f;
    f.Tap("NextLevelButton");
    ASSERT_EQ(f.Playing(), "L1");
    f.manager->SetLoadCheck([] { return false; });  // the content stopped validating
    f.Tap("NextLevelButton");
    EXPECT_EQ(f.Playing(), "L1");
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
}

}  // namespace
}  // namespace sf::test
