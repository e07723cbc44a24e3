// Procedural meshes: every shape faces outwards with normals that match its winding, equal
// parameters give the same mesh object (so it can be instanced), and morph targets keep
// faces flat-shaded.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Meshes.h"

namespace sf {
namespace {

// Checks the vertices, indices and normals that the mesh factories and the builder produce,
// without a window or renderer. A table pairs each closed shape with its expected bounds and a
// function giving the point its faces must turn away from, and one loop recomputes every
// triangle's normal from its index order to compare it with the stored one. Further tests cover
// sharing of equal meshes, morph targets and joining parts. Tests that set a morph target first
// copy the geometry into a mesh of their own, because the factories' meshes are shared.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;  ///< expected bounds
    /// The point a face at p must face away from (the nearest point of the ring for a torus).
    std::function<Vec3(Vec3)> inside;
};

// In a convex solid with the origin inside it, each outer face turns away from the origin, so one
// point serves all of these shapes.
Vec3 Origin(Vec3) { return {}; }

const ShapeCase kShapes[] = {
    {"Box",
     [] {
         return Meshes::Box({1, 2, 3}, Color::White());
     },
     {1, 2, 3},
     Origin},
    {"RoundedBox",
     [] {
         return Meshes::RoundedBox({2, 1, 1.5f}, 0.3f, Color::White(), 3);
     },
     {2, 1, 1.5f},
     Origin},
    {"Cylinder", [] { return Meshes::Cylinder(0.5f, 2, Color::White(), 12); }, {1, 2, 1}, Origin},
    {"Cone", [] { return Meshes::Cone(0.5f, 1, Color::White(), 12); }, {1, 1, 1}, Origin},
    {"Sphere", [] { return Meshes::Sphere(1, Color::White(), 12, 8); }, {2, 2, 2}, Origin},
    {"Capsule", [] { return Meshes::Capsule(0.5f, 3, Color::White(), 12, 3); }, {1, 3, 1}, Origin},
    {"Torus",
     [] { return Meshes::Torus(1, 0.25f, Color::White(), 16, 8); },
     {2.5f, 0.5f, 2.5f},
     [](Vec3 p) {
         // Faces around the hole of a torus look towards the origin, so the reference is the
         // nearest point on the ring instead: for p = (0.75, 0, 0) it is (1, 0, 0), and the face
         // rightly points inwards from there.
         return Vec3{p.x, 0, p.z}.Normalized() * 1.0f;
     }},  // ring radius 1
};

TEST(MeshesTest, ClosedShapesFaceOutwardsWithNormalsMatchingTheirWinding) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        // An empty mesh would pass through the loop below without a single check.
        ASSERT_GT(mesh->triangleCount(), 0);
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        int inward = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
            Vec3 n = Vec3::Cross(b - a, d - a).Normalized();
            // Both vectors have length 1, so a dot product of 1 means they agree. Only the first
            // corner's stored normal is compared.
            EXPECT_NEAR(Vec3::Dot(n, v[idx[t]].normal), 1.0f, 1e-3f)
                << "normal disagrees with winding, triangle " << t / 3;
            Vec3 centre = (a + b + d) / 3;
            // Zero counts as inward too, so a face lying edge-on to its reference point also
            // fails.
            if (Vec3::Dot(n, centre - c.inside(centre)) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        Vec3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    }
}

TEST(MeshesTest, FlatShapesFaceUp) {
    for (auto mesh : {Meshes::Plane({2, 3}, Color::White()), Meshes::Disc(1, Color::White(), 12)}) {
        for (const MeshVertex& v : mesh->vertices()) {
            EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
            EXPECT_EQ(v.position.y, 0.0f);
        }
    }
}

TEST(MeshesTest, EqualParametersGiveTheSameMeshAndOthersANewOne) {
    auto a = Meshes::Box({1, 1, 1}, Color::Hex(0x112233));
    EXPECT_EQ(a, Meshes::Box({1, 1, 1}, Color::Hex(0x112233)));
    EXPECT_NE(a, Meshes::Box({1, 1, 1}, Color::Hex(0x112234))) << "colour is part of the key";
    EXPECT_NE(a, Meshes::Box({1, 1, 2}, Color::Hex(0x112233)));
    EXPECT_NE(a->id(), Meshes::Cylinder(1, 1, Color::Hex(0x112233))->id());
    EXPECT_EQ(Meshes::Sphere(1, Color::White(), 8, 6), Meshes::Sphere(1, Color::White(), 8, 6));
    EXPECT_NE(Meshes::Sphere(1, Color::White(), 8, 6), Meshes::Sphere(1, Color::White(), 10, 6));
    for (const MeshVertex& v : a->vertices()) EXPECT_EQ(v.color, Color::Hex(0x112233));
}

