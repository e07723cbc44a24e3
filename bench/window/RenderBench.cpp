// Drawing an army offscreen (SDL offscreen driver, Mesa llvmpipe through EGL): N equal enemy
// meshes, each with a material of its own, plus 12 folding cannons on a ground plane. The
// draw calls must not grow with N; frame time is one whole frame, GPU work finished.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <memory>

#include "AllocCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"

namespace sf {
namespace {

// Builds one fixed scene of enemies and cannons and measures its frames twice: drawn through
// OpenGL, and with no renderer set. BuildArmy fills the scene for both, and ReportFrame turns the
// last frame's statistics and the allocation count into counters. The meshes, the window and the
// renderer are function statics, made at first use and kept for later runs, while the scene is new
// in each run. A few untimed frames precede each measurement.
constexpr int kCannons = 12;

// Every call returns the same mesh, so all enemies share one geometry and differ only in material
// and position.
std::shared_ptr<Mesh> EnemyMesh() {
    static auto mesh = [] {
        MeshBuilder b;
        b.Append(*Meshes::Capsule(0.32f, 1.0f, Color::White(), 10, 2), Mat4::Translation({0, 0.55f, 0}));
        b.Append(*Meshes::Sphere(0.26f, Color::White(), 10, 6), Mat4::Translation({0, 1.25f, 0}));
        b.Append(*Meshes::Box({0.09f, 0.09f, 0.05f}, Color::Black()), Mat4::Translation({-0.1f, 1.3f, -0.24f}));
        b.Append(*Meshes::Box({0.09f, 0.09f, 0.05f}, Color::Black()), Mat4::Translation({0.1f, 1.3f, -0.24f}));
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> CannonMesh() {
    static auto mesh = [] {
        MeshBuilder b;
        b.Append(*Meshes::Cylinder(0.42f, 0.3f, Color::Hex(0x6d7680), 16), Mat4::Translation({0, 0.15f, 0}));
        // Turned 90 degrees about X, the upright cylinder lies along Z as the barrel.
        b.Append(*Meshes::Cylinder(0.17f, 0.95f, Color::Hex(0x2f3338), 10),
                 Mat4::TRS({0, 0.45f, 0.25f}, Quat::Euler(90, 0, 0), Vec3::One()));
        auto m = b.Build();
        // The morph target holds one position per vertex, in vertex order: here the same shape
        // shrunk to half size towards the origin.
        std::vector<Vec3> box;
        for (const MeshVertex& v : m->vertices()) box.push_back(v.position * 0.5f);
        m->SetMorphTarget(std::move(box));
        return m;
    }();
    return mesh;
}

void BuildArmy(Scene& scene, int enemies) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 16, -11});
    cam->transform().LookAt({0, 0, 6});
    auto ground = scene.CreateObject("Ground")->AddComponent<MeshRenderer>();
    ground->SetMesh(Meshes::Plane({40, 50}, Color::Hex(0xc9b48a)));
    ground->transform().SetPosition({0, 0, 10});
    const int columns = 20;
    // 12 / 20 = 0.6 between neighbours. Enemy 25 is in column 5 of row 1, at x = -3 and z = 3.6;
    // more enemies add rows in depth and leave the width alone.
    const float spacing = 12.0f / static_cast<float>(columns);
    for (int i = 0; i < enemies; ++i) {
        auto* r = scene.CreateObject("Enemy")->AddComponent<MeshRenderer>();
        r->SetMesh(EnemyMesh());
        // Red cycles through seven steps from 0.4 to about 0.91, so neighbours in a row differ in
        // colour.
        r->material()->SetColor({0.4f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.6f, 0.8f});
        r->castShadow = true;
        r->transform().SetPosition(
            {-6 + spacing * static_cast<float>(i % columns), 0, 3 + spacing * static_cast<float>(i / columns)});
    }
    for (int i = 0; i < kCannons; ++i) {
        auto* r = scene.CreateObject("Cannon")->AddComponent<MeshRenderer>();
        r->SetMesh(CannonMesh());
        // Weights run from 0 to 11/12, so each cannon is at a different stage of the morph; cannon
        // 3 has 0.25.
        r->SetMorphWeight(static_cast<float>(i) / kCannons);
        r->castShadow = true;
        // Two rows of six: cannon 7 is second in the back row, at x = -2.1 and z = 1.8.
        r->transform().SetPosition(
            {-3.3f + 1.2f * static_cast<float>(i % 6), 0, 0.5f + 1.3f * static_cast<float>(i / 6)});
    }
}

/// The offscreen window and renderer, opened once for the whole program.
struct Gl {
    // Declared before the renderer, so it is destroyed after it.
    SdlWindow window;
    GlRenderer renderer;
    std::string error;
    bool ok = false;
    Gl() {
        // Has to be set before the window opens, as SDL reads the variable when its video starts;
        // the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.vsync = false;
        // The renderer is initialised only if the window opened, and both report failure through
        // the same string.
        ok = window.Open(o, error) && renderer.Init(error);
    }
};
// Constructed at the first call, so a run of the headless benchmark alone opens no window.
Gl& SharedGl() {
    static Gl gl;
    return gl;
}

// Call after the timing loop, when the iteration count is final. The statistics describe one
// frame, while allocations are averaged over all iterations.
void ReportFrame(benchmark::State& state, const RenderStats& s, uint64_t allocations) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// One whole frame drawn with OpenGL, finished on the GPU (llvmpipe: on the CPU's cores).
void BM_DrawArmyOpenGL(benchmark::State& state) {
    Gl& gl = SharedGl();
    if (!gl.ok) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    Screen::SetSize(gl.window.drawableWidth(), gl.window.drawableHeight());
    Scene scene;
    scene.MakeActive();
    scene.GetOrAddSystem<RenderSystem>().SetRenderer(&gl.renderer);
    BuildArmy(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);  // warm-up: uploads, buffers
    // Waits for the warm-up's GPU work, which would otherwise run into the first timed frame.
    glFinish();
    bench::AllocScope allocs;
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        // GL calls may return before the drawing is done; waiting here charges each frame with its
        // own work.
        glFinish();
    }
    // The allocation count is read as an argument, before ReportFrame creates counters that may
    // allocate themselves.
    ReportFrame(state, gl.renderer.stats(), allocs.Count());
}
// Real time, because CPU time of the main thread would miss drawing done on other threads.
BENCHMARK(BM_DrawArmyOpenGL)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame headless: gathering and batching only, as --headless pays for it.
void BM_GatherArmyHeadless(benchmark::State& state) {
    // No window supplies a size here, so a fixed one is set.
    Screen::SetSize(540, 960);
    Scene scene;
    scene.MakeActive();
    BuildArmy(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);
    bench::AllocScope allocs;
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    ReportFrame(state, scene.GetOrAddSystem<RenderSystem>().stats(), allocs.Count());
}
BENCHMARK(BM_GatherArmyHeadless)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
