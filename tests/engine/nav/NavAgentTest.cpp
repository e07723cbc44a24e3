/*
 * Tests walking agents on a baked navigation mesh, from the bake itself to arrival, avoidance,
 * switching off, warping and the bake cache. The fixture bakes one floor with a wall across the
 * middle, and tests place agents on it, set a destination and run frames of 1/60 s until something
 * is reached or a frame limit ends the loop. SetDestination() only asks for a path; planning and
 * movement happen in the scene's frames. Limits on distance and time are worked out from the
 * floor's measurements and the agent's speed, with small margins because the mesh is approximate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sf {
namespace {

constexpr float kDt = 1.0f / 60;

// A 20 x 20 floor with a wall 12 long (x from -6 to 6) and 1 thick across the middle.
class NavTest : public ::testing::Test {
protected:
    NavTest() {
        // Centre, size and turn: a centre at height 1 with a height of 2 makes the wall stand on
        // the floor.
        const NavMeshObstacle wall{{0, 1, 0}, {12, 2, 1}, 0};
        EXPECT_TRUE(nav.Bake({{0, 0, 0}, {20, 20}}, std::span(&wall, 1)));
    }
    NavAgent* Agent(const char* name, Vec3 at) {
        GameObject* go = scene.CreateObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavAgent>();
    }
    // Distance on the floor plane to the wall's rectangle, with half sizes 6 and 0.5; a point
    // inside gives 0. At (7, 0, 1.5) both dx and dz are 1, so the result is 1.41.
    static float DistanceToWall(Vec3 p) {
        float dx = std::max(std::fabs(p.x) - 6, 0.0f), dz = std::max(std::fabs(p.z) - 0.5f, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }

    // Must stay declared before nav, which refers to a system that this scene holds.
    Scene scene;
    NavMeshSystem& nav = scene.GetOrAddSystem<NavMeshSystem>();
};

TEST_F(NavTest, TheBakedMeshLeavesTheWallAndItsMarginOut) {
    const NavMesh* mesh = nav.navMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->bakeMilliseconds(), 0);
    Vec3 hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0.1f}, 3, hit));
    // Half the wall's thickness plus the agent radius, less 0.05 for the mesh's coarseness: at
    // least 0.95 from the middle line.
    EXPECT_GE(std::fabs(hit.z), 0.5f + 0.5f - 0.05f) << "the agent radius is kept free along the wall";
    ASSERT_TRUE(mesh->SamplePosition({9.9f, 0, 3}, 3, hit));
    EXPECT_LE(hit.x, 10 - 0.5f + 0.05f) << "and along the floor's edge";
    // The search is a sphere, not Detour's box: a point 1.2 m from the mesh on both axes is
    // inside a 1.5 box but 1.7 m away.
    EXPECT_FALSE(mesh->SamplePosition({10 - 0.5f + 1.2f, 0, 10 - 0.5f + 1.2f}, 1.5f, hit));
    float around = mesh->PathLength({0, 0, -6}, {0, 0, 6});
    // From (0, -6) to the corner of the free margin at (6.5, -1) is 8.2 m, and the same again on
    // the far side: 16.4 m. The 2 m along the wall's end are left out, so with the 0.5 taken off
    // this is a loose lower limit; the full way is about 18.4 m.
    EXPECT_GT(around, 2 * std::sqrt(6.5f * 6.5f + 5.0f * 5.0f) - 0.5f) << "the only way is round an end of the wall";
    EXPECT_LT(around, 20.0f);
}

TEST_F(NavTest, AnAgentWalksAroundAWallToItsDestinationAndReportsArrival) {
    NavAgent* a = Agent("walker", {0, 0, -6});
    a->stoppingDistance = 0.2f;
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_NEAR(a->remainingDistance(), 12, 0.05f) << "straight distance while the path is planned";

    float widest = 0, fastest = 0;
    int frames = 0;
    bool sawPath = false;
    // The limit of 20 s of game time ends the loop if the agent gets stuck.
    while (!a->hasArrived() && frames < 20 * 60) {
        scene.Frame(kDt);
        ++frames;
        Vec3 p = a->transform().position();
        // The agent radius of 0.5 less a tolerance of 0.05, checked in each frame so that a short
        // cut through the margin is caught where it happens.
        ASSERT_GE(DistanceToWall(p), 0.45f) << "frame " << frames << " at " << p.x << ", " << p.z;
        ASSERT_LE(std::max(std::fabs(p.x), std::fabs(p.z)), 10 - 0.45f) << "keeps to the mesh";
        widest = std::max(widest, std::fabs(p.x));
        fastest = std::max(fastest, a->velocity().Length());
        // By frame 5 the path is planned, and at 3.5 m/s the agent has come at most 0.3 m. Nearly
        // all of the 18.4 m must therefore remain, while the straight distance would give only
        // about 12.
        if (a->hasPath() && frames == 5) {
            sawPath = true;
            EXPECT_GT(a->remainingDistance(), 17) << "along the path, round the wall";
        }
    }
    EXPECT_TRUE(sawPath);
    ASSERT_TRUE(a->hasArrived()) << "no arrival in 20 s";
    EXPECT_GT(widest, 6.3f) << "it went round the end of the wall";
    EXPECT_LE(fastest, a->speed + 1e-3f);
    // About 18.4 m at up to 3.5 m/s.
    EXPECT_GT(static_cast<float>(frames) * kDt, 18.0f / 3.5f);
    // 18 m at full speed takes 5.1 s; the upper limit leaves room for speeding up, slowing down
    // and the turns.
    EXPECT_LT(static_cast<float>(frames) * kDt, 9.0f);
    EXPECT_LE(a->remainingDistance(), 0.2f);
    // The stopping distance of 0.2 plus a small margin: an agent arrives near its goal, not
    // exactly on it.
    EXPECT_LT(Vec3::Distance(a->transform().position(), {0, 0, 6}), 0.25f);
    EXPECT_FALSE(a->hasPath());
    Vec3 stop = a->transform().position();
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_LT(Vec3::Distance(a->transform().position(), stop), 1e-3f) << "it stays where it arrived";
    EXPECT_LT(a->velocity().Length(), 1e-3f);
    EXPECT_GT(a->transform().forward().z, 0.5f) << "it faces the way it walked in";
}

TEST_F(NavTest, TwoAgentsSentToTheSamePointDoNotOverlap) {
    NavAgent* a = Agent("a", {-3, 0, 4});
    NavAgent* b = Agent("b", {3, 0, 4});
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    ASSERT_TRUE(b->SetDestination({0, 0, 8}));
    float closest = 1e9f;
    for (int i = 0; i < 6 * 60; ++i) {
        scene.Frame(kDt);
        closest = std::min(closest, Vec3::Distance(a->transform().position(), b->transform().position()));
    }
    // Centres closer than this mean that the bodies overlap. Avoidance may give way a little while
    // both push towards the point, hence 0.9 on the way and the stricter 0.95 once they have
    // settled.
    const float touching = a->radius + b->radius;
    EXPECT_GE(closest, 0.9f * touching);
    float end = Vec3::Distance(a->transform().position(), b->transform().position());
    EXPECT_GE(end, 0.95f * touching);
    // Only one can stand on the goal, so each just has to end up close to it.
    for (NavAgent* x : {a, b}) EXPECT_LT(Vec3::Distance(x->transform().position(), {0, 0, 8}), 1.5f);
}

TEST_F(NavTest, ADisabledAgentStopsWhereItIsAndRejoinsThereWhenEnabled) {
    NavAgent* a = Agent("walker", {-8, 0, 5});
    ASSERT_TRUE(a->SetDestination({8, 0, 5}));
    for (int i = 0; i < 60; ++i) scene.Frame(kDt);
    Vec3 at = a->transform().position();
    EXPECT_GT(at.x, -6);
    EXPECT_EQ(nav.agentCount(), 1);

    a->SetEnabled(false);
    // The agent leaves the system at once, without a frame in between.
    EXPECT_EQ(nav.agentCount(), 0);
    for (int i = 0; i < 60; ++i) scene.Frame(kDt);
    // Compared exactly, since nothing may write the position while the agent is off.
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->velocity(), Vec3{});
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->SetDestination({8, 0, 5})) << "a switched-off agent takes no destination";

    // Moved by code while off (a respawn), it starts from where it is put.
    a->transform().SetPosition({-8, 0, -5});
    a->SetEnabled(true);
    // Enabling puts the agent back on the mesh immediately, at the position it has now.
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_FALSE(a->hasPath()) << "the old destination was dropped";
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_LT(Vec3::Distance(a->transform().position(), {-8, 0, -5}), 1e-3f);
    ASSERT_TRUE(a->SetDestination({-8, 0, -1}));
    for (int i = 0; i < 3 * 60 && !a->hasArrived(); ++i) scene.Frame(kDt);
    EXPECT_TRUE(a->hasArrived());
}

TEST_F(NavTest, SpeedChangesTakeEffectAndStoppingHoldsTheDestination) {
    NavAgent* a = Agent("walker", {-8, 0, 5});
    a->speed = 2;
    // High enough to reach the set speed within a few frames, so the measured velocity shows the
    // limit and not the run-up.
    a->acceleration = 100;
    ASSERT_TRUE(a->SetDestination({8, 0, 5}));
    for (int i = 0; i < 60; ++i) scene.Frame(kDt);
    EXPECT_NEAR(a->velocity().Length(), 2, 0.05f);
    // A plain field, changed in mid-walk: the new value must count without a new SetDestination().
    a->speed = 1;
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_NEAR(a->velocity().Length(), 1, 0.05f);

    a->SetIsStopped(true);
    Vec3 at = a->transform().position();
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_LT(Vec3::Distance(a->transform().position(), at), 1e-3f);
    a->SetIsStopped(false);
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    // Half a second at 1 m/s is about 0.5 m; 0.3 leaves room for starting again.
    EXPECT_GT(a->transform().position().x, at.x + 0.3f) << "walks on to the kept destination";
}

// The enemy's set-up: an agent on a dynamic body, walking through a static trigger.
struct Hits : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&, Collider&) override { ++enters; }
    void OnTriggerExit(Collider&, Collider&) override { ++exits; }
};

TEST_F(NavTest, AnAgentOnADynamicBodyLeadsItAndTriggersSeeIt) {
    GameObject* zone = scene.CreateObject("zone");
    zone->transform().SetPosition({0, 0, 5});
    auto* range = zone->AddComponent<SphereCollider>();
    range->SetRadius(2);
    range->SetIsTrigger(true);
    auto* hits = zone->AddComponent<Hits>();

    GameObject* enemy = scene.CreateObject("enemy");
    enemy->transform().SetPosition({-8, 0, 5});
    auto* rb = enemy->AddComponent<Rigidbody>();
    enemy->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* a = enemy->AddComponent<NavAgent>();
    // Adding the agent makes the body follow the transform, so the agent alone decides where the
    // object goes and physics does not pull against it.
    EXPECT_TRUE(rb->followTransform());
    ASSERT_TRUE(a->SetDestination({8, 0, 5}));
    for (int i = 0; i < 2 * 60; ++i) scene.Frame(kDt);
    // The body carries the agent's horizontal velocity, with no vertical part, although it is
    // moved through its transform.
    EXPECT_LT(Vec3::Distance(rb->velocity(), {a->velocity().x, 0, a->velocity().z}), 1e-4f);
    for (int i = 0; i < 6 * 60 && !a->hasArrived(); ++i) scene.Frame(kDt);
    ASSERT_TRUE(a->hasArrived());
    // The straight way from x = -8 to 8 runs through the middle of the zone, from about -2 to 2.
    // Exactly one enter and one exit show that the contact does not flicker while the body is
    // moved.
    EXPECT_EQ(hits->enters, 1);
    EXPECT_EQ(hits->exits, 1);
    EXPECT_LT(Vec3::Distance(enemy->transform().position(), {8, 0, 5}), 0.1f) << "the body did not drag it off";

    a->SetEnabled(false);
    // Switching the agent off hands the body back to physics.
    EXPECT_FALSE(rb->followTransform());
    EXPECT_EQ(rb->velocity(), Vec3{}) << "an agent switched off leaves its body standing";
}

TEST(NavLateMeshTest, AgentsWaitingForAMeshJoinItAndKeepTheirDestination) {
    Scene scene;
    GameObject* go = scene.CreateObject("early");
    go->transform().SetPosition({-5, 0, -5});
    auto* a = go->AddComponent<NavAgent>();
    // The call reports failure but the destination is remembered, which the walk after the bake
    // relies on.
    EXPECT_FALSE(a->SetDestination({5, 0, -5})) << "no mesh yet";
    EXPECT_FALSE(a->IsOnNavMesh());
    for (int i = 0; i < 10; ++i) scene.Frame(kDt);
    EXPECT_EQ(go->transform().position(), (Vec3{-5, 0, -5}));

    auto& nav = scene.GetOrAddSystem<NavMeshSystem>();
    ASSERT_TRUE(nav.Bake({{0, 0, 0}, {20, 20}}, {}));
    // Bake() takes in the waiting agent by itself, before another frame runs.
    EXPECT_TRUE(a->IsOnNavMesh());
    for (int i = 0; i < 5 * 60 && !a->hasArrived(); ++i) scene.Frame(kDt);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_LT(Vec3::Distance(go->transform().position(), {5, 0, -5}), 0.1f);
}

TEST_F(NavTest, WarpKeepsTheDestinationAndResetPathForgetsIt) {
    NavAgent* a = Agent("walker", {-8, 0, -5});
    ASSERT_TRUE(a->SetDestination({8, 0, -5}));
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    ASSERT_TRUE(a->Warp({7, 0, -8}));
    scene.Frame(kDt);
    // One frame of walking follows the warp, at most about 0.06 m at 3.5 m/s, so the agent must
    // still be close to where it was put.
    EXPECT_LT(Vec3::Distance(a->transform().position(), {7, 0, -8}), 0.2f);
    for (int i = 0; i < 3 * 60 && !a->hasArrived(); ++i) scene.Frame(kDt);
    EXPECT_TRUE(a->hasArrived()) << "walked on from where it was put";

    ASSERT_TRUE(a->SetDestination({-8, 0, -8}));
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    // Unlike SetIsStopped(), this drops the destination, so the agent stays put with no path and
    // nothing remaining.
    a->ResetPath();
    Vec3 at = a->transform().position();
    for (int i = 0; i < 30; ++i) scene.Frame(kDt);
    EXPECT_LT(Vec3::Distance(a->transform().position(), at), 1e-3f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
}

TEST(NavMeshCacheTest, AKeptBakeServesOnlyTheSameInputs) {
    // A cache hit for other inputs would hand a level the walls of another: every input counts.
    NavMesh::ClearBakeCache();
    const NavMeshFloor floor{{0, 0, 0}, {20, 20}};
    const NavMeshObstacle wall{{0, 1, 0}, {12, 2, 1}, 0};
    const auto first = NavMesh::Bake(floor, std::span(&wall, 1));
    const auto again = NavMesh::Bake(floor, std::span(&wall, 1));
    ASSERT_TRUE(first && again);
    // Equal results in different objects: a kept bake may save work, but two meshes must not share
    // one Detour mesh.
    EXPECT_NE(first->detour(), again->detour()) << "each bake owns its mesh";
    EXPECT_EQ(again->polygonCount(), first->polygonCount());
    const float around = first->PathLength({0, 0, -6}, {0, 0, 6});
    EXPECT_FLOAT_EQ(again->PathLength({0, 0, -6}, {0, 0, 6}), around);

    struct Case {
        const char* change;
        NavMeshFloor floor;
        NavMeshObstacle wall;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.5f;
    // Each case changes one input and leaves the others as in the first bake. The walk round the
    // wall then has another length, so getting the old length back would mean that this input was
    // left out of the comparison. A wider agent, for example, has to keep 1.5 m from the wall
    // instead of 0.5.
    const Case cases[] = {
        {"a longer wall", floor, {{0, 1, 0}, {18, 2, 1}, 0}, {}},
        {"the wall turned", floor, {{0, 1, 0}, {12, 2, 1}, 90}, {}},
        {"a wider agent", floor, wall, wide},
        {"a smaller floor", {{0, 0, 0}, {14, 20}}, wall, {}},
    };
    for (const Case& c : cases) {
        const auto other = NavMesh::Bake(c.floor, std::span(&c.wall, 1), c.settings);
        ASSERT_TRUE(other) << c.change;
        EXPECT_NE(other->PathLength({0, 0, -6}, {0, 0, 6}), around) << c.change;
    }
    // Four other bakes have happened since, and none of them may have changed what the first
    // inputs give.
    const auto back = NavMesh::Bake(floor, std::span(&wall, 1));
    EXPECT_FLOAT_EQ(back->PathLength({0, 0, -6}, {0, 0, 6}), around) << "the first inputs still find their own";
}

}  // namespace
}  // namespace sf
