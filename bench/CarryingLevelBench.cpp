// A whole headless frame of a level as the game plays it: the bench content folder (the shipped
// data assets, a wave and a level of its own) goes through the content library and the level
// builder inside the game's own scenes, with every mesh, the interface and the headless renderer.
// In the steady state the character walks in circles with a full stack, both machines keep
// making items (fed by a scripted stand-in for the pay zones and couriers) and the wave keeps
// its enemies walking long loops. Reports the time of Scene::Frame alone, per frame and per
// enemy, and the heap allocations per frame once the level is warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "MachineFeeder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/ResourceSettings.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/GameScenes.h"
#include "game/level/Level.h"
#include "game/machines/BulletPackMachineView.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/player/Player.h"
#include "game/upgrades/UpgradableParameters.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;
/// The wave of the bench level is long enough for the whole run; its base has this many attack
/// slots, so exactly this many enemies walk at once.
constexpr int kEnemies = 50;
/// Where the character walks its circle: clear of the machines, the pay zones, the bin, the
/// base and the enemies' loops.
constexpr Vec3 kCircleStart{0, 0, -34};
/// The held finger's offset from where it went down, in window pixels, and how fast it turns
/// (rad/s): about 5 m/s with cargo on a circle of some 4 m.
constexpr float kFingerRadius = 120;
constexpr float kFingerTurnRate = 1.25f;
/// Where the finger goes down (window pixels, y down): lower middle, no interface there.
constexpr float kFingerX = 540, kFingerY = 1300;

/// Seconds from an order to its item waiting on its output point, as the machine views move it.
constexpr float kBulletRouteTime =
    BulletPackMachineView::kHatchOpenTime + BulletPackMachineView::kJumpTime + BulletPackMachineView::kArrivalWait;
constexpr float kCannonRouteTime =
    CannonMachineView::kLineTime + CannonMachineView::kJumpTime + CannonMachineView::kArrivalWait;

template <typename T> T* Named(Scene& scene, std::string_view name) {
    GameObject* obj = scene.Find(name);
    return obj ? obj->GetComponent<T>() : nullptr;
}

class CarryingLevel {
public:
    ~CarryingLevel() {
        _scene.reset();
        _library.reset();
        PlayerPrefs::SetStore(nullptr);
        Input::Clear();
        StaticState::ResetAll();
        Log::SetSink(nullptr);
    }

