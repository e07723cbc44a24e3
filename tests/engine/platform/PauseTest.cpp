// The window's pause, headless: a paused frame clock lets no simulation time pass (updates,
// fixed steps, routines, tweens, particles and the scene's clock all stand still) while the
// scene is still drawn, with the pause card over it; playing on carries on where it stopped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PauseCard.h"
#include "engine/render/RenderSystem.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace sf {
namespace {

struct Ticker : Component {
    int updates = 0;
    int fixedSteps = 0;
    float seconds = 0;  ///< deltaTime summed over updates
    bool waited = false;
    void Update() override {
        ++updates;
        seconds += Time::deltaTime();
    }
    void FixedUpdate() override { ++fixedSteps; }
    Routine WaitHalfASecond() {
        co_await WaitForSeconds(0.5f);
        waited = true;
    }
};

TEST(FrameClockTest, APausedClockHandsOutNoTimeAndPlaysOnWithoutAJump) {
    FrameClock clock;
    clock.Tick(10.0);
    EXPECT_NEAR(clock.Tick(10.016), 0.016f, 1e-5f);
    clock.SetPaused(true);
    for (double now : {10.032, 10.05, 25.0}) EXPECT_EQ(clock.Tick(now), 0.0f) << now;
    clock.SetPaused(false);
    EXPECT_NEAR(clock.Tick(25.016), 0.016f, 1e-5f) << "the 15 s spent paused never reach the game";
}

TEST(PauseTest, APausedClockLetsNoSimulationTimePassButTheSceneIsStillDrawnWithTheCard) {
    Screen::SetSize(540, 960);
    Scene scene;
    scene.MakeActive();
    auto& render = scene.GetOrAddSystem<RenderSystem>();
    Ticker* ticker = scene.CreateObject("Ticker")->AddComponent<Ticker>();
    ticker->StartRoutine(ticker->WaitHalfASecond());
    Transform& moved = scene.CreateObject("Moved")->transform();
    scene.tweens().Move(moved, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    auto* fx = scene.CreateObject("Sparks")->AddComponent<ParticleEffect>();
    fx->duration = 5;
    ParticleEmitter emitter;
    emitter.rateOverTime = 20;
    emitter.startLifetime = {5, 5};
    fx->AddEmitter(emitter);
    fx->Play();

    FrameClock clock;
    double now = 0;
    auto turn = [&] {
        const float dt = clock.Tick(now);
        FrameLoop::Turn(scene, clock, dt, [&scene](float frameDt) { scene.Frame(frameDt); });
        now += 1.0 / 60.0;
    };
    for (int i = 0; i < 15; ++i) turn();  // a quarter of a second of play
    const int updates = ticker->updates, fixedSteps = ticker->fixedSteps, frames = scene.frameCount();
    const double sceneTime = scene.time();
    const float x = moved.position().x, fxTime = fx->time();
    const int particles = fx->particleCount();
    ASSERT_GT(x, 0);
    ASSERT_GT(particles, 0);
    const size_t sceneCommands = render.frame().ui.commands.size();

    clock.SetPaused(true);
    for (int i = 0; i < 120; ++i) turn();  // two seconds paused
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(ticker->fixedSteps, fixedSteps);
    EXPECT_EQ(scene.frameCount(), frames);
    EXPECT_EQ(scene.time(), sceneTime);
    EXPECT_FALSE(ticker->waited) << "the half-second wait is not over after a quarter of play";
    EXPECT_EQ(moved.position().x, x) << "the tween stands";
    EXPECT_EQ(fx->time(), fxTime);
    EXPECT_EQ(fx->particleCount(), particles);
    // Still drawn: the scene's frame with the card as its last interface command.
    ASSERT_EQ(render.frame().ui.commands.size(), sceneCommands + 1);
    EXPECT_FALSE(render.frame().ui.commands.back().worldSpace);
    EXPECT_GT(render.frame().ui.commands.back().indexCount, 6u) << "more than the dimming rectangle";

    clock.SetPaused(false);
    for (int i = 0; i < 15; ++i) turn();
    EXPECT_EQ(ticker->updates, updates + 15);
    EXPECT_NEAR(ticker->seconds, 30.0f / 60.0f, 1e-4f) << "half a second of play, the pause left out";
    EXPECT_TRUE(ticker->waited) << "the wait ends after half a second of play";
    EXPECT_NEAR(moved.position().x, 5.0f, 0.2f);
    EXPECT_EQ(render.frame().ui.commands.size(), sceneCommands) << "no card once playing on";
}

TEST(PauseCardTest, SaysPausedAndHowToPlayOnAtAnyWindowShape) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{200, 200}}) {
        SCOPED_TRACE(w);
        UiDrawList list;
        PauseCard::Paint(list, w, h);
        ASSERT_EQ(list.commands.size(), 1u);
        float minX = 1e9f, maxX = -1e9f;
        for (const UiVertex& v : list.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        EXPECT_GE(minX, -1.0f);
        EXPECT_LE(maxX, static_cast<float>(w) + 1.0f) << "the card and its text fit the window";
        // The dimming rectangle and the card are a few dozen triangles; the text adds a quad a letter.
        EXPECT_GT(list.indices.size(), 6u * (PauseCard::kTitle.size() + PauseCard::kHints[0].size()));
    }
}

}  // namespace
}  // namespace sf
