// A headless world for game tests: fixed 1/60 s frames, an in-memory preference store,
// a scripted finger, seeded random numbers and a 1080 x 1920 screen.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace sf {

class TestFingerSystem;

class TestWorld {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 1);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Scene& scene() { return *_scene; }
    MemoryPreferenceStore& prefs() { return _prefs; }

    void Step(int frames = 1);
    /// Runs whole frames covering `seconds` (rounded to the nearest frame).
    void StepSeconds(float seconds);
    /// Steps until `done` holds or `maxSeconds` pass; returns the seconds it took (or -1).
    template <typename F> float StepUntil(F done, float maxSeconds = 60) {
        int limit = static_cast<int>(maxSeconds * 60 + 0.5f);
        for (int i = 0; i <= limit; ++i) {
            if (done()) return static_cast<float>(i) * kDt;
            Step();
        }
        return -1;
    }

    // The finger, in pixels of the 1080 x 1920 reference screen, y up. Phases follow on the next frame.
    void FingerDown(Vec2 position);
    void FingerMove(Vec2 position);
    void FingerUp();

    GameObject* Create(std::string name, GameObject* parent = nullptr) {
        return _scene->CreateObject(std::move(name), parent);
    }

private:
    MemoryPreferenceStore _prefs;
    std::unique_ptr<Scene> _scene;
    TestFingerSystem* _finger = nullptr;
};

}  // namespace sf