    /// Builds the level and brings it to the steady state; false with error() when it cannot.
    bool Build(bool startWave) {
        std::string error;
        _library = bench::StartBenchGame(_prefs, _logErrors, error);
        if (!_library) return Fail(error);

        // The game's scenes: the loader, then the main scene whose controller loads level 0.
        _scene = std::make_unique<Scene>();
        _scene->MakeActive();
        AddGameSystems(*_scene);
        _scene->GetOrAddSystem<RenderSystem>().SetGathering(false);  // as --headless runs it
        RegisterGameScenes(*_scene, *_library);
        _scene->LoadSceneImmediate(0);
        if (!StepUntil([this] { return (_level = _scene->FindObjectOfType<Level>()) != nullptr; }, 5))
            return Fail("no level came up");
        Step(2);
        _player = _level->player();
        _spawner = _level->GetComponentInChildren<EnemySpawner>();
        _bullets = Named<Machine>(*_scene, "BulletMachine");
        _cannons = Named<Machine>(*_scene, "CannonMachine");
        _bulletView = Named<BulletPackMachineView>(*_scene, "BulletMachine");
        _cannonView = Named<CannonMachineView>(*_scene, "CannonMachine");
        if (!_player || !_spawner || !_bullets || !_cannons || !_bulletView || !_cannonView)
            return Fail("the level lacks its character, spawner or machines");

        // Tap to play; the first lift of a finger in the world then sends the wave.
        Button* tap = nullptr;
        if (!StepUntil([&] { return (tap = Button::FindActiveByName(*_scene, "TapToPlayButton")) != nullptr; }, 5))
            return Fail("no tap-to-play button to press");
        tap->Press();  // its pointer-down starts the level and hides it, so the press is no click
        if (!_level->LevelStarted()) return Fail("tap to play did not start the level");
        Step(2);
        if (startWave) {
            Mouse().ButtonDown(kFingerX, kFingerY);
            Step(3);
            Mouse().ButtonUp(kFingerX, kFingerY);
            if (!StepUntil([this] { return !_spawner->InWaveEnemies().empty(); }, 2))
                return Fail("the lifted finger sent no wave");
        }

        // The stack is filled the way a player fills it: money in the wallet, the character on
        // the bullet pay zone until the machine is full, then at the machine's output points.
        const int packs = _player->Parameters().Capacity();
        ResourceHandler::AddResource(ResourceType::Money, packs * _bullets->Settings()->Cost, false);
        if (!_player->GoTo("BulletPayZone")) return Fail("no bullet pay zone");
        if (!StepUntil([this] { return _bullets->IsFull() && !_bullets->IsProducing(); }, 30))
            return Fail("the bullet pay zone did not fill its machine");
        _player->GoTo(_bullets->transform().Find("OutputPoint1")->position());
        if (!StepUntil([this] { return _player->StackIsFull(); }, 5))
            return Fail("the character did not fill its stack");
        _player->GoTo(kCircleStart);
        Step(2);

        // From here on: the finger held and turning, both machines fed.
        Mouse().ButtonDown(kFingerX, kFingerY);
        GameObject* feederObj = _scene->CreateObject("BenchMachineFeeder", &_level->gameObject());
        _feeder = feederObj->AddComponent<MachineFeeder>();
        _bulletFeed = _feeder->Add(_bullets, kBulletRouteTime / static_cast<float>(OutputPoints(*_bullets)));
        _cannonFeed = _feeder->Add(_cannons, kCannonRouteTime / static_cast<float>(OutputPoints(*_cannons)));

        const int enemies = startWave ? kEnemies : 0;
        if (!StepUntil([&] { return static_cast<int>(_spawner->InWaveEnemies().size()) >= enemies; }, 90))
            return Fail("fewer than " + std::to_string(enemies) + " enemies came");
        // Warm: every machine through a few orders, the last enemy well on its way, lists grown.
        StepSeconds(6);
        if (!_player->StackIsFull()) return Fail("the character lost items from its stack");
        return true;
    }

    /// One frame: the finger moves on (input, not timed), then the scene's frame, timed.
    double TimedFrame() {
        SteerFinger();
        const auto start = std::chrono::steady_clock::now();
        _scene->Frame(kDt);
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(end - start).count();
    }

