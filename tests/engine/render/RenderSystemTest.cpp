// The render system headless: batching of equal meshes into instanced draws, blob shadows,
// the "camera begins rendering" hook and the immediate-mode API, particles of the effects,
// material instances and tweens. The NullRenderer counts what the GL renderer would draw.
#include <gtest/gtest.h>

#include <array>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Draw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"

namespace sf {
namespace {

// Drives a real scene without a window and compares what the render system gathered with numbers
// worked out by hand. A test fills a World, then either steps the whole scene with Scene::Frame or
// calls BuildFrame to gather without stepping it, and reads the result from frame() and stats().
// The Recorder and Liner components join in through the camera hook and draw with the
// immediate-mode API while it runs. Changes to objects show up in the next gathered frame, so
// tests change first, gather second and check last.
constexpr float kDt = 1.0f / 60.0f;

// Scene with one camera ten units up and ten back, aimed at the origin. The camera matters because
// 3D is gathered through it, and the render system is created in the constructor so that the first
// Frame of a test already draws.
struct World {
    Scene scene;
    Camera* camera = nullptr;
    World() {
        GameObject* cam = scene.CreateObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().LookAt({0, 0, 0});
        render();  // headless scenes draw only once something asks for the render system
    }
    // Gives back the same system on later calls, so settings and counters read through it belong
    // to the one that drew the last frame.
    RenderSystem& render() { return scene.GetOrAddSystem<RenderSystem>(); }
    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, Vec3 p, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = scene.CreateObject("Thing");
        go->transform().SetPosition(p);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        // Without a material the renderer keeps its default one. That is how Army leaves heads and
        // cannons free to batch by mesh.
        if (m) r->SetSharedMaterial(std::move(m));
        return r;
    }
    /// Enemies of two parts (body and head) each with a material of its own, and cannons.
    void Army(int enemies, int cannons) {
        for (int i = 0; i < enemies; ++i) {
            // Bodies stand in rows of twenty, the integer division giving the row: i = 45 lands at
            // x = 5, z = 2.
            auto* body = Add(Meshes::Capsule(0.3f, 1, Color::White()),
                             {static_cast<float>(i % 20), 0.5f, static_cast<float>(i / 20)});
            // material() gives this body a material of its own, in one of seven reds. A thousand
            // bodies therefore bring a thousand materials, and batching must not depend on the
            // material being the same object.
            body->material()->SetColor({static_cast<float>(i % 7) / 7.0f, 0.5f, 0.5f});
            body->castShadow = true;
            auto* head = Add(Meshes::Sphere(0.25f, Color::White()), {0, 0.8f, 0});
            // false keeps the local position as it is, so the head sits 0.8 above the body's
            // centre, at world height 0.5 + 0.8 = 1.3.
            head->transform().SetParent(&body->transform(), false);
        }
        for (int i = 0; i < cannons; ++i)
            Add(Meshes::Cylinder(0.4f, 0.3f, Color::Hex(0x555555)), {static_cast<float>(i), 0, -3});
    }
};

TEST(RenderSystemTest, DrawCallsStayTheSameWhateverTheNumberOfEqualMeshes) {
    struct Case {
        int enemies, cannons;
    };
    // -1 means no case has run yet. The first case stores its count and the later ones are held to
    // it.
    int expected = -1;
    for (Case c : {Case{1, 1}, Case{300, 12}, Case{1000, 40}}) {
        World w;
        w.Army(c.enemies, c.cannons);
        w.scene.Frame(kDt);
        const RenderStats s = w.render().stats();
        SCOPED_TRACE(c.enemies);
        EXPECT_EQ(s.meshBatches, 3) << "bodies, heads, cannons";
        // Two parts per enemy and one per cannon: 1 and 1 give 3 instances, 300 and 12 give 612,
        // 1000 and 40 give 2040. The instances grow while the batches stay at three.
        EXPECT_EQ(s.instances, 2 * c.enemies + c.cannons);
        // Three instanced draws and one for every blob shadow together.
        EXPECT_EQ(s.drawCalls, 4);
        if (expected < 0) expected = s.drawCalls;
        EXPECT_EQ(s.drawCalls, expected);
    }
}

TEST(RenderSystemTest, TextureAndBlendModeSplitBatchesButColoursDoNot) {
    World w;
    auto mesh = Meshes::Box({1, 1, 1}, Color::White());
    auto plain = Material::Create(Color::Hex(0xff0000));
    auto striped = Material::Create();
    striped->SetMainTexture(Texture::Stripes(8, 8, Color::White(), Color::Black(), 2));
    auto glassy = Material::Create({1, 1, 1, 0.5f});
    glassy->SetBlendMode(BlendMode::Transparent);
    w.Add(mesh, {0, 0, 0}, plain);
    w.Add(mesh, {1, 0, 0}, Material::Create(Color::Hex(0x00ff00)));
    w.Add(mesh, {2, 0, 0}, striped);
    w.Add(mesh, {3, 0, 0}, glassy);
    w.Add(mesh, {4, 0, 0}, glassy);
    // BuildFrame gathers at once without stepping the scene, which is enough here as nothing has
    // to move or update.
    w.render().BuildFrame();
    const RenderFrame& f = w.render().frame();
    ASSERT_EQ(f.batches.size(), 3u);
    // The order of the two opaque batches is left open, so their counts are added: two plain boxes
    // and the striped one make 3 whichever comes first.
    EXPECT_EQ(f.batches[0].count + f.batches[1].count, 3u) << "two colours, one batch; the textured one apart";
    EXPECT_EQ(f.batches[2].blend, BlendMode::Transparent) << "blended batches come after the opaque ones";
    EXPECT_EQ(f.batches[2].count, 2u);
    // Colours travel per instance.
    bool red = false, green = false;
    for (const MeshInstance& i : f.instances) {
        red |= i.color == Color::Hex(0xff0000);
        green |= i.color == Color::Hex(0x00ff00);
    }
    EXPECT_TRUE(red && green);
}

TEST(RenderSystemTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    World w;
    auto mesh = Meshes::Box({1, 1, 1}, Color::White());
    MeshRenderer* a = w.Add(mesh, {0, 0, 0});
    MeshRenderer* b = w.Add(mesh, {1, 0, 0});
    MeshRenderer* c = w.Add(mesh, {2, 0, 0});
    // A renderer without a mesh still registers, which is why rendererCount and the instance count
    // differ further down.
    w.Add(nullptr, {3, 0, 0});  // no mesh: nothing to draw
    w.scene.Frame(kDt);
    EXPECT_EQ(w.render().stats().instances, 3);

    a->SetEnabled(false);
    // Two different ways out of the picture: a is switched off as a component, b through its
    // object. Both must unregister the renderer, leaving c as the one instance.
    b->gameObject().SetActive(false);
    w.scene.Frame(kDt);
    EXPECT_EQ(w.render().stats().instances, 1);
    EXPECT_EQ(w.render().rendererCount(), 2) << "c and the empty one";

    w.scene.Destroy(&c->gameObject());
    w.scene.Frame(kDt);  // destroyed at the end of this frame
    // The second frame is the one that is gathered after the object has gone.
    w.scene.Frame(kDt);
    EXPECT_EQ(w.render().stats().instances, 0);
    a->SetEnabled(true);
    b->gameObject().SetActive(true);
    w.scene.Frame(kDt);
    // a and b register again when they come back. c was destroyed and the fourth has no mesh, so
    // the count is 2.
    EXPECT_EQ(w.render().stats().instances, 2);
}

TEST(RenderSystemTest, BlobShadowsLieUnderCastersAndFadeWithHeight) {
    World w;
    RenderSettings& s = w.render().settings;
    // With these settings the alpha falls in a straight line from 0.4 on the ground to nothing at
    // height 4. A bottom at 1 gives 0.4 * (1 - 1/4) = 0.3 and a bottom at 2 gives 0.2.
    s.shadowStrength = 0.4f;
    s.shadowFadeHeight = 4;
    s.shadowRadiusScale = 0.6f;
    auto ball = Meshes::Sphere(0.5f, Color::White());
    struct Case {
        float bottom;  ///< height of the caster's lowest point
        float alpha;   ///< expected blob alpha, 0 = no blob
    };
    for (Case c : {Case{0, 0.4f}, Case{1, 0.3f}, Case{2, 0.2f}, Case{4, 0}, Case{6, 0}}) {
        // The ball's radius is 0.5, so its centre goes half a unit above the wanted lowest point.
        // The scale below leaves y at 1 and does not disturb that.
        MeshRenderer* r = w.Add(ball, {2, c.bottom + 0.5f, 3});
        r->castShadow = true;
        r->transform().SetLocalScale({2, 1, 1});
        w.render().BuildFrame();
        const auto& shadows = w.render().frame().shadows;
        SCOPED_TRACE(c.bottom);
        // At the fade height and above it no blob is emitted at all, rather than one with zero
        // alpha.
        if (c.alpha == 0) {
            EXPECT_TRUE(shadows.empty());
        } else {
            ASSERT_EQ(shadows.size(), 1u);
            EXPECT_NEAR(shadows[0].alpha, c.alpha, 1e-4f);
            EXPECT_NEAR(shadows[0].position.x, 2, 1e-4f);
            EXPECT_NEAR(shadows[0].position.z, 3, 1e-4f);
            EXPECT_EQ(shadows[0].position.y, s.shadowGroundHeight);
            // Scaled by 2 along x, the ball of diameter 1 is 2 wide, and 2 * 0.6 gives a radius of
            // 1.2. The narrower z side does not count.
            EXPECT_NEAR(shadows[0].radius, 2 * 1.0f * 0.6f, 1e-3f) << "the widest footprint of the scaled caster";
        }
        // The caster must be gone before the next case, or its blob would be counted along with
        // the new one and the size check would fail.
        w.scene.Destroy(&r->gameObject());
        w.scene.Frame(kDt);
    }
}

// Counts the camera hook's calls and draws three discs in it. Subscribing in OnEnable and removing
// the same object and method in OnDisable ties the subscription to the component's enabled state,
// so a disabled listener is no longer called.
struct Recorder : Component {
    int calls = 0;
    Camera* seen = nullptr;
    void OnEnable() override { RenderHooks::beginCameraRendering().Add(this, &Recorder::OnCamera); }
    void OnDisable() override { RenderHooks::beginCameraRendering().Remove(this, &Recorder::OnCamera); }
    void OnCamera(Camera& cam) {
        ++calls;
        seen = &cam;
        // Every point drawn until PopMatrix is doubled and then moved 5 along x: the second disc's
        // centre (0, 0, 1) ends up at (5, 0, 2).
        Draw::PushMatrix(Mat4::TRS({5, 0, 0}, Quat{}, {2, 2, 2}));
        Draw::Disc({0, 0, 0}, Vec3::Up(), 1, Color::White(), CompareFunction::LessEqual, BlendMode::Transparent);
        Draw::Disc({0, 0, 1}, Vec3::Up(), 1, Color::White(), CompareFunction::LessEqual, BlendMode::Transparent);
        // Differs from the two discs before it in depth test and blend mode, so it cannot be
        // appended to their command.
        Draw::Disc({0, 0, 2}, Vec3::Up(), 1, Color::White(), CompareFunction::Always, BlendMode::Opaque);
        Draw::PopMatrix();
    }
};

TEST(RenderSystemTest, CameraBeginsRenderingRunsListenersThatDrawUnderPushedMatrices) {
    World w;
    auto* rec = w.scene.CreateObject("Cannon")->AddComponent<Recorder>();
    w.scene.Frame(kDt);
    w.scene.Frame(kDt);
    EXPECT_EQ(rec->calls, 2) << "once per frame";
    EXPECT_EQ(rec->seen, w.camera);
    // The list is the render system's own and is refilled by later frames, so it is checked here
    // before the scene steps again.
    const ImmediateDrawList& list = w.render().frame().immediate;
    // Two shapes of one style share a command; the third style needs its own.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[1].depthTest, CompareFunction::Always);
    EXPECT_EQ(list.commands()[0].indexCount, 2u * 3 * 64) << "two discs of 64 segments, a triangle each";
    // The first disc's centre and rim went through translate 5 and scale 2.
    EXPECT_EQ(list.vertices()[0].position, (Vec3{5, 0, 0}));
    // Vertex 0 is the centre and vertex 1 lies on the rim. The list holds transformed positions,
    // so the radius of 1 reads as 2.
    float rim = Vec3::Distance(list.vertices()[1].position, list.vertices()[0].position);
    EXPECT_NEAR(rim, 2.0f, 1e-4f);
    // The scene has no meshes, so the two immediate commands are the whole frame.
    EXPECT_EQ(w.render().stats().drawCalls, 2);

    rec->SetEnabled(false);
    w.scene.Frame(kDt);
    EXPECT_EQ(rec->calls, 2);
    EXPECT_TRUE(w.render().frame().immediate.commands().empty());
}

TEST(RenderSystemTest, WithoutACameraNothingIsRaisedAndNo3DIsGathered) {
    // A bare Scene is used because World would bring a camera with it.
    Scene scene;
    auto* rec = scene.CreateObject("Cannon")->AddComponent<Recorder>();
    GameObject* go = scene.CreateObject("Box");
    go->AddComponent<MeshRenderer>()->SetMesh(Meshes::Box({1, 1, 1}, Color::White()));
    scene.Frame(kDt);
    EXPECT_EQ(rec->calls, 0);
    EXPECT_FALSE(scene.GetOrAddSystem<RenderSystem>().frame().hasCamera);
    EXPECT_EQ(scene.GetOrAddSystem<RenderSystem>().stats().drawCalls, 0);
}

TEST(RenderSystemTest, DrawingOutsideTheHookIsIgnoredAndReportedOnce) {
    World w;
    w.scene.Frame(kDt);
    LogCapture log;
    Draw::Disc({0, 0, 0}, Vec3::Up(), 1, Color::White());
    Draw::Disc({0, 0, 0}, Vec3::Up(), 1, Color::White());
    // Two identical calls outside the hook may add at most one error to the log, so a component
    // that draws at the wrong moment in a loop does not flood it.
    EXPECT_LE(log.ErrorCount(), 1);
    w.scene.Frame(kDt);
    // The discs must not be kept and turn up in the next frame's list either.
    EXPECT_TRUE(w.render().frame().immediate.commands().empty());
}

// Draws an open line with one right-angled corner at (1, 0, 0) under a scale of 3, and can leave
// its matrix on the stack on purpose.
struct Liner : Component {
    std::array<Vec3, 3> points{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 0, 1}};
    bool leaveMatrixPushed = false;
    void OnEnable() override { RenderHooks::beginCameraRendering().Add(this, &Liner::OnCamera); }
    void OnDisable() override { RenderHooks::beginCameraRendering().Remove(this, &Liner::OnCamera); }
    void OnCamera(Camera&) {
        Draw::PushMatrix(Mat4::Scale({3, 3, 3}));
        Draw::Polyline(points, 0.2f, Color::White(), false);
        if (!leaveMatrixPushed) Draw::PopMatrix();
    }
};

