// Morph and instancing: 300 enemies that share one mesh (each with its own material
// colour) and 12 cannons that fold into boxes through blend shape 0, all drawn in a
// handful of instanced draws (see draw calls in the F1 overlay).
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0xc9b48a);
constexpr Color kMarker{0, 1, 1};
constexpr int kEnemyColumns = 12, kEnemyRows = 25;
constexpr int kCannons = 12;
constexpr Vec3 kMarkerEnemy{0, 0, -2.2f};
constexpr Vec3 kOpenCannon{-2.4f, 0, -2.6f};
constexpr Vec3 kFoldedCannon{2.4f, 0, -2.6f};
/// A point on the top of the folded box, relative to the cannon; the open cannon has
/// nothing there or behind it, so the ground shows.
constexpr Vec3 kBoxTop{-0.3f, 0.84f, 0.3f};  // kCrate high

std::shared_ptr<Mesh> EnemyMesh() {
    static std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        b.SetColor(Color::White());
        b.Append(*Meshes::Capsule(0.32f, 1.0f, Color::White(), 10, 2), Mat4::Translation({0, 0.55f, 0}));
        b.Append(*Meshes::Sphere(0.26f, Color::White(), 10, 6), Mat4::Translation({0, 1.25f, 0}));
        b.Append(*Meshes::Box({0.09f, 0.09f, 0.05f}, Color::Black()), Mat4::Translation({-0.1f, 1.3f, -0.24f}));
        b.Append(*Meshes::Box({0.09f, 0.09f, 0.05f}, Color::Black()), Mat4::Translation({0.1f, 1.3f, -0.24f}));
        return b.Build();
    }();
    return mesh;
}

/// A copy of `src` whose blend shape 0 moves each vertex to `target(position)`.
template <typename F> std::shared_ptr<Mesh> WithMorph(const Mesh& src, F target) {
    auto m = Mesh::Create(src.vertices(), src.indices());
    std::vector<Vec3> to;
    for (const MeshVertex& v : src.vertices()) to.push_back(target(v.position));
    m->SetMorphTarget(std::move(to));
    return m;
}

/// An open cannon that folds into a crate: at weight 1 the base squares up into a box of
/// kCrate and the barrel and wheels shrink inside it.
constexpr float kCrate = 0.84f;
std::shared_ptr<Mesh> CannonMesh() {
    static std::shared_ptr<Mesh> mesh = [] {
        const float r = 0.42f, h = 0.3f;
        // 16 sides put vertices on the square's corners, so the squared ring is a true box.
        auto base = WithMorph(*Meshes::Cylinder(r, h, Color::Hex(0x6d7680), 16), [&](Vec3 p) {
            float extent = std::max({std::fabs(p.x), std::fabs(p.z), 1e-4f});
            float k = std::hypot(p.x, p.z) < 1e-4f ? 0.0f : (kCrate * 0.5f) / extent * std::hypot(p.x, p.z) / r;
            Vec3 out{p.x * k, p.y > 0 ? kCrate - h * 0.5f : -h * 0.5f, p.z * k};
            return out;
        });
        auto shrink = [](Vec3 centre) { return [centre](Vec3 p) { return centre + (p - centre) * 0.2f; }; };
        auto barrel = WithMorph(*Meshes::Cylinder(0.17f, 0.95f, Color::Hex(0x2f3338), 10), shrink({0, 0, 0}));
        auto wheel = WithMorph(*Meshes::Cylinder(0.2f, 0.08f, Color::Hex(0x8a5a3c), 10), shrink({0, 0, 0}));
        MeshBuilder b;
        b.Append(*base, Mat4::Translation({0, h * 0.5f, 0}));
        b.Append(*barrel, Mat4::TRS({0, 0.45f, 0.25f}, Quat::Euler(90, 0, 0), Vec3::One()));
        for (float side : {-1.0f, 1.0f})
            b.Append(*wheel, Mat4::TRS({side * 0.44f, 0.2f, 0}, Quat::Euler(0, 0, 90), Vec3::One()));
        return b.Build();
    }();
    return mesh;
}

