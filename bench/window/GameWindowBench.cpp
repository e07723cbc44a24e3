// The game's own stress level drawn through the OpenGL renderer offscreen (SDL offscreen
// driver, Mesa llvmpipe through EGL): 300 enemies of the game's templates walking with their
// health bars showing, optionally twelve cannons firing. Counts the draw calls of one whole
// frame (they must not grow with the enemies) and times the frame, GPU work finished.
// STACKFORT_BENCH_SCREENSHOT=file.png writes the last frame drawn, to look at;
// STACKFORT_BENCH_DRAWS=1 lists the last frame's draw calls on stderr (what each one draws).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "StressLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/enemies/EnemySpawner.h"

namespace sf {
namespace {

/// The offscreen window and renderer of this benchmark.
struct GameGl {
    SdlWindow window;
    GlRenderer renderer;
    std::string error;
    bool ok = false;
    GameGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.vsync = false;
        ok = window.Open(o, error) && renderer.Init(error);
    }
};

/// The draw calls of `frame`, one line each: a mesh batch says its instances, triangles, blend
/// mode and the objects that use its mesh (by name, with a count).
void ListDraws(const Scene& scene, const RenderFrame& frame) {
    std::map<const Mesh*, std::map<std::string, int>> users;
    for (const MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>())
        if (r->enabled() && r->mesh()) ++users[r->mesh().get()][r->gameObject().name()];
    const char* blends[] = {"opaque", "transparent", "additive", "multiply"};
    int n = 0;
    for (const MeshBatch& b : frame.batches) {
        if (b.count == 0 || !b.mesh || b.mesh->indices().empty()) continue;
        std::string who;
        for (const auto& [name, count] : users[b.mesh]) who += " " + name + "x" + std::to_string(count);
        std::fprintf(stderr, "draw %2d mesh %-11s x%-4u %5d tris%s:%s\n", ++n, blends[static_cast<int>(b.blend)],
                     b.count, b.mesh->triangleCount(), b.texture ? " textured" : "", who.c_str());
    }
    if (!frame.shadows.empty()) std::fprintf(stderr, "draw %2d shadows x%zu\n", ++n, frame.shadows.size());
    for (const ImmediateCommand& c : frame.immediate.commands())
        if (c.indexCount > 0) std::fprintf(stderr, "draw %2d immediate %u tris\n", ++n, c.indexCount / 3);
    for (const ParticleBatch& b : frame.particles.batches())
        if (b.count > 0) std::fprintf(stderr, "draw %2d particles x%u\n", ++n, b.count);
    for (const UiDrawCommand& c : frame.ui.commands)
        if (c.indexCount > 0)
            std::fprintf(stderr, "draw %2d interface %s %u tris\n", ++n, c.worldSpace ? "world" : "screen",
                         c.indexCount / 3);
}

/// Arguments: enemies walking, cannons deployed.
void BM_DrawGameLevelOpenGL(benchmark::State& state) {
    static GameGl gl;
    if (!gl.ok) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    bench::StressLevel level;
    // Built headless (fast); the window's renderer takes over for the measured frames.
    if (!level.Build(enemies, true, static_cast<int>(state.range(1)), true)) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    // Inside a loop, where the crowd walks by on both sides, for the picture (its gun joins in).
    level.PutCharacterAt({-6.5f, 0, 22});
    Screen::SetSize(gl.window.drawableWidth(), gl.window.drawableHeight());
    RenderSystem& render = level.scene().GetOrAddSystem<RenderSystem>();
    render.SetRenderer(&gl.renderer);
    for (int i = 0; i < 60; ++i) {  // the camera settles; uploads, buffers
        level.Tend();
        level.Frame();
    }
    glFinish();
    int most = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        level.Tend();
        level.Frame();
        glFinish();
        most = std::max(most, gl.renderer.stats().drawCalls);
    }
    const double allocations = static_cast<double>(allocs.Count());
    const RenderStats s = gl.renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["draw_calls_most"] = most;
    state.counters["mesh_batches"] = s.meshBatches;
    state.counters["ui_commands"] = static_cast<double>(render.frame().ui.commands.size());
    state.counters["instances"] = s.instances;
    state.counters["alive"] = static_cast<double>(level.spawner().InWaveEnemies().size());
    state.counters["allocs/frame"] = allocations / static_cast<double>(state.iterations());
    if (std::getenv("STACKFORT_BENCH_DRAWS")) ListDraws(level.scene(), render.frame());
    if (const char* path = std::getenv("STACKFORT_BENCH_SCREENSHOT")) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        gl.renderer.ReadPixels(rgba, w, h);
        Screenshot::WritePng(path, w, h, rgba);
    }
    render.SetRenderer(nullptr);
}
BENCHMARK(BM_DrawGameLevelOpenGL)
    ->Args({50, 0})
    ->Args({300, 0})
    ->Args({300, 12})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace sf