TEST(RenderSystemTest, PolylineWidthIsInLocalUnitsAndAnUnbalancedStackIsRepaired) {
    World w;
    auto* liner = w.scene.CreateObject("Line")->AddComponent<Liner>();
    w.scene.Frame(kDt);
    const auto& v = w.render().frame().immediate.vertices();
    ASSERT_EQ(v.size(), 6u) << "two vertices per point";
    // Width 0.2 local, scaled by 3: 0.6 across at the open ends, on the ground plane.
    EXPECT_NEAR(Vec3::Distance(v[0].position, v[1].position), 0.6f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(v[4].position, v[5].position), 0.6f, 1e-4f);
    for (const auto& vert : v) EXPECT_NEAR(vert.position.y, 0, 1e-5f);
    // The mitred corner sits on the bisector, sqrt(2) times further out.
    EXPECT_NEAR(Vec3::Distance(v[2].position, v[3].position), 0.6f * std::sqrt(2.0f), 1e-3f);

    liner->leaveMatrixPushed = true;
    LogCapture log;
    w.scene.Frame(kDt);
    // The second frame is the telling one: the first leaves the matrix behind, and if it survived,
    // the new scale would stack on it and the line would be 9 * 0.2 = 1.8 wide instead of 0.6.
    w.scene.Frame(kDt);
    EXPECT_TRUE(log.Contains("left matrices pushed", LogLevel::Error));
    EXPECT_NEAR(Vec3::Distance(w.render().frame().immediate.vertices()[0].position,
                               w.render().frame().immediate.vertices()[1].position),
                0.6f, 1e-4f)
        << "each frame starts from the identity again";
}

