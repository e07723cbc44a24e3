// Meshes and lights: the nine procedural shapes, lit by the directional light with the sky
// and ground ambient, fog in the distance, a bouncing ball with its blob shadow, and a
// conveyor whose striped texture scrolls by tweening the material's texture offset.
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0x86c06c);
constexpr Color kMarker{1, 0, 1};
constexpr Vec3 kMarkerPosition{2.3f, 0.4f, -3.4f};
constexpr Vec3 kGroundProbe{-2.4f, 0, -3.2f};

/// Bounces its object between `low` and `low + height` (bottom of a unit sphere).
class Bouncer : public Component {
public:
    float low = 1.2f;     ///< scene units, lowest centre height
    float height = 1.6f;  ///< scene units
    float period = 1.2f;  ///< seconds per bounce
    void Update() override {
        _t += Time::deltaTime();
        float phase = std::fmod(_t / period, 1.0f);
        Vec3 p = transform().position();
        p.y = low + height * 4 * phase * (1 - phase);
        transform().SetPosition(p);
    }

private:
    float _t = 0;
};

/// Spins its object about y.
class Spinner : public Component {
public:
    float degreesPerSecond = 30;
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() *
                                     Quat::AngleAxis(degreesPerSecond * Time::deltaTime(), Vec3::Up()));
    }
};

void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 9.5f, -14}, {0, 0, 4.5f});
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({30, 40}, kGround), {0, 0, 8});

    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Color color;
    };
    const Shape shapes[] = {
        {"Box", Meshes::Box({1, 1, 1}, Color::White()), Color::Hex(0xe85d4a)},
        {"RoundedBox", Meshes::RoundedBox({1.1f, 1, 1.1f}, 0.25f, Color::White()), Color::Hex(0xf2b134)},
        {"Cylinder", Meshes::Cylinder(0.5f, 1.1f, Color::White()), Color::Hex(0x4f9de0)},
        {"Cone", Meshes::Cone(0.55f, 1.2f, Color::White()), Color::Hex(0x9b6bd6)},
        {"Sphere", Meshes::Sphere(0.55f, Color::White()), Color::Hex(0x5cc9b0)},
        {"Capsule", Meshes::Capsule(0.4f, 1.4f, Color::White()), Color::Hex(0xf08bb4)},
        {"Torus", Meshes::Torus(0.45f, 0.17f, Color::White()), Color::Hex(0xffd166)},
        {"Disc", Meshes::Disc(0.6f, Color::White()), Color::Hex(0xffffff)},
        {"Plane", Meshes::Plane({1.1f, 1.1f}, Color::White()), Color::Hex(0x3a3a3a)},
    };
    for (int i = 0; i < 9; ++i) {
        float x = -2.5f + 2.5f * static_cast<float>(i % 3);
        float z = 0.5f + 2.6f * static_cast<float>(i / 3);
        const Shape& s = shapes[i];
        float y = s.mesh->bounds().size().y * 0.5f + 0.01f;
        MeshRenderer* r = SampleKit::AddMesh(scene, s.name, s.mesh, {x, y, z}, Material::Create(s.color));
        r->castShadow = true;
        if (i % 2 == 0)
            r->gameObject().AddComponent<Spinner>()->degreesPerSecond = 20.0f + 10.0f * static_cast<float>(i);
    }

    // A lamp that shines magenta: its colour on screen is exact, whatever the light.
    SampleKit::AddMesh(scene, "Marker", Meshes::Box({0.8f, 0.8f, 0.8f}, Color::White()), kMarkerPosition,
                       SampleKit::Emissive(kMarker));

    MeshRenderer* ball = SampleKit::AddMesh(scene, "Ball", Meshes::Sphere(0.5f, Color::White(), 14, 10),
                                            {0, 1.2f, -2.4f}, Material::Create(Color::Hex(0xffffff)));
    ball->castShadow = true;
    ball->gameObject().AddComponent<Bouncer>();

    // The conveyor: a belt whose stripes run along it as the offset tweens from 0 to -1.
    auto belt = Material::Create(Color::White());
    belt->SetMainTexture(Texture::Stripes(64, 8, Color::Hex(0x303030), Color::Hex(0xd0d0d0), 4));
    belt->SetMainTextureScale({3, 1});
    MeshRenderer* conveyor =
        SampleKit::AddMesh(scene, "Conveyor", Meshes::Plane({6, 1.2f}, Color::White()), {0, 0.02f, 8.6f}, belt);
    Material::TweenMainTextureOffset(scene.tweens(), conveyor->gameObject(), belt, {-1, 0}, 2.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    const RenderSettings& s = SampleKit::Settings(scene);
    Camera* cam = Camera::main();
    out.push_back(
        Probe::ColorInRect("sky", {0, static_cast<float>(Screen::height()) - 12, 40, 8}, cam->backgroundColor));
    out.push_back(Probe::ColorAt("emissive marker", kMarkerPosition, kMarker));
    Color ground = Probe::Lit(kGround, Vec3::Up(), s);
    out.push_back(Probe::ColorAt("lit ground", kGroundProbe, ground));
    // The ball's blob lies right under it; its centre darkens the ground by the blob's alpha.
    GameObject* ball = scene.Find("Ball");
    Vec3 p = ball->transform().position();
    float bottom = p.y - 0.5f;
    float alpha = s.shadowStrength * (1 - bottom / s.shadowFadeHeight);
    Color shaded{ground.r * (1 - alpha), ground.g * (1 - alpha), ground.b * (1 - alpha), 1};
    out.push_back(Probe::ColorAt("blob shadow under the ball", {p.x, 0, p.z}, shaded, 1));
    out.back().tolerance = 8.0f / 255.0f;
}

const bool kRegistered = SampleRegistry::Add({"meshes", "Meshes and lights", &Build, &Probes});

}  // namespace

}  // namespace sf
