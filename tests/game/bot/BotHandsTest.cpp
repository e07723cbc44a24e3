// The autoplay player's hands on a baked mesh round a wall: a walker goes where the joystick
// lines it writes point, at the character's speed, held off the wall as a body is. It must get
// round the wall's end in about the time the walk takes, from open floor and from the strip
// along the wall that the mesh leaves free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/nav/NavMesh.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotView.h"

namespace sf {
namespace {

constexpr float kSpeed = 5;           // metres a second, the character's run
constexpr float kTurnShare = 0.23f;   // of the way to the drag's direction a frame (turn rate 14)
constexpr float kBodyRadius = 0.45f;  // the character's body, a little under the mesh's margin
// A wall along x from -4 to 4, 1 m thick, on a 20 x 20 floor.
constexpr float kWallHalfX = 4, kWallHalfZ = 0.5f;

// Held off the wall's box as a round body is: pushed out along the nearest face or corner.
Vec3 OutOfTheWall(Vec3 p) {
    const float cx = std::clamp(p.x, -kWallHalfX, kWallHalfX), cz = std::clamp(p.z, -kWallHalfZ, kWallHalfZ);
    const float dx = p.x - cx, dz = p.z - cz, d = std::sqrt(dx * dx + dz * dz);
    if (d >= kBodyRadius || d < 1e-5f) return p;
    return {cx + dx / d * kBodyRadius, p.y, cz + dz / d * kBodyRadius};
}

struct Walk {
    double seconds = -1;  ///< until within reach of the place; -1 if never in the time given
    float travelled = 0;  ///< metres walked on the way
};

Walk WalkTo(const NavMesh& mesh, Vec3 from, Vec3 to, double limit) {
    ScriptedTouchSource script;
    BotHands hands(script);
    BotView view;
    view.levelShown = true;
    BotIntent intent;
    intent.rule = "walk";
    intent.walk = true;
    intent.to = to;
    intent.near = 0.6f;
    Walk walk;
    Vec3 at = from;
    Vec2 heading{};
    const double dt = 1.0 / 60;
    for (int frame = 0; frame * dt < limit; ++frame) {
        const double t = frame * dt;
        view.time = t;
        view.character = at;
        if (FlatDistance(at, to) <= intent.near) {
            walk.seconds = t;
            return walk;
        }
        hands.Act(view, intent, &mesh);
        const std::vector<Touch>& touches = script.Step(t);
        if (touches.empty()) continue;
        // Screen right is world +x, screen up world +z; any drag runs at full speed, the way
        // the body faces, which turns towards the drag as the character's does.
        Vec2 drag = touches.front().position - BotHands::kJoystickAnchor;
        if (drag.Length() < 1) continue;
        drag = drag * (1.0f / drag.Length());
        if (heading.Length() < 1e-3f) heading = drag;
        heading = heading + (drag - heading) * kTurnShare;
        if (heading.Length() < 1e-3f) heading = drag;
        heading = heading * (1.0f / heading.Length());
        const Vec3 next = OutOfTheWall({at.x + heading.x * kSpeed * static_cast<float>(dt), 0,
                                        at.z + heading.y * kSpeed * static_cast<float>(dt)});
        walk.travelled += FlatDistance(at, next);
        at = next;
    }
    return walk;
}

TEST(BotHandsTest, GoesRoundAWallsEndWithoutCirclingItsCorner) {
    const NavMeshObstacle wall{{0, 1, 0}, {2 * kWallHalfX, 2, 2 * kWallHalfZ}, 0};
    const std::unique_ptr<NavMesh> mesh = NavMesh::Bake({{0, 0, 0}, {20, 20}}, std::span(&wall, 1));
    ASSERT_TRUE(mesh);
    struct Case {
        const char* name;
        Vec3 from, to;
    };
    const Case cases[] = {
        // Open floor, round the west end: two corners of the mesh's margin.
        {"from open floor", {-2, 0, -3}, {-2, 0, 3}},
        // Just off the wall's south-west corner, in the strip the mesh leaves free, bound
        // south-east: the snap onto the mesh lands round the corner, on the wall's west side.
        {"from beside the corner", {-4.05f, 0, -0.97f}, {6, 0, -7}},
        {"from beside the end", {-4.47f, 0, -0.3f}, {6, 0, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> corners;
        ASSERT_TRUE(mesh->FindPath(c.from, c.to, corners));
        float length = 0;
        for (size_t i = 1; i < corners.size(); ++i) length += FlatDistance(corners[i - 1], corners[i]);
        length += FlatDistance(c.from, corners.front());
        const Walk walk = WalkTo(*mesh, c.from, c.to, 20);
        ASSERT_GE(walk.seconds, 0) << "never got there";
        // The path at full speed, with a little for the turns and the last corner's reach.
        EXPECT_LT(walk.seconds, length / kSpeed + 0.4) << "path " << length << " m";
        EXPECT_LT(walk.travelled, length + 1.5f);
    }
}

}  // namespace
}  // namespace sf