TEST(RenderSystemTest, LiveParticlesOfEffectsAreGatheredEachFrame) {
    World w;
    GameObject* go = w.scene.CreateObject("Burst");
    auto* fx = go->AddComponent<ParticleEffect>();
    ParticleEmitter e;
    e.maxParticles = 50;
    // Twenty particles at time 0, well under the limit of 50. Both ends of the lifetime range are
    // 0.5, so they all die together and the count is exact.
    e.bursts = {{0, 20}};
    e.startLifetime = {0.5f, 0.5f};
    e.startColorA = e.startColorB = Color::Hex(0xff8800);
    fx->AddEmitter(e);
    fx->Play();
    w.scene.Frame(kDt);
    const ParticleDrawList& p = w.render().frame().particles;
    ASSERT_EQ(p.batches().size(), 1u);
    EXPECT_EQ(p.batches()[0].count, 20u);
    EXPECT_EQ(p.particles()[0].color.r, 1.0f);
    EXPECT_EQ(w.render().stats().drawCalls, 1);
    // Forty more frames are about 0.67 s, enough for the whole burst to expire.
    for (int i = 0; i < 40; ++i) w.scene.Frame(kDt);  // past their 0.5 s lives
    EXPECT_TRUE(w.render().frame().particles.particles().empty());
}

