// Immediate-mode drawing from "camera begins rendering" listeners: filled discs (opaque and
// see-through), a circle, polylines under a pushed, turning matrix, and the depth test:
// a disc behind a box is hidden with LessEqual and drawn over it with Always.
#include <array>

#include "engine/core/Time.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderHooks.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0x9fb7c9);
constexpr Color kOrange = Color::Hex(0xff8c1a);
// The alpha of 0.5 is also the blend factor that Probes uses for its expected colour.
constexpr Color kBlue{0.1f, 0.3f, 1.0f, 0.5f};
constexpr Color kRed{0.9f, 0.1f, 0.1f};
constexpr Color kBoxGrey{0.45f, 0.45f, 0.45f};
// The flat shapes lie slightly above the ground plane at y = 0, so the depth test does not have
// them compete with it.
constexpr Vec3 kOpaqueDisc{-1.5f, 0.02f, 0.5f};
constexpr Vec3 kClearDisc{1.5f, 0.02f, 0.5f};
// The box in front is 1.2 deep and centred at z = 4.5, so its back face is at 5.1 and this disc
// stands 0.5 behind it. Seen from the camera, the line to the disc's centre enters the box through
// its top.
constexpr Vec3 kHiddenDisc{-1.4f, 0.5f, 5.6f};
constexpr Vec3 kOnTopDisc{1.4f, 0.5f, 5.6f};
constexpr Vec3 kBoxLeft{-1.4f, 0.6f, 4.5f};
constexpr Vec3 kBoxRight{1.4f, 0.6f, 4.5f};

// Issues its shapes anew each time a camera begins rendering, for as long as the component is
// enabled. Update only advances the clock that turns the hexagon.
class Shapes : public Component {
public:
    void OnEnable() override { RenderHooks::beginCameraRendering().Add(this, &Shapes::Draw); }
    // Must name the same object and method as the Add above, so that the listener does not outlive
    // the enabled state.
    void OnDisable() override { RenderHooks::beginCameraRendering().Remove(this, &Shapes::Draw); }
    void Update() override { _t += Time::deltaTime(); }

    void Draw(Camera&) {
        using sf::Draw;
        Draw::Disc(kOpaqueDisc, Vec3::Up(), 1.1f, kOrange, CompareFunction::LessEqual, BlendMode::Opaque);
        // Raised 0.01 above the disc; its radius of 1.35 leaves a gap around the disc's 1.1.
        Draw::Ring(kOpaqueDisc + Vec3{0, 0.01f, 0}, Vec3::Up(), 1.35f, 0.08f, Color::White());
        Draw::Disc(kClearDisc, Vec3::Up(), 1.1f, kBlue, CompareFunction::LessEqual, BlendMode::Transparent);

        // A hexagon in its own turning frame: points and width are in local units.
        Draw::PushMatrix(Mat4::TRS(kClearDisc + Vec3{0, 0.02f, 0}, Quat::AngleAxis(_t * 40, Vec3::Up()), Vec3::One()));
        std::array<Vec3, 6> hex;
        for (int i = 0; i < 6; ++i) {
            float a = kPi / 3 * static_cast<float>(i);
            // Corners are 60 degrees apart on a circle of radius 1.4: i = 1 gives about (0.7, 0,
            // 1.21). Even the middles of the sides, about 1.21 out, stay clear of the disc.
            hex[static_cast<size_t>(i)] = {1.4f * std::cos(a), 0, 1.4f * std::sin(a)};
        }
        Draw::Polyline(hex, 0.1f, Color::Hex(0xffd400), true);
        // Popped before the zigzag, whose points are world positions and must not turn with the
        // hexagon.
        Draw::PopMatrix();

        const std::array<Vec3, 5> zigzag{Vec3{-2.5f, 0.03f, -1.8f}, Vec3{-1.2f, 0.03f, -1.2f}, Vec3{0, 0.03f, -1.8f},
                                         Vec3{1.2f, 0.03f, -1.2f}, Vec3{2.5f, 0.03f, -1.8f}};
        Draw::Polyline(zigzag, 0.25f, Color::Hex(0x2a9d4b), false);

        // Behind the boxes, facing the camera: hidden by the left box, drawn over the right one.
        Draw::Disc(kHiddenDisc, -Vec3::Forward(), 0.5f, kRed, CompareFunction::LessEqual, BlendMode::Opaque);
        Draw::Disc(kOnTopDisc, -Vec3::Forward(), 0.5f, kRed, CompareFunction::Always, BlendMode::Opaque);
    }

private:
    float _t = 0;
};

// The boxes are emissive, so the probe on the hidden disc can expect the plain box grey, whereas
// the ground's colour has to be computed with the scene's lighting.
void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 9, -10}, {0, 0, 2.5f});
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({30, 40}, kGround), {0, 0, 10});
    SampleKit::AddMesh(scene, "BoxLeft", Meshes::Box({1.2f, 1.2f, 1.2f}, Color::White()), kBoxLeft,
                       SampleKit::Emissive(kBoxGrey));
    SampleKit::AddMesh(scene, "BoxRight", Meshes::Box({1.2f, 1.2f, 1.2f}, Color::White()), kBoxRight,
                       SampleKit::Emissive(kBoxGrey));
    scene.CreateObject("Shapes")->AddComponent<Shapes>();
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    Color ground = Probe::Lit(kGround, Vec3::Up(), SampleKit::Settings(scene));
    out.push_back(Probe::ColorAt("opaque disc", kOpaqueDisc, kOrange));
    // Half ground and half blue: the red channel, for instance, is half the lit ground's red plus
    // 0.05.
    out.push_back(
        Probe::ColorAt("half see-through disc", kClearDisc, Color::Lerp(ground, {kBlue.r, kBlue.g, kBlue.b}, kBlue.a)));
    out.push_back(Probe::ColorAt("LessEqual disc behind a box is hidden", kHiddenDisc, kBoxGrey));
    out.push_back(Probe::ColorAt("Always disc behind a box is drawn", kOnTopDisc, kRed));
    // This point is 1.5 from both disc centres, outside the ring and the hexagon's corners, so the
    // turning does not affect it.
    out.push_back(Probe::ColorAt("ground beside the discs", {0, 0, 0.5f}, ground));
    // The zigzag's middle corner.
    out.push_back(Probe::ColorAt("zigzag polyline", {0, 0.03f, -1.8f}, Color::Hex(0x2a9d4b), 1));
}

// Initialising this constant is what registers the sample; its value is not read here.
const bool kRegistered = SampleRegistry::Add({"immediate", "Immediate disc and circle", &Build, &Probes});

}  // namespace

}  // namespace sf
