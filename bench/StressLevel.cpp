#include "StressLevel.h"

#include "BenchGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/carrying/FollowingStack.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/GameScenes.h"
#include "game/level/Level.h"
#include "game/machines/Machine.h"
#include "game/player/Player.h"
#include "game/saves/Statistics.h"

namespace sf::bench {

namespace {
/// The stress and siege levels' indices in the bench content (after the carrying level).
constexpr int kStressLevelIndex = 1;
constexpr int kSiegeLevelIndex = 2;
/// Where the finger goes down to send the wave (window pixels, y down): no interface there.
constexpr float kFingerX = 540, kFingerY = 1300;
/// Where the character waits: south of the loops, the whole crowd in front of its camera. In
/// the siege, off to the east side, beyond its gun's reach of the crowd (which also spills
/// through the gaps between the buildings to their backs).
constexpr Vec3 kWatchPoint{0, 0, -30};
constexpr Vec3 kSiegeWatchPoint{86, 0, -40};
/// Bullets a cannon is topped up with when it runs low, as a recharger would load a pack.
constexpr int kLowBullets = 4;
constexpr int kTopUp = 10;
/// Seconds a coin takes to fly into the character.
constexpr float kCoinFlight = 0.3f;

template <typename T> T* Named(Scene& scene, std::string_view name) {
    GameObject* obj = scene.Find(name);
    return obj ? obj->GetComponent<T>() : nullptr;
}
}  // namespace

StressLevel::StressLevel() = default;

StressLevel::~StressLevel() {
    _scene.reset();
    _library.reset();
    PlayerPrefs::SetStore(nullptr);
    Input::Clear();
    StaticState::ResetAll();
    Log::SetSink(nullptr);
}

bool StressLevel::Fail(std::string error) {
    _error = std::move(error);
    return false;
}

MouseTouchSource& StressLevel::Mouse() { return _scene->GetOrAddSystem<TouchSourceSystem>().mouse(); }

bool StressLevel::Build(int enemies, bool bars, int cannons, bool gathering, Scenario scenario) {
    _bars = bars;
    const bool siege = scenario == Scenario::Siege;
    std::string error;
    _library = bench::StartBenchGame(_prefs, _logErrors, error);
    if (!_library) return Fail(error);
    Statistics::SetCurrentLevelIndex(siege ? kSiegeLevelIndex : kStressLevelIndex);

    _scene = std::make_unique<Scene>();
    _scene->MakeActive();
    AddGameSystems(*_scene);
    _scene->GetOrAddSystem<RenderSystem>().SetGathering(gathering);
    RegisterGameScenes(*_scene, *_library);
    _scene->LoadSceneImmediate(0);
    // The frames that load the level, timed one by one: the longest is the freeze a player sees.
    for (int i = 0; i < 5 * 60 && !(_level = _scene->FindObjectOfType<Level>()); ++i) {
        const auto start = std::chrono::steady_clock::now();
        _scene->Frame(kDt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        _longestLoadFrameMs = std::max(_longestLoadFrameMs, ms);
    }
    if (!_level) return Fail("no level came up");
    Step(2);
    _player = _level->player();
    _spawner = _level->GetComponentInChildren<EnemySpawner>();
    _money = _level->GetComponentInChildren<MoneyPool>();
    if (!_player || !_spawner || !_money) return Fail("the level lacks its character, spawner or money pool");
    _tending = true;

    Button* tap = nullptr;
    if (!StepUntil([&] { return (tap = Button::FindActiveByName(*_scene, "TapToPlayButton")) != nullptr; }, 5))
        return Fail("no tap-to-play button to press");
    tap->Press();
    if (!_level->LevelStarted()) return Fail("tap to play did not start the level");
    Step(2);
    if (!DeployCannons(cannons)) return false;
    _player->GoTo(siege ? kSiegeWatchPoint : kWatchPoint);

    // All but `enemies` slots held by the bench: the spawner keeps exactly that many walking.
    std::vector<TargetForEnemy*> slots = _level->gameObject().GetComponentsInChildren<TargetForEnemy>();
    if (static_cast<int>(slots.size()) < enemies)
        return Fail("the level has only " + std::to_string(slots.size()) + " attack slots");
    // At the base the free slots are spread along the row, so a small crowd is not all packed at
    // one end.
    std::vector<bool> free(slots.size(), false);
    for (size_t k = 0; k < static_cast<size_t>(enemies); ++k) free[siege ? k * slots.size() / enemies : k] = true;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!free[i]) slots[i]->Occupy();

    Mouse().ButtonDown(kFingerX, kFingerY);
    Step(3);
    Mouse().ButtonUp(kFingerX, kFingerY);
    if (!StepUntil([&] { return static_cast<int>(_spawner->InWaveEnemies().size()) >= enemies; }, 60))
        return Fail("fewer than " + std::to_string(enemies) + " enemies came");
    if (siege && cannons == 0) {
        // Packed slots (0.4 m apart, agents 0.9 m wide) leave some enemies pressing behind the
        // others, never close enough to hit: the crowd has settled once no one has reached a
        // slot for 5 s.
        int attacking = -1, still = 0;
        if (!StepUntil(
                [&] {
                    const int now = Attacking();
                    still = now > 0 && now == attacking ? still + 1 : 0;
                    attacking = now;
                    return now >= enemies || still >= 5 * 60;
                },
                120))
            return Fail("the crowd at the base did not settle in 120 s");
        if (attacking < enemies / 2)
            return Fail("only " + std::to_string(attacking) + " of " + std::to_string(enemies) +
                        " enemies reached their slots");
    }
    // Warm: the crowd spread along the loops (or settled at the slots), pools and lists grown.
    StepSeconds(cannons > 0 ? 15 : 6);
    return true;
}

int StressLevel::Attacking() const {
    int n = 0;
    for (Enemy* e : _spawner->InWaveEnemies()) {
        const NavAgent* agent = e->Agent();
        const bool lastPoint = e->TargetIndex() + 1 == static_cast<int>(e->TargetPoints().size());
        n += !e->IsDead() && lastPoint && agent && !agent->enabled() ? 1 : 0;
    }
    return n;
}

bool StressLevel::DeployCannons(int cannons) {
    Machine* machine = Named<Machine>(*_scene, "CannonMachine");
    if (!machine) return Fail("the level has no cannon machine");
    std::vector<CannonDeployZone*> zones = _level->gameObject().GetComponentsInChildren<CannonDeployZone>();
    if (static_cast<int>(zones.size()) < cannons)
        return Fail("the level has " + std::to_string(zones.size()) + " deploy zones");
    const Transform* output = machine->transform().Find("OutputPoint0");
    if (!output) return Fail("the cannon machine has no output point");
    for (int i = 0; i < cannons; ++i) {
        if (!machine->TryProduce()) return Fail("the cannon machine made no cannon");
        if (!StepUntil([&] { return !machine->IsProducing() && !machine->IsEmpty(); }, 15))
            return Fail("no cannon came out of the machine");
        _player->GoTo(output->position());
        if (!StepUntil([this] { return _player->Stack().Count() > 0; }, 5)) return Fail("the character took no cannon");
        Cannon* cannon = Cannon::FromResource(_player->Stack().Peek(_player->Stack().Count() - 1));
        if (!cannon) return Fail("the character took something else than a cannon");
        _player->GoTo(zones[static_cast<size_t>(i)]->transform().position());
        if (!StepUntil([this] { return _player->InDeployZone(); }, 2))
            return Fail("no deploy zone under the character");
        _player->DeployCannon();
        if (!StepUntil([cannon] { return cannon->IsDeployed(); }, 5)) return Fail("the cannon did not unfold");
        _cannons.push_back(cannon);
    }
    return true;
}

void StressLevel::Tend() {
    // Ids grow with every life, so each newcomer takes its one hit.
    if (_bars)
        for (Enemy* e : _spawner->InWaveEnemies())
            if (e->TraceId() > _lastHit && !e->IsDead()) {
                e->TryKillMe(1);
                _lastHit = e->TraceId();
            }
    if (_lastBullets.size() < _cannons.size()) _lastBullets.resize(_cannons.size(), 0);  // while deploying
    for (size_t i = 0; i < _cannons.size(); ++i) {
        Cannon* c = _cannons[i];
        const int now = c->CurrentBulletsCount();
        if (now < _lastBullets[i]) _shots += _lastBullets[i] - now;
        if (now < kLowBullets) c->AddBullets(kTopUp);
        _lastBullets[i] = c->CurrentBulletsCount();
    }
    // Coins lying on the ground fly to the character, as it would walk over them.
    for (Transform* child : _money->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        Money* coin = child->gameObject().GetComponent<Money>();
        if (coin && !coin->IsCollected()) {
            coin->JumpToCollector(&_player->transform(), kCoinFlight);
            ++_coins;
        }
    }
}

void StressLevel::Frame() { _scene->Frame(kDt); }

void StressLevel::PutCharacterAt(Vec3 groundPoint) { _player->GoTo(groundPoint); }

void StressLevel::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (_tending) Tend();
        _scene->Frame(kDt);
    }
}

}  // namespace sf::bench
