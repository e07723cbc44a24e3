// The OpenGL renderer offscreen (Mesa llvmpipe through EGL): what lands in the pixels, and
// that its live draw-call count is the one the NullRenderer predicts.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <filesystem>

#include "GlTestWindow.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Draw.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sf {
namespace {

using rendertest::GlTestWindow;
using rendertest::Near;

// Draws small scenes or hand-built frames into one shared offscreen window and compares single
// pixels, draw counts and GPU mesh counts with values worked out by hand. Scene tests build a
// GlWorld, which connects a new scene to the shared renderer, run Frame and then read the pixels
// back; interface tests fill a RenderFrame through Quad and hand it straight to the renderer. The
// renderer outlives the single tests, so meshes and textures it holds can carry over from one to
// the next. Pixels have to be read before another frame is drawn over them.
constexpr float kDt = 1.0f / 60.0f;
constexpr Color kSky{0.1f, 0.2f, 0.3f};

// Black as the base colour takes light and ambient out of the result, so a test can expect exactly
// c where the surface is visible.
std::shared_ptr<Material> Emissive(Color c) {
    auto m = Material::Create(Color::Black());
    m->SetEmissionColor(c);
    return m;
}

struct GlWorld {
    Scene scene;
    Camera* camera = nullptr;
    explicit GlWorld(GlTestWindow& gl) {
        scene.MakeActive();
        // The renderer is lent by address and stays owned by the test window, which is not
        // destroyed once it has opened, so it outlives this scene.
        scene.GetOrAddSystem<RenderSystem>().SetRenderer(&gl.renderer);
        GameObject* cam = scene.CreateObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kSky;
        // Fog would shift colours with distance and spoil the exact comparisons; the test of
        // merged statics turns it back on.
        settings().fog = false;
    }
    RenderSettings& settings() { return scene.GetOrAddSystem<RenderSystem>().settings; }
    /// Camera straight above the origin, looking down, +x to the right and +z up the screen.
    void LookDown(float height = 10) {
        camera->transform().SetPosition({0, height, 0});
        camera->transform().SetRotation(Quat::Euler(90, 0, 0));
    }
    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, Vec3 p, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = scene.CreateObject("Thing");
        go->transform().SetPosition(p);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        // With no material given, the component keeps its default one, which the army test then
        // recolours through material().
        if (m) r->SetSharedMaterial(std::move(m));
        return r;
    }
};

