// Static meshes merged into one draw: what joins and what stays apart, that a static which
// moves, changes or goes is never drawn at its old place, and that steady frames build nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"

namespace sf {
namespace {

// Checks that a static mesh is drawn exactly once, either baked into the merged mesh or as an
// instance of its own. World offers one measure for each side: MergedNear counts baked vertices
// around a point and InstancesAt counts separate instances there. A typical test steps a frame to
// let the merge happen, changes something, steps again and compares both measures. buildCount
// shows whether the merge was rebuilt, which should follow a change and not the mere passing of
// frames.
constexpr float kDt = 1.0f / 60.0f;

struct World {
    Scene scene;
    World() {
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().LookAt({0, 0, 0});
        render();
    }
    RenderSystem& render() { return scene.GetOrAddSystem<RenderSystem>(); }
    // Steps the scene and returns the render system's own frame, so the reference shows newer
    // contents after the next step.
    const RenderFrame& Frame() {
        scene.Frame(kDt);
        return render().frame();
    }
    MeshRenderer* Add(std::shared_ptr<Mesh> mesh, Vec3 p, bool isStatic, std::shared_ptr<Material> m = nullptr) {
        GameObject* go = scene.CreateObject("Thing");
        go->transform().SetPosition(p);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        if (m) r->SetSharedMaterial(std::move(m));
        // Set after the component has been added, but before any frame has run, so the first
        // gather already sees the flag.
        r->isStatic = isStatic;
        return r;
    }
    // GetSystem does not create anything, which lets this be const. The result is used unchecked
    // and relies on the constructor having added the render system.
    const Mesh& merged() const { return *scene.GetSystem<RenderSystem>()->statics().mesh(); }
    /// Merged vertices within `radius` of `p` (a unit box's corners lie 0.87 from its centre).
    int MergedNear(Vec3 p, float radius = 1.0f) const {
        int n = 0;
        // Baked vertices are in world space, so they are compared with the point directly. For a
        // unit box the corners lie sqrt(0.75), about 0.87, from the centre and inside the default
        // radius of 1.
        for (const MeshVertex& v : merged().vertices()) n += Vec3::Distance(v.position, p) <= radius ? 1 : 0;
        return n;
    }
    /// Instances drawn on their own whose origin is at `p`.
    int InstancesAt(Vec3 p) const {
        const RenderFrame& f = scene.GetSystem<RenderSystem>()->frame();
        int n = 0;
        // The merged batch is passed over: its one instance stands for all statics together and
        // says nothing about where a single object is.
        for (const MeshBatch& b : f.batches)
            for (uint32_t i = b.first; b.mesh != &merged() && i < b.first + b.count; ++i)
                n += Vec3::Distance(f.instances[i].model.MultiplyPoint(Vec3::Zero()), p) < 1e-4f ? 1 : 0;
        return n;
    }
};

TEST(StaticBatchTest, StaticsOfManyShapesAreOneDrawAndMoversStayApart) {
    World w;
    int triangles = 0;
    for (int i = 0; i < 8; ++i) {
        // Widths from 1.0 to 1.7 make eight distinct meshes, which instancing alone would have to
        // draw in eight batches.
        auto box = Meshes::Box({1 + 0.1f * static_cast<float>(i), 1, 1}, Color::White());  // eight meshes
        triangles += box->triangleCount();
        w.Add(box, {static_cast<float>(i) * 3, 0, 0}, true);
    }
    w.Add(Meshes::Sphere(0.5f, Color::White()), {0, 0, 5}, false);
    const RenderFrame& f = w.Frame();
    const RenderStats s = f.Stats();
    EXPECT_EQ(s.meshBatches, 2) << "the merged statics and the sphere";
    // The merged mesh counts as one instance, whatever the number of its members.
    EXPECT_EQ(s.instances, 2);
    ASSERT_FALSE(f.batches.empty());
    EXPECT_EQ(f.batches[0].mesh, &w.merged()) << "statics are drawn first";
    // The sum of the boxes' triangles shows that none was lost or baked twice.
    EXPECT_EQ(w.merged().triangleCount(), triangles);
    EXPECT_EQ(w.render().statics().memberCount(), 8);
    EXPECT_EQ(w.InstancesAt({0, 0, 5}), 1);
}

TEST(StaticBatchTest, WhatTheMergedMeshCannotCarryStaysInADrawOfItsOwn) {
    auto transparent = Material::Create({1, 1, 1, 0.5f});
    transparent->SetBlendMode(BlendMode::Transparent);
    auto textured = Material::Create();
    textured->SetMainTexture(Texture::Stripes(8, 8, Color::White(), Color::Black(), 2));
    auto glowing = Material::Create();
    glowing->SetEmissionColor({0.3f, 0.2f, 0});
    auto morphing = Meshes::Box({1, 1, 1}, Color::White());
    // A separate mesh with the same geometry, so that the morph target is set on a mesh made for
    // it. The target moves each vertex to twice its distance from the centre.
    auto morphed = Mesh::Create(morphing->vertices(), morphing->indices());
    std::vector<Vec3> target;
    for (const MeshVertex& v : morphed->vertices()) target.push_back(v.position * 2.0f);
    morphed->SetMorphTarget(target);
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    const Case cases[] = {
        {"blended", Meshes::Box({1, 1, 1}, Color::White()), transparent},
        {"textured", Meshes::Box({1, 1, 1}, Color::White()), textured},
        {"emissive", Meshes::Box({1, 1, 1}, Color::White()), glowing},
        {"morphed", morphed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The plane can join, so there is a merge for the other object to be left out of. It
        // reaches under x = 3, but its vertices lie further than 1 from there and the count near
        // that point can be 0.
        w.Add(Meshes::Plane({10, 10}, Color::White()), {0, 0, 0}, true);
        w.Add(c.mesh, {3, 0, 0}, true, c.material);
        w.Frame();
        EXPECT_EQ(w.render().statics().memberCount(), 1) << "only the plane";
        EXPECT_EQ(w.InstancesAt({3, 0, 0}), 1) << "drawn on its own, as before";
        EXPECT_EQ(w.MergedNear({3, 0, 0}), 0);
    }
}

TEST(StaticBatchTest, AStaticThatMovesIsDrawnWhereItIsNowAndNeverAtItsOldPlace) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each gets the
        // renderer and its parent and uses the one it needs.
        void (*change)(MeshRenderer& r, GameObject& parent);
        Vec3 now;  ///< where its origin is after the change
    };
    const Case cases[] = {
        {"moved itself",
         [](MeshRenderer& r, GameObject&) {
             r.transform().SetPosition({5, 0, 0});
         },
         {5, 0, 0}},
        {"its parent moved",
         [](MeshRenderer&, GameObject& p) {
             p.transform().SetPosition({0, 0, 7});
         },
         {0, 0, 7}},
        {"turned",
         [](MeshRenderer& r, GameObject&) {
             // A turn leaves the origin in place, so comparing positions would miss it. The baked
             // vertices are wrong all the same.
             r.transform().SetLocalEulerAngles({0, 30, 0});
         },
         {0, 0, 0}},
        {"recoloured",
         [](MeshRenderer& r, GameObject&) {
             // The colour is baked into the vertices, so a new one makes them stale although
             // nothing has moved.
             r.material()->SetColor({1, 0, 0});
         },
         {0, 0, 0}},
        {"given another mesh",
         [](MeshRenderer& r, GameObject&) {
             r.SetMesh(Meshes::Box({2, 1, 1}, Color::White()));
         },
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Far enough away not to be counted near the origin. It keeps the merge from being empty
        // once the box has left.
        w.Add(Meshes::Plane({1, 1}, Color::White()), {20, 0, 20}, true);  // a member that stays
        GameObject* parent = w.scene.CreateObject("Parent");
        MeshRenderer* box = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0}, true);
        // true keeps the world position. The parent is at the origin too, so moving it to z = 7
        // later takes the box exactly there.
        box->transform().SetParent(&parent->transform(), true);
        w.Frame();
        // A box has four vertices for each of its six faces, as each face needs its own normals: 6
        // * 4 = 24.
        ASSERT_EQ(w.MergedNear({0, 0, 0}), 24) << "the box's faces are baked";
        const int builds = w.render().statics().buildCount();

