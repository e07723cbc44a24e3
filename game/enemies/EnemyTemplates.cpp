/*
 * Builds a complete enemy from primitive meshes each time a template is instantiated. Make returns
 * a template whose callback puts physics, navigation and animation components on the root, then
 * has one of the Build functions model the body under a scaled Visual node. That function reports
 * the moving parts through a Rig, which Make passes to EnemyRig, the component that poses them
 * each frame from the animator's state. The parts of one enemy share one material, and the Enemy
 * component is added last, once the objects it refers to exist.
 */
#include "game/enemies/EnemyTemplates.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/common/GameLayers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyRig.h"
#include "game/enemies/HpBarTemplate.h"
#include "game/enemies/HpBarView.h"

namespace sf {
namespace {

constexpr Color kEye = Color(0.08f, 0.08f, 0.1f);
constexpr Color kEyeWhite = Color(0.95f, 0.95f, 0.92f);
constexpr Color kHorn = Color(0.93f, 0.88f, 0.74f);
constexpr Color kGold = Color(1.0f, 0.78f, 0.2f);
// The fast one's dark back: its orange is as bright as the grass in grey, the dark inset is not.
constexpr Color kSaddle = Color::Hex(0x2a1f14);

// Scales the colour channels and keeps alpha. Nothing is clamped, so a factor above 1 can pass
// full brightness: 0.95 at 1.2 gives 1.14.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Creates the child objects of one enemy. Colours go into the meshes, which is why parts of
// different colours can share a single white material.
struct Builder {
    Scene& scene;
    std::shared_ptr<Material> material;  // one per enemy, shared by its parts: the whole body flashes