TEST(GlRendererTest, LitFacesFollowTheLightAndNonUniformScale) {
    SF_REQUIRE_GL(gl);
    // A plane tilted 45 degrees about z inside its mesh: squashing its object to a quarter of
    // the height flattens it, so its true normal turns to (-1, 4, 0) / sqrt(17).
    static auto tilted = [] {
        MeshBuilder b;
        b.Append(*Meshes::Plane({4, 4}, Color::White()),
                 Mat4::TRS({}, Quat::AngleAxis(45, Vec3::Forward()), Vec3::One()));
        return b.Build();
    }();
    struct Case {
        const char* name;
        bool tiltedAndSquashed;
        Vec3 lightDirection;
        float normalY;  ///< of the drawn surface, as a correct normal matrix gives it
        float lambert;  ///< how squarely the surface meets the light
    };
    const float flat = 4 / std::sqrt(17.0f);
    // lambert is the dot product of the normal and the reversed light direction, floored at 0. For
    // a level surface, light at 60 degrees from the vertical gives 0.5; light from below gives -1,
    // which becomes 0 and leaves ambient alone.
    const Case cases[] = {
        {"light from straight above", false, {0, -1, 0}, 1, 1},
        {"light at 60 degrees", false, {std::sin(kPi / 3), -0.5f, 0}, 1, 0.5f},
        {"light from below", false, {0, 1, 0}, 1, 0},
        {"squashed tilted face", true, {0, -1, 0}, flat, flat},
    };
    const Color albedo{0.8f, 0.6f, 0.4f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the previous plane out of the picture and starts from
        // fresh settings.
        GlWorld w(*gl);
        w.LookDown();
        RenderSettings& s = w.settings();
        s.lightDirection = c.lightDirection;
        // Light and sky together reach at most 0.9 in a channel, so nothing clips at 1 and hides a
        // wrong factor.
        s.lightColor = {0.5f, 0.5f, 0.5f};
        s.ambientSky = {0.2f, 0.3f, 0.4f};
        s.ambientGround = {0, 0, 0};
        MeshRenderer* plane = w.Add(c.tiltedAndSquashed ? tilted : Meshes::Plane({4, 4}, Color::White()), {0, 0, 0},
                                    Material::Create(albedo));
        plane->transform().SetLocalScale(c.tiltedAndSquashed ? Vec3{6, 0.25f, 6} : Vec3{9, 0.05f, 9});
        // A turn about the vertical leaves a level plane's normal pointing up, so the expected
        // values still hold.
        if (!c.tiltedAndSquashed) plane->transform().SetLocalRotation(Quat::AngleAxis(30, Vec3::Up()));
        w.scene.Frame(kDt);
        // Ambient blends from the ground colour (black here) to the sky's by the normal's height.
        const float sky = c.normalY * 0.5f + 0.5f;
        // With light from straight above, sky and lambert are both 1 and red is 0.8 * (0.2 + 0.5)
        // = 0.56; at 60 degrees it is 0.8 * (0.2 + 0.25) = 0.36.
        Color expected{albedo.r * (0.2f * sky + 0.5f * c.lambert), albedo.g * (0.3f * sky + 0.5f * c.lambert),
                       albedo.b * (0.4f * sky + 0.5f * c.lambert)};
        EXPECT_TRUE(Near(gl->Read().Centre(), expected));
    }
}

TEST(GlRendererTest, FacesAreDrawnFromTheFrontOnly) {
    SF_REQUIRE_GL(gl);
    GlWorld w(*gl);
    w.Add(Meshes::Plane({4, 4}, Color::White()), {0, 0, 0}, Emissive({1, 1, 0}));
    w.LookDown();
    w.scene.Frame(kDt);
    EXPECT_TRUE(Near(gl->Read().Centre(), {1, 1, 0}));
    // From below, the plane shows its back: culled.
    w.camera->transform().SetPosition({0, -10, 0});
    // Pitching by -90 degrees aims the camera straight up, so the plane stays in the centre of the
    // view.
    w.camera->transform().SetRotation(Quat::Euler(-90, 0, 0));
    w.scene.Frame(kDt);
    EXPECT_TRUE(Near(gl->Read().Centre(), kSky));
    // A box seen from any side shows its near face, never the far one through it.
    GlWorld b(*gl);
    auto faces = Material::Create(Color::White());
    b.Add(Meshes::Box({2, 2, 2}, Color::White()), {0, 0, 0}, faces);
    b.camera->transform().SetPosition({0, 0, -10});
    b.settings().lightDirection = {0, 0, 1};  // straight at the near face
    b.settings().lightColor = {1, 1, 1};
    // Without ambient, the far face would be black because it is turned away from the light. A
    // white centre therefore shows that the near face was the one drawn.
    b.settings().ambientSky = b.settings().ambientGround = {0, 0, 0};
    b.scene.Frame(kDt);
    EXPECT_TRUE(Near(gl->Read().Centre(), Color::White())) << "the near face, fully lit";
}