        // Nothing tells the render system about the change; the next frame has to notice it by
        // itself.
        c.change(*box, *parent);
        w.Frame();
        EXPECT_EQ(w.MergedNear({0, 0, 0}), 0) << "nothing left at the old place";
        EXPECT_EQ(w.InstancesAt(c.now), 1) << "drawn on its own where it is";
        EXPECT_EQ(w.render().statics().memberCount(), 1);
        // One rebuild takes the box out of the merge, and the plane is the one member left.
        EXPECT_EQ(w.render().statics().buildCount(), builds + 1);
        // Once it changed it stays apart: no rebuild each time it moves again.
        box->transform().SetPosition({-4, 0, 0});
        w.Frame();
        w.Frame();
        // The box is a separate instance by now, so its new position is picked up without touching
        // the merged mesh.
        EXPECT_EQ(w.render().statics().buildCount(), builds + 1);
        EXPECT_EQ(w.InstancesAt({-4, 0, 0}), 1);
    }
}

TEST(StaticBatchTest, AStaticThatGoesLeavesTheMergeAndComesBackWithItsObject) {
    World w;
    w.Add(Meshes::Plane({1, 1}, Color::White()), {20, 0, 20}, true);
    MeshRenderer* box = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0}, true);
    w.Frame();
    ASSERT_EQ(w.MergedNear({0, 0, 0}), 24);

    // Unlike a static that was changed, one that was merely switched off may join the merge again
    // when it returns.
    box->gameObject().SetActive(false);
    w.Frame();
    EXPECT_EQ(w.MergedNear({0, 0, 0}), 0);
    EXPECT_EQ(w.InstancesAt({0, 0, 0}), 0);

    box->gameObject().SetActive(true);
    w.Frame();
    EXPECT_EQ(w.MergedNear({0, 0, 0}), 24) << "merged again, unchanged";
    EXPECT_EQ(w.InstancesAt({0, 0, 0}), 0) << "and not drawn twice";

    // Destroyed: out of the merge at once (under the sanitizers a dangling member would show).
    w.scene.Destroy(&box->gameObject());
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.MergedNear({0, 0, 0}), 0);
    // The plane alone is left; the destroyed box must not linger as a member.
    EXPECT_EQ(w.render().statics().memberCount(), 1);
}