TEST(MeshesTest, MorphTargetRecomputesFlatNormalsAndGrowsTheBounds) {
    auto mesh = Mesh::Create(Meshes::Plane({2, 2}, Color::White())->vertices(),
                             Meshes::Plane({2, 2}, Color::White())->indices());
    const uint32_t before = mesh->version();
    // Tilt the plane: every vertex rises with its x, so the face turns towards -x.
    std::vector<Vec3> tilted;
    for (const MeshVertex& v : mesh->vertices()) tilted.push_back(v.position + Vec3{0, v.position.x, 0});
    mesh->SetMorphTarget(tilted);
    ASSERT_TRUE(mesh->hasMorphTarget());
    EXPECT_GT(mesh->version(), before);
    for (Vec3 n : mesh->morphNormals()) {
        // Rising by x gives a slope of 1, which turns the normal (0, 1, 0) into (-1, 1, 0) /
        // sqrt(2), about 0.707 in size on each axis.
        EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-4f);
    }
    // x runs from -1 to 1 and the tilted y does the same, so the height grows from 0 to 2.
    EXPECT_NEAR(mesh->bounds().size().y, 2.0f, 1e-5f) << "bounds cover both shapes";

    // The capture has to exist before the call that logs the error.
    LogCapture log;
    mesh->SetMorphTarget({Vec3{}});
    EXPECT_TRUE(log.Contains("morph target needs", LogLevel::Error));
    EXPECT_EQ(mesh->morphPositions().size(), mesh->vertices().size()) << "a target of the wrong size is refused";
}

TEST(MeshesTest, BuilderKeepsPartsOutwardUnderMirroringAndCarriesMorphTargets) {
    auto box = Meshes::Box({1, 1, 1}, Color::White());
    auto morphing = Mesh::Create(box->vertices(), box->indices());
    std::vector<Vec3> grown;
    for (const MeshVertex& v : morphing->vertices()) grown.push_back(v.position * 2);
    morphing->SetMorphTarget(grown);

    MeshBuilder b;
    // Mirroring on one axis reverses the winding, so the outward check below holds only if the
    // builder turns these triangles round again.
    b.Append(*box, Mat4::TRS({-2, 0, 0}, Quat{}, {-1, 1, 1}));  // mirrored
    b.Append(*morphing, Mat4::Translation({2, 0, 0}));
    auto mesh = b.Build();
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = v[idx[t]].position, p = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        Vec3 n = Vec3::Cross(p - a, c - a).Normalized();
        Vec3 centre = (a + p + c) / 3;
        // The boxes sit at x = -2 and x = 2 and do not reach x = 0, so the sign tells which part a
        // triangle belongs to.
        Vec3 partCentre{centre.x < 0 ? -2.0f : 2.0f, 0, 0};
        EXPECT_GT(Vec3::Dot(n, centre - partCentre), 0) << "triangle " << t / 3;
        EXPECT_NEAR(Vec3::Dot(n, v[idx[t]].normal), 1.0f, 1e-3f);
    }
    ASSERT_TRUE(mesh->hasMorphTarget());
    // The mirrored box has no target: it stays put; the other part grows about its centre.
    const size_t half = box->vertices().size();
    // Parts keep the order in which they were appended, so the mirrored box fills the front and
    // index half is the first vertex of the morphing one.
    for (size_t i = 0; i < half; ++i) EXPECT_EQ(mesh->morphPositions()[i], v[i].position);
    Vec3 grownVertex = mesh->morphPositions()[half];
    // The target doubles the distance from the part's own centre at (2, 0, 0). Doubling the placed
    // position instead would move that centre to x = 4.
    EXPECT_NEAR((grownVertex - Vec3{2, 0, 0}).Length(), 2 * (v[half].position - Vec3{2, 0, 0}).Length(), 1e-5f);
}

}  // namespace
}  // namespace sf