TEST(GlRendererTest, MorphWeightBlendsBetweenTheTwoShapesPerInstance) {
    SF_REQUIRE_GL(gl);
    auto base = Meshes::Plane({2, 2}, Color::White());
    // Meshes::Plane hands out the same object for equal parameters, so a morph target set on it
    // would reach its other users. Copying the vertices and indices gives this test a mesh of its
    // own.
    auto mesh = Mesh::Create(base->vertices(), base->indices());
    std::vector<Vec3> moved;
    // The shift of 3 is more than the plane's width of 2, so the shapes do not overlap: for an
    // object at x = -1.5 the base covers -2.5 to -0.5 and the target 0.5 to 2.5.
    for (const MeshVertex& v : mesh->vertices()) moved.push_back(v.position + Vec3{3, 0, 0});
    mesh->SetMorphTarget(moved);

    GlWorld w(*gl);
    w.LookDown();
    MeshRenderer* a = w.Add(mesh, {-1.5f, 0, 2}, Emissive({1, 0, 0}));
    MeshRenderer* b = w.Add(mesh, {-1.5f, 0, -2}, Emissive({0, 1, 0}));
    b->SetMorphWeight(1);
    w.scene.Frame(kDt);
    EXPECT_EQ(w.scene.GetOrAddSystem<RenderSystem>().stats().meshBatches, 1) << "one mesh, one draw, two weights";
    auto screen = [&](Vec3 p) {
        Vec3 s = w.camera->WorldToScreenPoint(p);
        // Each call reads the window again, so the same helper serves the frame drawn after the
        // weight changes. Screen points and At both count y from the bottom.
        return gl->Read().At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(screen({-1.5f, 0, 2}), {1, 0, 0})) << "weight 0: where the base shape is";
    EXPECT_TRUE(Near(screen({1.5f, 0, 2}), kSky));
    EXPECT_TRUE(Near(screen({-1.5f, 0, -2}), kSky)) << "weight 1: moved away";
    EXPECT_TRUE(Near(screen({1.5f, 0, -2}), {0, 1, 0}));
    // Half of the shift is 1.5, which centres the plane on x = 0 and covers -1 to 1. The point at
    // -2.3 was inside the base shape and must now show the sky.
    a->SetMorphWeight(0.5f);
    w.scene.Frame(kDt);
    EXPECT_TRUE(Near(screen({0, 0, 2}), {1, 0, 0})) << "halfway";
    EXPECT_TRUE(Near(screen({-2.3f, 0, 2}), kSky));
}

TEST(GlRendererTest, EqualMeshesWithTheirOwnColoursShareOneDraw) {
    SF_REQUIRE_GL(gl);
    GlWorld w(*gl);
    w.LookDown();
    const std::array<Color, 3> colours{Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}};
    // The three objects share one mesh and differ only in material colour and position, so one
    // instanced draw can cover them if colour is passed per instance.
    auto cube = Meshes::Box({1, 1, 1}, Color::White());
    for (int i = 0; i < 3; ++i)
        w.Add(cube, {-2.0f + 2.0f * static_cast<float>(i), 0, 0}, Emissive(colours[static_cast<size_t>(i)]));
    w.scene.Frame(kDt);
    EXPECT_EQ(gl->renderer.stats().drawCalls, 1);
    GlTestWindow::Pixels px = gl->Read();
    for (int i = 0; i < 3; ++i) {
        // y = 0.5 is the height of the top face, the one seen from above, so the projected point
        // lands on the cube's visible surface.
        Vec3 s = w.camera->WorldToScreenPoint({-2.0f + 2.0f * static_cast<float>(i), 0.5f, 0});
        EXPECT_TRUE(Near(px.At(static_cast<int>(s.x), static_cast<int>(s.y)), colours[static_cast<size_t>(i)])) << i;
    }
}

