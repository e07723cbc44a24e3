#include "game/cannons/DeployZoneTemplate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/carrying/CourierReach.h"

namespace sf {
namespace {

constexpr Color kPad = Color::Hex(0x334155);
constexpr Color kPadEdge = Color::Hex(0x1e293b);
constexpr Color kCream = Color::Hex(0xf3e6cc);
constexpr float kLine = 0.07f;  // metres, width of the outline's strokes at a unit drawing

void Add(MeshBuilder& b, const std::shared_ptr<Mesh>& part, const Mat4& at) { b.Append(*part, at); }

/// A stroke from a to b on the ground plane (x right, z up the screen) at height y.
void Stroke(MeshBuilder& b, const Mat4& drawing, Vec2 a, Vec2 c, float y) {
    const Vec2 d = c - a;
    const float length = d.Length();
    const float yaw = -std::atan2(d.y, d.x) * kRad2Deg;
    const Vec2 mid = (a + c) * 0.5f;
    Add(b, Meshes::Box({length + kLine, 0.01f, kLine}, kCream),
        drawing * Mat4::TRS({mid.x, y, mid.y}, Quat::Euler(0, yaw, 0), Vec3::One()));
}

/// The outline of a cannon seen from its side, in a unit drawing: a barrel raised to the
/// right with its muzzle rim and round breech, a wheel with its hub and the carriage's trail.
void CannonOutline(MeshBuilder& b, const Mat4& drawing, float y) {
    const float rise = 20 * kDeg2Rad;
    const Vec2 along{std::cos(rise), std::sin(rise)}, across{-along.y, along.x};
    const Vec2 back{-0.34f, -0.08f};
    const float length = 0.95f, half = 0.13f;
    const Vec2 p0 = back - across * half, p1 = back + along * length - across * half;
    const Vec2 p2 = back + along * length + across * half, p3 = back + across * half;
    Stroke(b, drawing, p0, p1, y);
    Stroke(b, drawing, p1, p2, y);
    Stroke(b, drawing, p2, p3, y);
    Stroke(b, drawing, p3, p0, y);
    // The muzzle's rim stands a little proud of the barrel.
    const Vec2 rim = back + along * (length - 0.06f);
    Stroke(b, drawing, rim - across * (half + 0.06f), rim + across * (half + 0.06f), y);
    Add(b, Meshes::Torus(0.13f, kLine * 0.5f, kCream, 20, 4), drawing * Mat4::Translation({back.x - 0.06f, y, back.y}));
    const Vec2 wheel{-0.05f, -0.3f};
    Add(b, Meshes::Torus(0.27f, kLine * 0.5f, kCream, 28, 4), drawing * Mat4::Translation({wheel.x, y, wheel.y}));
    Add(b, Meshes::Cylinder(0.07f, 0.01f, kCream, 12), drawing * Mat4::Translation({wheel.x, y, wheel.y}));
    Stroke(b, drawing, wheel, {-0.72f, -0.56f}, y);
}

}  // namespace

float DeployZoneTemplate::TriggerRadius(float padRadius) {
    // The character's volume touches the trigger once its body touches the pad: seen from the
    // high camera a character standing at the rim looks on the pad, and the button must agree.
    return std::max(CourierReach::TriggerRadiusForRim(padRadius), 0.3f);
}

std::shared_ptr<Mesh> DeployZoneTemplate::PadMesh(float radius) {
    static std::vector<std::pair<float, std::shared_ptr<Mesh>>> built;
    for (const auto& [r, mesh] : built)
        if (r == radius) return mesh;
    MeshBuilder b;
    Add(b, Meshes::Cylinder(radius + 0.06f, kPadHeight * 0.6f, kPadEdge, 40),
        Mat4::Translation({0, kPadHeight * 0.3f, 0}));
    Add(b, Meshes::Cylinder(radius, kPadHeight, kPad, 40), Mat4::Translation({0, kPadHeight * 0.5f, 0}));
    Add(b, Meshes::Torus(radius - 0.12f, 0.05f, kCream, 40, 4), Mat4::Translation({0, kPadHeight, 0}));
    CannonOutline(b, Mat4::Scale(Vec3::One() * (radius * 0.62f)), (kPadHeight + 0.004f) / (radius * 0.62f));
    built.emplace_back(radius, b.Build());
    return built.back().second;
}

Template DeployZoneTemplate::Make(const LevelData::DeployZone& data, std::string name) {
    return {std::move(name), [data](GameObject& root) {
                root.transform().SetLocalPosition(data.position);
                auto* volume = root.AddComponent<SphereCollider>();
                volume->SetIsTrigger(true);
                volume->SetRadius(TriggerRadius(data.radius));
                root.AddComponent<CannonDeployZone>();
                GameObject* pad = root.scene().CreateObject("Pad", &root);
                auto* padRenderer = pad->AddComponent<MeshRenderer>();
                padRenderer->SetMesh(PadMesh(data.radius));
                padRenderer->isStatic = true;  // lies still on the floor: merged with the ground
            }};
}

}  // namespace sf