TEST(RenderSystemTest, OwnMaterialIsACopyAndTweensMoveTheTextureOffset) {
    World w;
    auto shared = Material::Create(Color::Hex(0x336699));
    MeshRenderer* a = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0}, shared);
    MeshRenderer* b = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {1, 0, 0}, shared);
    // The first call to material() copies the shared one for this renderer. Changing the copy must
    // reach neither the shared material nor b, which still uses it.
    a->material()->SetEmissionColor(Color::White());
    EXPECT_EQ(shared->emissionColor(), Color::Black());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material()->color(), Color::Hex(0x336699)) << "the copy starts from the shared values";
    EXPECT_EQ(a->material(), a->material()) << "copied once";

    // A conveyor: offset 0 -> -1 over 2 s, linear; after 1 s it is halfway.
    Material::TweenMainTextureOffset(w.scene.tweens(), b->gameObject(), shared, {-1, 0}, 2).SetEase(Ease::Linear);
    // Sixty frames of 1/60 s make the second. The offset moves about 0.008 per frame, so the
    // tolerance of 0.02 allows for a step or two of difference in when the tween starts.
    for (int i = 0; i < 60; ++i) w.scene.Frame(kDt);
    EXPECT_NEAR(shared->mainTextureOffset().x, -0.5f, 0.02f);
    w.render().BuildFrame();
    bool found = false;
    // Only b can match: a draws with its copy, made before the tween began, whose offset has
    // stayed at 0.
    for (const MeshInstance& inst : w.render().frame().instances)
        if (std::fabs(inst.uvTransform.x - shared->mainTextureOffset().x) < 1e-6f) found = true;
    EXPECT_TRUE(found) << "the offset reaches the instance data";
}

