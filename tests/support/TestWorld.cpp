/*
 * Resets the global state, installs the in-memory preferences, then builds a scene with a scripted
 * finger. The finger calls only record a position and a down flag; the finger system hands them to
 * Input as touches when a frame is stepped. Destruction undoes the setup.
 */
#include "support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sf {

class TestFingerSystem : public ISceneSystem {
public:
    explicit TestFingerSystem(Scene&) {}
    void OnInput(float) override { Input::SetTouches(_tracker.Step(down, position)); }
    bool down = false;
    Vec2 position;

private:
    SingleFingerTracker _tracker;
};

TestWorld::TestWorld(uint64_t seed) {
    StaticState::ResetAll();
    Random::Seed(seed);
    Screen::SetSize(1080, 1920);
    Input::Clear();
    PlayerPrefs::SetStore(&_prefs);
    _scene = std::make_unique<Scene>();
    _finger = &_scene->AddSystem<TestFingerSystem>(*_scene);
}

TestWorld::~TestWorld() {
    // The scene goes first, while its preference store is still installed.
    _scene.reset();
    PlayerPrefs::SetStore(nullptr);
    Input::Clear();
    StaticState::ResetAll();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _scene->Frame(kDt);
}

// Adding 0.5 before the cut rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20.
void TestWorld::StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

void TestWorld::FingerDown(Vec2 p) {
    _finger->down = true;
    _finger->position = p;
}
void TestWorld::FingerMove(Vec2 p) { _finger->position = p; }
void TestWorld::FingerUp() { _finger->down = false; }

}  // namespace sf