    GameObject* Node(const char* name, GameObject& parent, Vec3 position, Vec3 euler = {}) {
        GameObject* obj = scene.CreateObject(name, &parent);
        obj->transform().SetLocalPosition(position);
        obj->transform().SetLocalEulerAngles(euler);
        return obj;
    }
    // Shadows are off by default; only torsos and the leg boxes ask for one, so small details add
    // no shadow casters.
    MeshRenderer* Part(const char* name, GameObject& parent, std::shared_ptr<Mesh> mesh, Vec3 position, Vec3 euler = {},
                       bool shadow = false) {
        GameObject* obj = Node(name, parent, position, euler);
        auto* r = obj->AddComponent<MeshRenderer>();
        r->SetMesh(std::move(mesh));
        r->SetSharedMaterial(material);
        r->castShadow = shadow;
        return r;
    }
    // Eyes look along +z, the enemy's front. The pupil's centre is 0.7 r forward and its radius
    // 0.5 r, so it reaches 1.2 r and shows in front of the white.
    void Eyes(GameObject& head, float spread, float y, float z, float r) {
        for (float side : {-1.0f, 1.0f}) {
            Part("EyeWhite", head, Meshes::Sphere(r, kEyeWhite, 8, 6), {side * spread, y, z});
            Part("Pupil", head, Meshes::Sphere(r * 0.5f, kEye, 6, 4), {side * spread, y, z + r * 0.7f});
        }
    }
};

// What a Build function hands back to Make. The three pointers must be set by each kind, because
// Make dereferences them to wire up EnemyRig.
struct Rig {
    GameObject* body = nullptr;
    GameObject* leftLeg = nullptr;
    GameObject* rightLeg = nullptr;
    float wobble = 0;
};

/// Legs hang from hips at `hipY`; each is a box of `legSize` whose top sits at the hip.
void Legs(Builder& b, GameObject& visual, Rig& rig, float hipY, float spread, Vec3 legSize, Color color) {
    const auto leg = Meshes::Box(legSize, Shade(color, 0.7f));
    const auto foot = Meshes::Box({legSize.x * 1.2f, legSize.x * 0.7f, legSize.z * 1.6f}, Shade(color, 0.5f));
    for (float side : {-1.0f, 1.0f}) {
        // The hip is an empty pivot that EnemyRig turns about x, so leg and foot swing together.
        // It hangs from the visual, not the body, so the body's lunge and lean leave the legs in
        // place.
        GameObject* hip = b.Node(side < 0 ? "LeftLeg" : "RightLeg", visual, {side * spread, hipY, 0});
        b.Part("Leg", *hip, leg, {0, -legSize.y * 0.5f, 0}, {}, true);
        // The foot is 0.7 legSize.x high, so raising its centre by half of that puts the sole
        // level with the leg's lower end. For Basic the centre is at -0.494 and the sole at -0.55,
        // which is 0.05 above the ground from a hip at 0.6. The heel is flush with the back of the
        // leg and the toes stick out in front.
        b.Part("Foot", *hip, foot, {0, -legSize.y + legSize.x * 0.35f, legSize.z * 0.3f});
        (side < 0 ? rig.leftLeg : rig.rightLeg) = hip;
    }
}

void BuildBasic(Builder& b, GameObject& visual, Rig& rig, Color color) {
    rig.body = b.Node("Body", visual, {0, 0.55f, 0});
    b.Part("Torso", *rig.body, Meshes::Capsule(0.46f, 1.0f, color), {0, 0.45f, 0}, {}, true);
    GameObject* head = b.Node("Head", *rig.body, {0, 1.15f, 0});
    b.Part("Skull", *head, Meshes::Sphere(0.3f, Shade(color, 1.1f)), {});
    b.Eyes(*head, 0.11f, 0.05f, 0.24f, 0.07f);
    for (float side : {-1.0f, 1.0f})
        b.Part("Arm", *rig.body, Meshes::Box({0.14f, 0.5f, 0.14f}, Shade(color, 0.85f)), {side * 0.42f, 0.45f, 0.05f},
               {10, 0, side * 12});
    Legs(b, visual, rig, 0.6f, 0.16f, {0.16f, 0.55f, 0.18f}, color);
}

void BuildBig(Builder& b, GameObject& visual, Rig& rig, Color color) {
    rig.body = b.Node("Body", visual, {0, 0.6f, 0});
    b.Part("Torso", *rig.body, Meshes::RoundedBox({1.2f, 1.05f, 0.85f}, 0.22f, color), {0, 0.62f, 0}, {}, true);
    b.Part("Belly", *rig.body, Meshes::RoundedBox({0.8f, 0.6f, 0.2f}, 0.1f, Shade(color, 1.2f)), {0, 0.5f, 0.42f});
    GameObject* head = b.Node("Head", *rig.body, {0, 1.32f, 0.1f});
    b.Part("Skull", *head, Meshes::RoundedBox({0.5f, 0.4f, 0.45f}, 0.1f, Shade(color, 1.1f)), {});
    b.Eyes(*head, 0.12f, 0.03f, 0.2f, 0.06f);
    for (float side : {-1.0f, 1.0f}) {
        // The arm node is the shoulder: its tilt carries the upper arm and the fist together.
        GameObject* arm = b.Node("Arm", *rig.body, {side * 0.72f, 0.9f, 0.05f}, {-15, 0, side * 10});
        b.Part("Upper", *arm, Meshes::Box({0.28f, 0.7f, 0.28f}, Shade(color, 0.85f)), {0, -0.3f, 0});
        b.Part("Fist", *arm, Meshes::Sphere(0.26f, Shade(color, 0.7f)), {0, -0.72f, 0.05f});
    }
    Legs(b, visual, rig, 0.65f, 0.32f, {0.32f, 0.6f, 0.34f}, color);
}

void BuildFast(Builder& b, GameObject& visual, Rig& rig, Color color) {
    rig.body = b.Node("Body", visual, {0, 0.95f, 0});
    // Slim and leaning forward, like a sprinter.
    // A wide wedge, point down: a triangle from above, unlike the round basic and the square big.
    // Its orange greys as bright as the grass, so from above it reads by a dark back inside a thin
    // orange rim, dark legs and two long pale ears: the smallest kind still shows its shape.
    b.Part("Torso", *rig.body, Meshes::Cone(0.6f, 1.0f, color, 3), {0, 0.3f, 0.05f}, {195, 0, 0}, true);
    // Same three sides and tilt as the torso, so the two triangles line up, and 0.5 inside 0.6
    // leaves the rim. Its offset from the torso, 0.466 up and 0.125 forward, runs along the axis
    // tilted by 15 degrees; change the torso's tilt or position and this has to follow.
    b.Part("Saddle", *rig.body, Meshes::Cone(0.5f, 0.06f, kSaddle, 3), {0, 0.766f, 0.175f}, {195, 0, 0});
    GameObject* head = b.Node("Head", *rig.body, {0, 0.85f, 0.25f});
    b.Part("Skull", *head, Meshes::Sphere(0.22f, Shade(color, 1.1f), 10, 6), {});
    b.Eyes(*head, 0.08f, 0.03f, 0.18f, 0.055f);
    for (float side : {-1.0f, 1.0f})
        b.Part("Ear", *head, Meshes::Cone(0.09f, 0.5f, kHorn, 6), {side * 0.17f, 0.3f, -0.08f}, {-35, 0, -side * 35});
    b.Part("Tail", *rig.body, Meshes::Cone(0.07f, 0.8f, kSaddle, 6), {0, 0.1f, -0.45f}, {-60, 0, 0});
    // Legs shades the colour once more, so the leg ends up at 0.55 * 0.7 = 0.385 of the body
    // colour.
    Legs(b, visual, rig, 0.95f, 0.18f, {0.18f, 0.9f, 0.2f}, Shade(color, 0.55f));
}

void BuildBoss(Builder& b, GameObject& visual, Rig& rig, Color color) {
    rig.body = b.Node("Body", visual, {0, 0.7f, 0});
    // The other kinds leave this at 0 and do not roll; here the body rocks up to 6 degrees to each
    // side at a run.
    rig.wobble = 6;
    b.Part("Torso", *rig.body, Meshes::Sphere(0.85f, color, 14, 10), {0, 0.85f, 0}, {}, true);
    b.Part("Jaw", *rig.body, Meshes::RoundedBox({0.9f, 0.3f, 0.5f}, 0.08f, Shade(color, 0.7f)), {0, 0.55f, 0.55f});
    for (float side : {-1.0f, 1.0f}) {
        b.Part("Tooth", *rig.body, Meshes::Cone(0.06f, 0.2f, kHorn, 5), {side * 0.28f, 0.75f, 0.78f});
        b.Part("Horn", *rig.body, Meshes::Cone(0.13f, 0.75f, kHorn, 8), {side * 0.55f, 1.65f, 0.05f},
               {0, 0, -side * 35});
        b.Part("Spike", *rig.body, Meshes::Cone(0.12f, 0.45f, Shade(color, 0.6f), 6), {side * 0.45f, 1.1f, -0.6f},
               {-50, 0, -side * 20});
    }
    GameObject* crown = b.Node("Crown", *rig.body, {0, 1.68f, 0});
    b.Part("Band", *crown, Meshes::Cylinder(0.3f, 0.14f, kGold, 10), {});
    for (int i = 0; i < 5; ++i) {
        // Five points 72 degrees apart, the first straight ahead. The second, at 72 degrees, lands
        // at x 0.247, z 0.080.
        const float a = static_cast<float>(i) * 72 * kDeg2Rad;
        b.Part("Point", *crown, Meshes::Cone(0.07f, 0.2f, kGold, 5), {std::sin(a) * 0.26f, 0.15f, std::cos(a) * 0.26f});
    }
    // The boss has no separate head, so this node gives Eyes an origin on the front of the torso.
    GameObject* face = b.Node("Face", *rig.body, {0, 1.05f, 0.62f});
    b.Eyes(*face, 0.22f, 0, 0.1f, 0.12f);
    Legs(b, visual, rig, 0.75f, 0.4f, {0.38f, 0.6f, 0.4f}, color);
}

// The states carry no poses of their own: EnemyRig reads the layer 0 state and its time. It looks
// up "Run", "Attack" and "Dead" by name, so renaming one here without changing it there stops that
// motion.
void AddAnimator(Animator& a, float attackPeriod) {
    a.AddTrigger("GoRun");
    a.AddTrigger("DoDamage");
    a.AddTrigger("GoDead");
    a.AddState("Idle", 0, 1, true);
    a.AddState("Run", 0, 0.6f, true);
    a.AddState("Attack", 0, attackPeriod, true);
    a.AddState("Dead", 0, 1, false);
    // Transitions start from any state, so a death can cut off a run or an attack without a link
    // from each.
    a.AddTransition(Animator::kAnyState, "Run", AnimatorCondition::OnTrigger("GoRun"));
    a.AddTransition(Animator::kAnyState, "Attack", AnimatorCondition::OnTrigger("DoDamage"));
    a.AddTransition(Animator::kAnyState, "Dead", AnimatorCondition::OnTrigger("GoDead"));
    // Layer 1: the hit reaction, raised by its weight.
    a.AddState("None", 1, 1, true);
    // EnemyRig ignores which state layer 1 is in and uses its weight alone, leaning the body back
    // 15 degrees at weight 1.
    a.AddState("Hit", 1, 0.5f, false);
}

}  // namespace

// Measured from the feet with a little room on top: Basic's skull ends at 0.55 + 1.15 + 0.3 = 2.0,
// and the value is 2.05.
float EnemyTemplates::BodyHeight(EnemyType type) {
    switch (type) {
        case EnemyType::Basic: return 2.05f;
        case EnemyType::Big: return 2.3f;
        case EnemyType::Fast: return 2.2f;
        case EnemyType::Boss: return 2.75f;
    }
    return 2;
}

Template EnemyTemplates::Make(EnemyType type, float size, Color color, float attackPeriod) {
    std::string name = "Enemy";
    name += EnemyTypeName(type);
    // The settings are captured by value, so the template stays usable after this call returns and
    // builds the same enemy each time.
    return {name, [type, size, color, attackPeriod](GameObject& root) {
                Scene& scene = root.scene();
                root.SetLayer(GameLayers::kEnemy);
                // A dynamic body led by the agent: cannon and player triggers see it, it pushes nothing.
                auto* body = root.AddComponent<Rigidbody>();
                body->SetConstraints(RigidbodyConstraints::FreezeRotationY);
                auto* collider = root.AddComponent<SphereCollider>();
                collider->SetIsTrigger(true);
                // The root itself is not scaled, so whatever hangs on it directly has to multiply
                // by size here.
                collider->SetRadius(0.5f * size);
                auto* agent = root.AddComponent<NavAgent>();
                // The cap takes effect above size 3.33: size 1 gives 0.45, size 4 gives 1.5
                // instead of 1.8.
                agent->radius = std::min(0.45f * size, 1.5f);
                agent->acceleration = 12;
                agent->angularSpeed = 360;
                agent->SetEnabled(false);  // the walking state switches it on
                auto* animator = root.AddComponent<Animator>();
                AddAnimator(*animator, attackPeriod);

                // Created inside the callback, so each enemy has its own material and a flash does
                // not spread to others of its kind.
                Builder b{scene, Material::Create(Color::White())};
                GameObject* visual = b.Node("Visual", root, {});
                // Must come before SetParts, which records this scale as the standing one;
                // EnemyRig rewrites the scale from that record every frame. On death it is this
                // node that turns and flattens, so the bar and the markers on the root stay
                // upright.
                visual->transform().SetLocalScale({size, size, size});
                Rig rig;
                switch (type) {
                    case EnemyType::Basic: BuildBasic(b, *visual, rig, color); break;
                    case EnemyType::Big: BuildBig(b, *visual, rig, color); break;
                    case EnemyType::Fast: BuildFast(b, *visual, rig, color); break;
                    case EnemyType::Boss: BuildBoss(b, *visual, rig, color); break;
                }
                auto* rigComponent = root.AddComponent<EnemyRig>();
                rigComponent->wobble = rig.wobble;
                // The same period as the Attack state. At 1 second the lunge fills the last 0.3
                // seconds of each cycle.
                rigComponent->attackPeriod = attackPeriod;
                rigComponent->legSwing = type == EnemyType::Fast ? 50.0f : 35.0f;
                rigComponent->SetParts(animator, agent, &rig.body->transform(), &rig.leftLeg->transform(),
                                       &rig.rightLeg->transform());

                GameObject* aim = b.Node("AimPoint", root, {0, 1.0f * size, 0});
                GameObject* drop = b.Node("MoneyDrop", root, {0, 0, -0.8f});
                // A size 1 Basic gets a bar at 2.05 + 0.35 = 2.4 with width 1.2. Width grows more
                // slowly than the body: size 2 gives 1.5, not 2.4.
                HpBarView* bar = HpBarTemplate::Build(root, BodyHeight(type) * size + 0.35f, 0.9f + 0.3f * size);

                auto* enemy = root.AddComponent<Enemy>();
                enemy->SetAgent(agent);
                enemy->SetAnimator(animator);
                enemy->SetTargetToBullets(&aim->transform());
                enemy->SetTargetToDropMoney(&drop->transform());
                enemy->SetHpBarView(bar);
                // Whichever part is found, it holds the material shared with the rest, legs
                // included.
                enemy->SetRenderer(rig.body->GetComponentInChildren<MeshRenderer>(true));
                enemy->SetHitColor(kHitColor);
                enemy->SetHitDuration(kHitDuration);
            }};
}

}  // namespace sf
