// The whole game on the bench's stress level (bench/content/levels/02-stress.json): 300 attack
// slots, twelve long loop routes and a deploy zone in each loop, built by the content library
// and the level builder inside the game's own scenes, with every mesh, bar and label the
// templates make. The siege level (03-siege.json) has the same base with short routes straight
// to it, its deploy zones in front of the slots and enemies that do no damage, so the crowd
// stands at the slots hitting buildings that never fall. The bench holds all but N slots
// itself, so exactly N enemies walk (or attack) at once;
// with bars on, each enemy takes one small hit as it comes so its health bar shows. Cannons are
// deployed the way the character does it (made by the cannon machine, carried, deployed on a
// zone) and kept loaded; coins fly to the character as if it walked over them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace sf {

class Cannon;
class ContentLibrary;
class EnemySpawner;
class Level;
class MoneyPool;
class MouseTouchSource;
class Player;
class Scene;

namespace bench {

class StressLevel {
public:
    static constexpr float kDt = 1.0f / 60;

    enum class Scenario { Walking, Siege };

    StressLevel();
    ~StressLevel();

    /// Builds the level with `enemies` walking at once and `cannons` deployed and loaded, and
    /// brings it to the steady state; false with error() when it cannot. With `gathering` off
    /// the render point gathers nothing, as --headless runs it. In the siege the steady state
    /// starts once every enemy stands at its slot (without cannons) or after 15 s of fire.
    bool Build(int enemies, bool bars, int cannons, bool gathering, Scenario scenario = Scenario::Walking);
    /// Enemies standing at their slots and hitting.
    int Attacking() const;

    /// The bench's stand-ins (the hit that shows a bar, loading, coin pick-up), untimed.
    void Tend();
    /// One scene frame (Tend not included).
    void Frame();
    /// Puts the character (and so its camera) at a ground point.
    void PutCharacterAt(Vec3 groundPoint);

    Scene& scene() const { return *_scene; }
    const std::string& error() const { return _error; }
    int logErrors() const { return _logErrors; }
    EnemySpawner& spawner() const { return *_spawner; }
    int cannonCount() const { return static_cast<int>(_cannons.size()); }
    /// Bullets fired and coins sent to the character so far.
    int shots() const { return _shots; }
    int coins() const { return _coins; }
    /// The longest of the frames that loaded the level, milliseconds.
    double longestLoadFrameMs() const { return _longestLoadFrameMs; }

private:
    bool Fail(std::string error);
    MouseTouchSource& Mouse();
    void Step(int frames = 1);
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    template <typename F> bool StepUntil(F done, float maxSeconds) {
        for (int i = 0, limit = static_cast<int>(maxSeconds * 60); i <= limit; ++i) {
            if (done()) return true;
            Step();
        }
        return false;
    }
    bool DeployCannons(int cannons);

    MemoryPreferenceStore _prefs;
    std::unique_ptr<ContentLibrary> _library;
    std::unique_ptr<Scene> _scene;
    Level* _level = nullptr;
    Player* _player = nullptr;
    EnemySpawner* _spawner = nullptr;
    MoneyPool* _money = nullptr;
    std::vector<Cannon*> _cannons;
    std::vector<int> _lastBullets;
    int _lastHit = -1;
    bool _bars = false;
    bool _tending = false;  ///< the level's parts are found: the stand-ins may run
    int _shots = 0;
    int _coins = 0;
    int _logErrors = 0;
    double _longestLoadFrameMs = 0;
    std::string _error;
};

}  // namespace bench
}  // namespace sf