TEST(GlRendererTest, TextureOffsetScrollsTheMainTexture) {
    SF_REQUIRE_GL(gl);
    GlWorld w(*gl);
    w.LookDown();
    auto m = Emissive(Color::Black());
    // Left half red, right half blue; the offset wraps around.
    m->SetMainTexture(Texture::Stripes(4, 1, {1, 0, 0}, {0, 0, 1}, 1));
    m->SetColor(Color::White());
    m->SetEmissionColor(Color::Black());
    w.settings().lightColor = Color::Black();
    // With no direct light and white ambient from above and below, the lighting factor is 1 and
    // the pixel shows the texel's own colour.
    w.settings().ambientSky = w.settings().ambientGround = Color::White();
    w.Add(Meshes::Plane({4, 4}, Color::White()), {0, 0, 0}, m);
    auto at = [&](float x) {
        Vec3 s = w.camera->WorldToScreenPoint({x, 0, 0});
        return gl->Read().At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    w.scene.Frame(kDt);
    EXPECT_TRUE(Near(at(-1), {1, 0, 0}));
    EXPECT_TRUE(Near(at(1), {0, 0, 1}));
    // On a plane 4 wide, x = -1 lies at a quarter of the texture; adding 0.5 gives 0.75, in the
    // blue half. x = 1 goes from 0.75 to 1.25, which wraps to 0.25, in the red half.
    m->SetMainTextureOffset({0.5f, 0});
    w.scene.Frame(kDt);
    EXPECT_TRUE(Near(at(-1), {0, 0, 1}));
    EXPECT_TRUE(Near(at(1), {1, 0, 0}));
}

// A listener with two drawing styles, for the count below.
struct RangeDiscs : Component {
    // The hook is shared by all cameras and reached through a static function, so OnDisable must
    // remove the same object and method pair. Otherwise the hook would go on calling this
    // component after its world is gone.
    void OnEnable() override { RenderHooks::beginCameraRendering().Add(this, &RangeDiscs::OnCamera); }
    void OnDisable() override { RenderHooks::beginCameraRendering().Remove(this, &RangeDiscs::OnCamera); }
    void OnCamera(Camera&) {
        // The first disc takes the default compare function and blend mode and the second names
        // its own, so the two cannot share a draw.
        Draw::Disc({0, 0.05f, 0}, Vec3::Up(), 2, {0, 0, 1, 0.5f});
        Draw::Disc({1, 0.05f, 0}, Vec3::Up(), 1, {1, 0, 0, 1}, CompareFunction::Always, BlendMode::Opaque);
    }
};

TEST(GlRendererTest, LiveDrawCallsMatchTheCountAndStayFlatAsTheArmyGrows) {
    SF_REQUIRE_GL(gl);
    int first = -1;
    // Ten times the enemies may add instances but no draw calls, so both sizes run through the
    // same checks.
    for (int enemies : {30, 300}) {
        GlWorld w(*gl);
        w.camera->transform().SetPosition({0, 20, -20});
        w.camera->transform().LookAt({0, 0, 5});
        w.Add(Meshes::Plane({40, 40}, Color::Hex(0x88aa66)), {0, 0, 5});
        for (int i = 0; i < enemies; ++i) {
            // Bodies stand in rows of 20, 0.6 apart: i = 25 is column 5 of row 1, so x = -6 + 3 =
            // -3 and z = 0.6.
            auto* body = w.Add(Meshes::Capsule(0.3f, 1, Color::White()),
                               {-6.0f + 0.6f * static_cast<float>(i % 20), 0.5f, 0.6f * static_cast<float>(i / 20)});
            // Five different reds spread over the bodies check that colour alone does not split
            // their batch.
            body->material()->SetColor({static_cast<float>(i % 5) / 5.0f, 0.4f, 0.7f});
            body->castShadow = true;
            w.Add(Meshes::Sphere(0.25f, Color::White()), {0, 0.8f, 0})
                ->transform()
                .SetParent(&body->transform(), false);
        }
        for (int i = 0; i < 12; ++i)
            w.Add(Meshes::Cylinder(0.4f, 0.4f, Color::Hex(0x444444)), {-6.0f + static_cast<float>(i), 0.2f, -2});
        auto glass = Material::Create({1, 1, 1, 0.4f});
        // Blending keeps the glass out of the opaque draws, so it adds one of its own.
        glass->SetBlendMode(BlendMode::Transparent);
        w.Add(Meshes::Box({2, 2, 2}, Color::White()), {4, 1, -3}, glass);
        w.scene.CreateObject("Discs")->AddComponent<RangeDiscs>();
        GameObject* fxObj = w.scene.CreateObject("Sparks");
        ParticleEmitter e;
        // The burst is due at time 0, so the single frame below already has particles to draw.
        e.bursts = {{0, 30}};
        fxObj->AddComponent<ParticleEffect>()->AddEmitter(e);
        fxObj->GetComponent<ParticleEffect>()->Play();
        GameObject* canvas = w.scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* img = w.scene.CreateObject("Panel", canvas);
        img->AddComponent<Image>()->SetColor({1, 1, 1, 0.5f});
        RectTransform::Of(*img).SetSizeDelta({300, 200});

        w.scene.Frame(kDt);
        const RenderSystem& rs = *w.scene.GetSystem<RenderSystem>();
        SCOPED_TRACE(enemies);
        EXPECT_EQ(gl->renderer.stats().drawCalls, rs.frame().DrawCallCount()) << "what the NullRenderer would count";
        // ground, bodies, heads, cannons, glass, shadows, two disc styles, particles, interface
        EXPECT_EQ(gl->renderer.stats().drawCalls, 10);
        // Each enemy is a body and a head; 12 cannons, the ground and the glass box complete the
        // sum. 30 enemies give 74 and 300 give 614, so shadows, discs, particles and interface are
        // not part of this count.
        EXPECT_EQ(gl->renderer.stats().instances, 2 * enemies + 12 + 2);
        // first is set by the run with 30 enemies, and the run with 300 is then held to it.
        if (first < 0) first = gl->renderer.stats().drawCalls;
        EXPECT_EQ(gl->renderer.stats().drawCalls, first);
    }
}

TEST(GlRendererTest, ShadowsAndRoundParticlesChangeThePictureInsideTheirDiscOnly) {
    SF_REQUIRE_GL(gl);
    // Over an unlit grey floor: a blob shadow and round particles under each blend. Inside its
    // square, outside the disc, each must leave the floor as it was (also when multiplying).
    GlWorld w(*gl);
    w.LookDown();
    const float grey = 0.6f;
    w.Add(Meshes::Plane({20, 20}, Color::White()), {0, 0, 0}, Emissive({grey, grey, grey}));
    w.scene.Frame(kDt);
    // The scene's frame supplies the camera and the floor. Working on a copy lets the test add a
    // shadow and sprites by hand and render them without components or emitters.
    RenderFrame f = w.scene.GetSystem<RenderSystem>()->frame();
    f.shadows = {{{-2.5f, 0, 0}, 1.2f, 0.5f}};
    struct Sprite {
        const char* name;
        BlendMode blend;
        Color color;
        Vec3 centre;
        Color inside;
    };
    const float size = 1.5f;
    // The last colour is the blend worked out over a floor of 0.6: an opaque red replaces it,
    // adding 0.2 gives 0.8, and multiplying by (0.5, 1, 1) gives (0.3, 0.6, 0.6).
    const Sprite sprites[] = {
        {"transparent", BlendMode::Transparent, {1, 0, 0, 1}, {0, 0.5f, 2.5f}, {1, 0, 0}},
        {"additive", BlendMode::Additive, {0.2f, 0.2f, 0.2f, 1}, {2.5f, 0.5f, 0}, {0.8f, 0.8f, 0.8f}},
        {"multiply", BlendMode::Multiply, {0.5f, 1, 1, 1}, {0, 0.5f, -2.5f}, {0.3f, 0.6f, 0.6f}},
    };
    for (const Sprite& s : sprites) {
        // Begin sets the shape and blend for the particles added after it, so each sprite needs
        // its own call before Add.
        f.particles.Begin(ParticleShape::Circle, s.blend);
        f.particles.Add({s.centre, size, s.color, 0});
    }
    gl->renderer.Render(f);
    const GlTestWindow::Pixels pixels = gl->Read();
    auto at = [&](Vec3 p) {
        Vec3 screen = w.camera->WorldToScreenPoint(p);
        return pixels.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const Color floor{grey, grey, grey};
    {
        SCOPED_TRACE("shadow");
        EXPECT_TRUE(Near(at({-2.5f, 0, 0}), {grey * 0.5f, grey * 0.5f, grey * 0.5f}));
        // 1.1 along both axes is about 1.56 from the centre: beyond the radius of 1.2, yet inside
        // the square that surrounds the disc.
        EXPECT_TRUE(Near(at({-2.5f + 1.1f, 0, 1.1f}), floor)) << "the square's corner, beyond the blob";
    }
    for (const Sprite& s : sprites) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(Near(at(s.centre), s.inside));
        // 0.45 * 1.5 = 0.675 along both axes is about 0.95 from the centre, outside the disc's
        // radius of 0.75 but within the square's half width.
        EXPECT_TRUE(Near(at(s.centre + Vec3{0.45f * size, 0, 0.45f * size}), floor)) << "the square's corner";
    }
}

// The renderer keeps its copy of a texture by id and version and is shared by the tests, so each
// caller needs an id of its own; a reused one could show another test's pixels.
UiTexture AlphaTexture(uint32_t id) {
    // 2 x 1: covered on the left, empty on the right.
    UiTexture t;
    t.id = id;
    t.width = 2;
    t.height = 1;
    t.channels = 1;
    t.pixels = {255, 0};
    t.version = 1;
    return t;
}

// Appends one rectangle and one draw command to the list. The default clip is an empty rectangle,
// which leaves the quad unclipped. u runs from 0.01 to 0.99 across the width, so at pixel 20 of
// 100 it is about 0.21, in the left texel, and at pixel 80 about 0.79, in the right one.
void Quad(UiDrawList& l, Rect r, const UiTexture* tex, Color c, Rect clip = {}) {
    // Taken before the corners are added, so the indices refer to this quad even when the list
    // already holds others.
    auto base = static_cast<uint32_t>(l.vertices.size());
    uint32_t rgba = PackColor(c);
    l.vertices.push_back({r.x, r.y, 0, 0.01f, 0.5f, rgba});
    l.vertices.push_back({r.x + r.width, r.y, 0, 0.99f, 0.5f, rgba});
    l.vertices.push_back({r.x + r.width, r.y + r.height, 0, 0.99f, 0.5f, rgba});
    l.vertices.push_back({r.x, r.y + r.height, 0, 0.01f, 0.5f, rgba});
    UiDrawCommand cmd;
    cmd.texture = tex;
    // This must be read before the six indices go in; afterwards it would point past them.
    cmd.firstIndex = static_cast<uint32_t>(l.indices.size());
    cmd.indexCount = 6;
    cmd.clip = clip;
    l.indices.insert(l.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    l.commands.push_back(cmd);
}

TEST(GlRendererTest, InterfaceDrawsInPixelsWithYUpAlphaTexturesAndClipping) {
    SF_REQUIRE_GL(gl);
    const int s = GlTestWindow::kSize;
    // No scene or camera is needed here: the interface list is given directly in window pixels, so
    // the frame must have the window's size.
    RenderFrame f;
    f.width = f.height = s;
    f.clearColor = Color::Black();
    UiTexture glyph = AlphaTexture(900001);
    // Bottom-left quarter: the alpha texture tints white on its left half only.
    Quad(f.ui, {0, 0, 100, 100}, &glyph, {1, 0.5f, 0});
    // Top strip, clipped to its left half.
    Quad(f.ui, {0, 180, 200, 20}, nullptr, {0, 1, 0}, {0, 180, 100, 20});
    gl->renderer.Render(f);
    GlTestWindow::Pixels px = gl->Read();
    // The two quads differ in texture and clip, so they stay separate draws.
    EXPECT_EQ(gl->renderer.stats().drawCalls, 2);
    EXPECT_TRUE(Near(px.At(20, 50), {1, 0.5f, 0})) << "covered texel";
    EXPECT_TRUE(Near(px.At(80, 50), Color::Black())) << "empty texel";
    EXPECT_TRUE(Near(px.At(50, 150), Color::Black()));
    EXPECT_TRUE(Near(px.At(50, 190), {0, 1, 0})) << "y up: the strip is at the top";
    EXPECT_TRUE(Near(px.At(150, 190), Color::Black())) << "clipped away";

    // New pixels under the same id show once the version changes.
    glyph.pixels = {0, 255};
    // The command holds a pointer to glyph, so the same frame can be rendered again after the
    // texture changes, and glyph must live as long as the frame is used.
    gl->renderer.Render(f);
    EXPECT_TRUE(Near(gl->Read().At(20, 50), {1, 0.5f, 0})) << "same version: the old copy is kept";
    ++glyph.version;
    gl->renderer.Render(f);
    px = gl->Read();
    EXPECT_TRUE(Near(px.At(20, 50), Color::Black()));
    EXPECT_TRUE(Near(px.At(80, 50), {1, 0.5f, 0}));
}

TEST(GlRendererTest, TextureHoldingItsTopRowsOnlySamplesThemWhereTheWholeHeightSays) {
    SF_REQUIRE_GL(gl);
    // As the glyph atlas does: 2 x 8 texels with the first 2 rows held, then all 8. A quad
    // samples the texel row its coordinates name in the whole height, before and after.
    UiTexture t;
    t.id = 900002;
    t.width = 2;
    t.height = 8;
    t.channels = 1;
    t.pixels = {255, 0, 255, 0};  // rows 0-1: covered on the left
    // Only 2 rows of 2 bytes are in pixels although the height is 8. filledRows tells the renderer
    // how much it may read; the full height would run past the end of the vector.
    t.filledRows = 2;
    t.version = 1;
    auto frame = [&](float v) {
        RenderFrame f;
        f.width = f.height = GlTestWindow::kSize;
        f.clearColor = Color::Black();
        Quad(f.ui, {0, 0, 100, 100}, &t, Color::White());
        // Quad sets v to 0.5 at its corners; giving all of them the same v makes the whole quad
        // sample a single row.
        for (UiVertex& vertex : f.ui.vertices) vertex.v = v;
        gl->renderer.Render(f);
        return gl->Read();
    };
    // These are texel centres, 0.1875 for row 1 and 0.8125 for row 6, so neighbouring rows are not
    // mixed in by filtering.
    const float row1 = 1.5f / 8, row6 = 6.5f / 8;
    GlTestWindow::Pixels px = frame(row1);
    EXPECT_TRUE(Near(px.At(20, 50), Color::White()));
    EXPECT_TRUE(Near(px.At(80, 50), Color::Black()));

    // Resizing keeps the first 4 bytes and sets the other 12 to zero. Row r starts at byte 2r, so
    // its right texel is at 2r + 1, such as byte 13 for row 6.
    t.pixels.resize(16, 0);
    for (int row = 2; row < 8; ++row) t.pixels[static_cast<size_t>(row * 2 + 1)] = 255;  // covered on the right
    t.filledRows = 8;
    ++t.version;
    px = frame(row6);
    EXPECT_TRUE(Near(px.At(20, 50), Color::Black())) << "the grown storage holds the new rows";
    EXPECT_TRUE(Near(px.At(80, 50), Color::White()));
    px = frame(row1);
    EXPECT_TRUE(Near(px.At(20, 50), Color::White())) << "and the first rows where they were";
    EXPECT_TRUE(Near(px.At(80, 50), Color::Black()));
}

TEST(GlRendererTest, ScreenshotPngHasTheTopOfTheScreenFirst) {
    SF_REQUIRE_GL(gl);
    RenderFrame f;
    f.width = f.height = GlTestWindow::kSize;
    f.clearColor = {0, 0, 1};
    // The strip covers y from 150 to 200, the top quarter, so an image written upside down would
    // start with blue.
    Quad(f.ui, {0, 150, 200, 50}, nullptr, {1, 0, 0});
    gl->renderer.Render(f);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    gl->renderer.ReadPixels(rgba, w, h);
    const std::string path = (std::filesystem::temp_directory_path() / "stackfort_gl_shot.png").string();
    ASSERT_TRUE(Screenshot::WritePng(path, w, h, rgba));
    int pw = 0, ph = 0, comp = 0;
    // The 4 asks for four channels whatever the file holds, which the offsets below depend on. The
    // buffer belongs to the caller until stbi_image_free.
    unsigned char* data = stbi_load(path.c_str(), &pw, &ph, &comp, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(data[0], 255) << "first row: the red strip at the top";
    EXPECT_EQ(data[2], 0);
    // Offset of the last row's first pixel: in a 200 by 200 image it is 199 * 200 * 4 = 159200,
    // and adding 2 selects blue.
    const size_t last = (static_cast<size_t>(ph) - 1) * static_cast<size_t>(pw) * 4;
    EXPECT_EQ(data[last + 2], 255) << "last row: the blue background";
    stbi_image_free(data);
    std::filesystem::remove(path);
}

TEST(GlRendererTest, GpuCopiesOfMeshesThatAreGoneAreFreed) {
    SF_REQUIRE_GL(gl);
    // Clearing what earlier tests left behind first keeps the later collection from taking the
    // count below before.
    gl->renderer.CollectGarbage();
    const int before = gl->renderer.meshesOnGpu();
    {
        GlWorld w(*gl);
        w.LookDown();
        // Mesh::Create makes a new mesh that only this scene holds. The one from Meshes::Box is
        // shared and might already be on the GPU, so the count would not rise by one.
        w.Add(Mesh::Create(Meshes::Box({1, 1, 1}, Color::White())->vertices(),
                           Meshes::Box({1, 1, 1}, Color::White())->indices()),
              {0, 0, 0});
        w.scene.Frame(kDt);
        EXPECT_EQ(gl->renderer.meshesOnGpu(), before + 1);
    }
    // The inner scope has ended, so the world and the last owner of the mesh are gone before this
    // collection.
    gl->renderer.CollectGarbage();
    EXPECT_EQ(gl->renderer.meshesOnGpu(), before);
}

TEST(GlRendererTest, StaticsMergedIntoOneDrawLookAsTheyDidDrawnApart) {
    SF_REQUIRE_GL(gl);
    // A floor with turned, scaled and coloured boxes on it, seen at a slant with fog and
    // shadows: every pixel the same whether the statics are merged or not.
    auto picture = [&](bool merged, int& draws) {
        GlWorld w(*gl);
        w.settings().fog = true;
        w.settings().fogStart = 5;
        w.settings().fogEnd = 30;
        w.camera->transform().SetPosition({0, 8, -9});
        w.camera->transform().LookAt({0, 0, 0});
        std::vector<MeshRenderer*> all;
        all.push_back(w.Add(Meshes::Plane({12, 12}, Color::Hex(0x6aa84f)), {0, 0, 0}));
        for (int i = 0; i < 5; ++i) {
            const float f = static_cast<float>(i);
            // Widths from 1 to 1.8 make five different meshes, so drawn apart the boxes cannot be
            // instanced together and take five draws.
            MeshRenderer* r = w.Add(Meshes::Box({1 + 0.2f * f, 1, 1}, Color::Hex(0xd9c8a0)), {f * 2 - 4, 0.5f, f - 2},
                                    Material::Create({1, 0.6f + 0.1f * f, 0.5f}));
            r->transform().SetLocalEulerAngles({0, f * 25, 0});
            r->transform().SetLocalScale({1, 1 + 0.5f * f, 1});
            r->castShadow = true;
            all.push_back(r);
        }
        // The flag is set once everything is placed and before the only frame, so both pictures
        // come from the same layout.
        for (MeshRenderer* r : all) r->isStatic = merged;
        w.scene.Frame(kDt);
        draws = gl->renderer.stats().drawCalls;
        return gl->Read();
    };
    int apart = 0, together = 0;
    const GlTestWindow::Pixels a = picture(false, apart);
    const GlTestWindow::Pixels b = picture(true, together);
    EXPECT_EQ(apart, 7) << "floor, five boxes, shadows";
    EXPECT_EQ(together, 2) << "the merged statics and their shadows";
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int differing = 0;
    // The bytes are widened to int before subtracting, so the difference can be negative. Up to 2
    // of 255 is allowed per channel for rounding.
    for (size_t i = 0; i < a.rgba.size(); ++i) differing += std::abs(a.rgba[i] - b.rgba[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace sf