/// Moves the whole crowd in one Update: a cheap shuffle so the picture is alive.
class Crowd : public Component {
public:
    std::vector<Transform*> members;
    std::vector<Vec3> homes;
    void Update() override {
        _t += Time::deltaTime();
        for (size_t i = 0; i < members.size(); ++i) {
            float phase = static_cast<float>(i) * 0.37f;
            Vec3 p =
                homes[i] + Vec3{0.15f * std::sin(_t * 1.7f + phase), 0.08f * std::fabs(std::sin(_t * 6 + phase)), 0};
            members[i]->SetPosition(p);
        }
    }

private:
    float _t = 0;
};

/// Folds and unfolds a cannon by sweeping its morph weight.
class Folder : public Component {
public:
    float phase = 0;
    void Update() override {
        _t += Time::deltaTime();
        GetComponent<MeshRenderer>()->SetMorphWeight(0.5f + 0.5f * std::sin(_t * 1.5f + phase));
    }

private:
    float _t = 0;
};

void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 15, -11}, {0, 0, 5.5f});
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({40, 50}, kGround), {0, 0, 10});

    GameObject* crowdObj = scene.CreateObject("Crowd");
    Crowd* crowd = crowdObj->AddComponent<Crowd>();
    for (int row = 0; row < kEnemyRows; ++row)
        for (int col = 0; col < kEnemyColumns; ++col) {
            Vec3 home{-3.3f + 0.6f * static_cast<float>(col), 0, 3.5f + 0.6f * static_cast<float>(row)};
            MeshRenderer* r = SampleKit::AddMesh(scene, "Enemy", EnemyMesh(), home, nullptr, crowdObj);
            r->castShadow = true;
            // Its own material: a colour of its own, and still the same instanced draw.
            float hue = Random::Range(0.0f, 1.0f);
            r->material()->SetColor({0.55f + 0.45f * std::sin(hue * 6.28f),
                                     0.55f + 0.45f * std::sin(hue * 6.28f + 2.1f),
                                     0.55f + 0.45f * std::sin(hue * 6.28f + 4.2f)});
            crowd->members.push_back(&r->transform());
            crowd->homes.push_back(home);
        }
    // One enemy out in front that shines cyan.
    SampleKit::AddMesh(scene, "MarkerEnemy", EnemyMesh(), kMarkerEnemy, SampleKit::Emissive(kMarker))->castShadow =
        true;

    // Two rows of six in front of the crowd, aiming at it.
    for (int i = 0; i < kCannons; ++i) {
        Vec3 p{-3.0f + 1.2f * static_cast<float>(i % 6), 0, 0.2f + 1.3f * static_cast<float>(i / 6)};
        MeshRenderer* r = SampleKit::AddMesh(scene, "Cannon", CannonMesh(), p);
        r->castShadow = true;
        r->gameObject().AddComponent<Folder>()->phase = static_cast<float>(i);
    }
    // Two still cannons in front, one open and one folded, for the eye and the tests.
    SampleKit::AddMesh(scene, "OpenCannon", CannonMesh(), kOpenCannon, SampleKit::Emissive(kMarker));
    SampleKit::AddMesh(scene, "FoldedCannon", CannonMesh(), kFoldedCannon, SampleKit::Emissive(kMarker))
        ->SetMorphWeight(1);
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    const RenderSettings& s = SampleKit::Settings(scene);
    out.push_back(
        Probe::ColorAt("emissive enemy (own material, shared draw)", kMarkerEnemy + Vec3{0, 0.6f, 0}, kMarker));
    out.push_back(Probe::ColorAt("folded cannon fills its box", kFoldedCannon + kBoxTop, kMarker));
    out.push_back(Probe::ColorAt("open cannon leaves the box corner empty", kOpenCannon + kBoxTop,
                                 Probe::Lit(kGround, Vec3::Up(), s)));
    Vec3 a = Camera::main()->WorldToScreenPoint({-3, 0.5f, 4});
    Vec3 b = Camera::main()->WorldToScreenPoint({3, 0.5f, 10});
    out.push_back(Probe::ContentIn("crowd",
                                   {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
                                   Probe::Lit(kGround, Vec3::Up(), s), 2000));
}

const bool kRegistered = SampleRegistry::Add({"morph_instancing", "Morph and instancing", &Build, &Probes});

}  // namespace

}  // namespace sf