TEST(StaticBatchTest, BakedVerticesCarryTheWorldPlaceTurnAndColourAndShadowsStay) {
    World dynamicWorld, staticWorld;
    auto mesh = Meshes::Box({2, 1, 1}, Color(0.5f, 1, 1));
    for (World* w : {&dynamicWorld, &staticWorld}) {
        // Both worlds get the same box with equal materials, and the pointer comparison makes it
        // static in the second one alone.
        MeshRenderer* r = w->Add(mesh, {3, 0.5f, 1}, w == &staticWorld, Material::Create({1, 0.5f, 0.25f}));
        // Turned and scaled before the first frame, so the static one is baked in this pose and
        // not set apart as one that moved.
        r->transform().SetLocalEulerAngles({0, 90, 0});
        r->transform().SetLocalScale({1, 2, 1});
        r->castShadow = true;
        w->Frame();
    }
    // The box's +x face (normal +x, at x = 1 in the mesh) is turned to -z and lies at z = 0.
    bool found = false;
    for (const MeshVertex& v : staticWorld.merged().vertices())
        if (Vec3::Distance(v.normal, {0, 0, -1}) < 1e-5f) {
            found = true;
            // The face is 1 from the centre along the turned axis and the centre is at z = 1, so 1
            // - 1 = 0.
            EXPECT_NEAR(v.position.z, 0, 1e-5f);
            // Baked colour is vertex colour times material colour: (0.5, 1, 1) * (1, 0.5, 0.25) =
            // (0.5, 0.5, 0.25).
            EXPECT_NEAR(v.color.r, 0.5f, 1e-6f);
            EXPECT_NEAR(v.color.g, 0.5f, 1e-6f);
            EXPECT_NEAR(v.color.b, 0.25f, 1e-6f);
        }
    EXPECT_TRUE(found);
    // Two units tall after the scale, standing on the ground.
    float low = 1e9f, high = -1e9f;
    for (const MeshVertex& v : staticWorld.merged().vertices()) {
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    // The centre is at y = 0.5 and the height of 1 is doubled, so the box reaches 1 to either
    // side: from -0.5 to 1.5.
    EXPECT_NEAR(low, -0.5f, 1e-5f);
    EXPECT_NEAR(high, 1.5f, 1e-5f);
    // The blob under it is the one it laid when drawn on its own.
    const auto& a = dynamicWorld.render().frame().shadows;
    const auto& b = staticWorld.render().frame().shadows;
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Merging takes the caster out of the separate instances, but its blob must keep the place,
    // size and strength it has in the dynamic world.
    EXPECT_NEAR(Vec3::Distance(a[0].position, b[0].position), 0, 1e-5f);
    EXPECT_FLOAT_EQ(a[0].radius, b[0].radius);
    EXPECT_FLOAT_EQ(a[0].alpha, b[0].alpha);
}

TEST(StaticBatchTest, SteadyFramesBuildNothingAndAStaticMarkedLateJoins) {
    World w;
    MeshRenderer* late = w.Add(Meshes::Box({1, 1, 1}, Color::White()), {0, 0, 0}, false);
    w.Add(Meshes::Plane({1, 1}, Color::White()), {20, 0, 20}, true);
    w.Frame();
    EXPECT_EQ(w.InstancesAt({0, 0, 0}), 1);
    const int builds = w.render().statics().buildCount();
    // Half a second of frames in which nothing changes must leave the build counter alone.
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(w.render().statics().buildCount(), builds);

    late->isStatic = true;  // marked once enabled (a level builder's pass over its ground)
    w.Frame();
    EXPECT_EQ(w.InstancesAt({0, 0, 0}), 0);
    EXPECT_EQ(w.MergedNear({0, 0, 0}), 24);
    // Joining costs a single rebuild, and the box moves from the instances into the merge within
    // the same frame, so it is neither missing nor drawn twice.
    EXPECT_EQ(w.render().statics().buildCount(), builds + 1);
}

}  // namespace
}  // namespace sf