TEST(RenderSystemTest, WithGatheringOffAHeadlessFrameGathersNothingAndRaisesNoHook) {
    World w;
    auto* rec = w.scene.CreateObject("Cannon")->AddComponent<Recorder>();
    w.Army(10, 2);
    w.scene.Frame(kDt);
    ASSERT_EQ(rec->calls, 1);
    ASSERT_EQ(w.render().stats().instances, 22);

    // The cast holds because a headless system draws through the NullRenderer. The reference also
    // lets the frame count be read again after gathering is switched off.
    const auto& null = static_cast<const NullRenderer&>(w.render().renderer());
    const int rendered = null.framesRendered();
    w.render().SetGathering(false);
    for (int i = 0; i < 3; ++i) w.scene.Frame(kDt);
    EXPECT_EQ(rec->calls, 1) << "no camera hook";
    EXPECT_EQ(null.framesRendered(), rendered) << "the renderer saw no new frame";
    // Renderers coming and going meanwhile are still tracked, and the list does not grow.
    for (int round = 0; round < 50; ++round) {
        // Each round registers one renderer, steps a frame and unregisters it. If removals waited
        // for a gathered frame, the list would hold 72 entries at the end instead of 22.
        MeshRenderer* r = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0});
        w.scene.Frame(kDt);
        r->SetEnabled(false);
    }
    EXPECT_EQ(w.render().rendererCount(), 22);

    w.render().SetGathering(true);
    w.scene.Frame(kDt);
    EXPECT_EQ(rec->calls, 2);
    // The first gathered frame after the pause shows the army alone: 2 * 10 + 2 = 22. None of the
    // fifty boxes added meanwhile comes back.
    EXPECT_EQ(w.render().stats().instances, 22);
}

