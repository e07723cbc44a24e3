// stackfort_showcase: the game in an offscreen window, as `stackfort --screenshot` runs it, with one
// enemy of each kind sent in together at a chosen frame. The game's waves send one kind at a time,
// so no played frame ever has all four side by side; this puts them there to compare their looks.
// The enemies are the level's own (its pool, built from its waves), sent along its first route to
// free attack slots exactly as the spawner sends them. Everything else is the game as it plays.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameRun.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/sdl/WindowHost.h"
#include "engine/ui/Font.h"
#include "game/economy/MoneyPool.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"

namespace {

const char* kUsage =
    "usage: stackfort_showcase --enemies-at N --screenshot FILE --frames F [stackfort options]\n"
    "  --enemies-at N   at frame N send one enemy of each kind (basic, fast, big, boss) along the\n"
    "                   level's first route to the base's free slots\n"
    "  the other options are stackfort's (--content, --script, --seed, --data-dir, ...)\n";

/// False with a line on stderr when the level lacks what the enemies need.
bool SendOneOfEachKind(sf::Scene& scene) {
    auto* pool = scene.FindObjectOfType<sf::EnemyPool>();
    auto* base = scene.FindObjectOfType<sf::PlayerBase>();
    const std::vector<sf::Route*> routes = scene.FindObjectsOfType<sf::Route>();
    if (!pool || !base || routes.empty()) {
        std::fprintf(stderr, "stackfort_showcase: the scene has no level with enemies, a base and a route\n");
        return false;
    }
    auto* money = scene.FindObjectOfType<sf::MoneyPool>();
    // The slowest first, to the nearest slot, so all four stand at the base together soon.
    for (sf::EnemyType type : {sf::EnemyType::Boss, sf::EnemyType::Big, sf::EnemyType::Fast, sf::EnemyType::Basic}) {
        sf::TargetForEnemy* slot = nullptr;
        sf::IDamageable* building = nullptr;
        if (!base->TryGetTargetForEnemy(slot, building)) {
            std::fprintf(stderr, "stackfort_showcase: the base has fewer than four free attack slots\n");
            return false;
        }
        std::vector<sf::Vec3> points = routes.front()->GetAllWpPositions();
        points.push_back(slot->FollowTarget());
        sf::Enemy* enemy = pool->Take(type);
        if (!enemy) {
            std::fprintf(stderr, "stackfort_showcase: the level's waves have no %s enemy\n",
                         std::string(sf::EnemyTypeName(type)).c_str());
            return false;
        }
        enemy->Refresh(points, building, money, slot);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    int enemiesAt = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--enemies-at" && i + 1 < argc) {
            enemiesAt = std::atoi(argv[++i]);
        } else {
            args.push_back(a);
        }
    }
    sf::AppOptions options;
    std::string error;
    if (!sf::ParseAppOptions(args, options, error) || enemiesAt < 0 || options.screenshotPath.empty() ||
        options.frames <= enemiesAt) {
        std::fprintf(stderr, "stackfort_showcase: %s\n%s", error.empty() ? "missing or wrong options" : error.c_str(),
                     kUsage);
        return 2;
    }
    sf::Log::SetConsoleLevel(options.verbose ? sf::LogLevel::Info : sf::LogLevel::Warning);
    sf::Font::SetShippedFont({sf::InstalledFontPath(), 0});

    sf::WindowHostOptions hostOptions;
    hostOptions.screenshotPath = options.screenshotPath;
    hostOptions.screenshotFrames = options.frames;
    hostOptions.targetFrameRate = 0;
    hostOptions.pausable = false;
    sf::WindowHost host;
    sf::GameRun run(options);
    if (!run.Prepare(error) || !host.Open(hostOptions, error) || !run.BuildScene(error)) {
        std::fprintf(stderr, "stackfort_showcase: %s\n", error.c_str());
        return 1;
    }
    host.Attach(run.scene());
    bool ok = true;
    float dt = 0;
    while (!run.quitRequested() && host.BeginFrame(dt)) {
        if (host.frame() == enemiesAt) ok = SendOneOfEachKind(run.scene()) && ok;
        sf::FrameLoop::Turn(run.scene(), host.clock(), dt, [&run](float frameDt) { run.Frame(frameDt); });
        host.EndFrame();
    }
    host.Detach(run.scene());
    if (!run.Finish(error)) {
        std::fprintf(stderr, "stackfort_showcase: %s\n", error.c_str());
        return 1;
    }
    if (!host.screenshotWritten()) {
        std::fprintf(stderr, "stackfort_showcase: the screenshot %s was not written\n", options.screenshotPath.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