    const std::string& error() const { return _error; }
    int logErrors() const { return _logErrors; }
    Player& player() const { return *_player; }
    EnemySpawner& spawner() const { return *_spawner; }
    const MachineFeeder& feeder() const { return *_feeder; }
    /// The machines' indices in the feeder.
    size_t bulletFeed() const { return _bulletFeed; }
    size_t cannonFeed() const { return _cannonFeed; }
    bool MachinesWorking() const { return _bulletView->IsAnimating() && _cannonView->IsAnimating(); }

private:
    bool Fail(std::string error) {
        _error = std::move(error);
        return false;
    }
    MouseTouchSource& Mouse() { return _scene->GetOrAddSystem<TouchSourceSystem>().mouse(); }
    static int OutputPoints(const Machine& machine) {
        int count = 0;
        while (machine.transform().Find("OutputPoint" + std::to_string(count))) ++count;
        return count;
    }
    void SteerFinger() {
        _fingerAngle = std::fmod(_fingerAngle + kFingerTurnRate * kDt, 2 * kPi);
        Mouse().Motion(kFingerX + kFingerRadius * std::cos(_fingerAngle),
                       kFingerY + kFingerRadius * std::sin(_fingerAngle));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (_feeder) SteerFinger();
            _scene->Frame(kDt);
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    template <typename F> bool StepUntil(F done, float maxSeconds) {
        for (int i = 0, limit = static_cast<int>(maxSeconds * 60); i <= limit; ++i) {
            if (done()) return true;
            Step();
        }
        return false;
    }

    MemoryPreferenceStore _prefs;
    std::unique_ptr<ContentLibrary> _library;
    std::unique_ptr<Scene> _scene;
    Level* _level = nullptr;
    Player* _player = nullptr;
    EnemySpawner* _spawner = nullptr;
    Machine* _bullets = nullptr;
    Machine* _cannons = nullptr;
    BulletPackMachineView* _bulletView = nullptr;
    CannonMachineView* _cannonView = nullptr;
    MachineFeeder* _feeder = nullptr;
    size_t _bulletFeed = 0;
    size_t _cannonFeed = 0;
    float _fingerAngle = 0;
    int _logErrors = 0;
    std::string _error;
};

/// Argument: the enemies walking (50, or 0 for the same level without its wave, so the
/// difference shows what the enemies themselves cost).
void BM_CarryingLevelFrame(benchmark::State& state) {
    const bool wave = state.range(0) > 0;
    CarryingLevel level;
    if (!level.Build(wave)) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    Player& player = level.player();
    const MachineFeeder& feeder = level.feeder();
    const int orderedBefore = feeder.ordered();
    const size_t bullets = level.bulletFeed(), cannons = level.cannonFeed();
    const int packsBefore = feeder.ordersOf(bullets), cannonsBefore = feeder.ordersOf(cannons);
    const uint64_t packAllocsBefore = feeder.orderAllocationsOf(bullets);
    const uint64_t cannonAllocsBefore = feeder.orderAllocationsOf(cannons);
    const int errorsBefore = level.logErrors();
    int idleMachineFrames = 0;
    int shortStackFrames = 0;
    double frameSeconds = 0;
    double walked = 0;
    Vec3 at = player.transform().position();
    bench::AllocScope allocs;
    for (auto _ : state) {
        const double seconds = level.TimedFrame();
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        // What the steady state promises, checked every frame (outside the timing).
        idleMachineFrames += level.MachinesWorking() ? 0 : 1;
        shortStackFrames += player.StackIsFull() ? 0 : 1;
        const Vec3 now = player.transform().position();
        walked += Vec3::Distance(at, now);
        at = now;
    }
    const double allocations = static_cast<double>(allocs.Count());  // before the counters allocate
    const double frames = static_cast<double>(state.iterations());

    int walking = 0;
    for (Enemy* e : level.spawner().InWaveEnemies()) walking += e->TargetIndex() > 0 && !e->NeedToAttack() ? 1 : 0;
    const int alive = static_cast<int>(level.spawner().InWaveEnemies().size());
    // Where they come from: the items' making inside Machine::TryProduce, per item made, and
    // the rest of the frame (the taken items' destruction among it).
    const int packsMade = feeder.ordersOf(bullets) - packsBefore;
    const int cannonsMade = feeder.ordersOf(cannons) - cannonsBefore;
    const auto packAllocs = static_cast<double>(feeder.orderAllocationsOf(bullets) - packAllocsBefore);
    const auto cannonAllocs = static_cast<double>(feeder.orderAllocationsOf(cannons) - cannonAllocsBefore);
    state.counters["allocs/frame"] = allocations / frames;
    state.counters["allocs/pack"] = packsMade > 0 ? packAllocs / packsMade : 0;
    state.counters["allocs/cannon"] = cannonsMade > 0 ? cannonAllocs / cannonsMade : 0;
    state.counters["other_allocs/frame"] = (allocations - packAllocs - cannonAllocs) / frames;
    state.counters["walking"] = walking;
    state.counters["us/enemy"] = alive > 0 ? frameSeconds * 1e6 / (frames * alive) : 0;
    state.counters["stack"] = player.Stack().Count();
    // Each is 0 when the promise held in every measured frame: both machine views working,
    // the stack full.
    state.counters["idle_machine_frames"] = idleMachineFrames;
    state.counters["short_stack_frames"] = shortStackFrames;
    state.counters["items/s"] = static_cast<double>(feeder.ordered() - orderedBefore) / (frames * kDt);
    state.counters["walk_m/s"] = walked / (frames * kDt);
    state.counters["log_errors"] = level.logErrors() - errorsBefore;
}
BENCHMARK(BM_CarryingLevelFrame)->Arg(kEnemies)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