TEST(RenderSystemTest, TheOrderIsKeptBetweenFramesAndRepairedWhenAKeyChanges) {
    World w;
    auto box = Meshes::Box({1, 1, 1}, Color::White());
    auto ball = Meshes::Sphere(0.5f, Color::White());
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) {
        boxes.push_back(w.Add(box, {static_cast<float>(i), 0, 0}));
        w.Add(ball, {static_cast<float>(i), 0, 2});  // interleaved registration
    }
    w.scene.Frame(kDt);
    ASSERT_EQ(w.render().stats().meshBatches, 2);
    // The counter is read after the first frame, so the sort that put the interleaved boxes and
    // balls in order is already included.
    const int sorts = w.render().sortCount();
    for (int i = 0; i < 5; ++i) w.scene.Frame(kDt);
    EXPECT_EQ(w.render().sortCount(), sorts) << "steady frames sort nothing";

    // A renderer that turns transparent without re-registering moves to the blended batch at the end.
    auto glassy = Material::Create({1, 1, 1, 0.5f});
    glassy->SetBlendMode(BlendMode::Transparent);
    boxes[2]->SetSharedMaterial(glassy);
    // Another takes the other mesh.
    boxes[4]->SetMesh(ball);
    w.render().BuildFrame();
    const RenderFrame& f = w.render().frame();
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[2].blend, BlendMode::Transparent);
    EXPECT_EQ(f.batches[2].count, 1u);
    uint32_t balls = 0, boxesLeft = 0;
    // The two opaque batches may come in either order, so they are told apart by mesh. Six boxes
    // less the glassy one and the one turned ball leave 4, and six balls plus one make 7.
    for (int b = 0; b < 2; ++b) (f.batches[b].mesh == ball.get() ? balls : boxesLeft) += f.batches[b].count;
    EXPECT_EQ(balls, 7u);
    EXPECT_EQ(boxesLeft, 4u);
    // Every instance sits in the batch of its own renderer's mesh: the box that went glassy is drawn at x = 2.
    EXPECT_NEAR(f.instances[f.batches[2].first].model.MultiplyPoint(Vec3::Zero()).x, 2, 1e-5f);

    // Removing renderers keeps the order of the rest: no sort needed.
    const int before = w.render().sortCount();
    boxes[0]->SetEnabled(false);
    boxes[5]->gameObject().SetActive(false);
    w.scene.Frame(kDt);
    EXPECT_EQ(w.render().sortCount(), before);
    // Twelve renderers less the two taken out. Both of them were still plain boxes.
    EXPECT_EQ(w.render().stats().instances, 10);
}

TEST(RenderSystemTest, AMovedParentIsDrawnWhereItIsNow) {
    // The drawn matrix comes from the transform's cache: it must follow the parent.
    World w;
    MeshRenderer* parent = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0});
    MeshRenderer* child = w.Add(Meshes::Sphere(0.5f, Color::White()), {0, 0, 0});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 2, 0});
    // This frame draws the child at (0, 2, 0), so a matrix is already in use before the parent
    // moves and a stale one would show.
    w.scene.Frame(kDt);
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    w.render().BuildFrame();
    bool found = false;
    for (const MeshInstance& inst : w.render().frame().instances) {
        const Vec3 at = inst.model.MultiplyPoint(Vec3::Zero());
        // The child's local (0, 2, 0) is doubled by the parent's scale and moved by its position:
        // x = 5 + 0, y = 2 * 2 = 4.
        found = found || (std::fabs(at.x - 5) < 1e-5f && std::fabs(at.y - 4) < 1e-5f);
    }
    EXPECT_TRUE(found) << "the child at (5, 4, 0)";
}

}  // namespace
}  // namespace sf
