// The follow view on every shipped level, on a phone and on a landscape screen: wherever the
// character stands, its feet and head are in the play band (not under the bars at the top nor
// the action buttons at the bottom, nor at the picture's sides), and no ground past the map shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/common/ViewFootprint.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/FollowFraming.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/ui/PlayBand.h"
#include "support/ShippedLevels.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

// The follow camera's view as a pose the footprint reads.
ViewPose Shown(const VirtualCamera& follow) {
    const CameraPose pose = follow.pose();
    return {pose.position, pose.rotation, pose.fieldOfView,
            static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())};
}

// The view moved by the least amount that puts its whole picture on the map (a few passes, as
// moving along one axis changes nothing on the other for a view that is not turned sideways).
ViewPose HeldOnMap(ViewPose view, float hw, float hd) {
    for (int pass = 0; pass < 3; ++pass) {
        std::array<Vec2, 4> c;
        if (!ViewFootprint::Corners(view, c)) return view;
        float x0 = c[0].x, x1 = x0, z0 = c[0].y, z1 = z0;
        for (const Vec2& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
        }
        view.position.x += std::min(0.0f, hw - x1) + std::max(0.0f, -hw - x0);
        view.position.z += std::min(0.0f, hd - z1) + std::max(0.0f, -hd - z0);
    }
    return view;
}

// Whether a body standing at `feet` is in the play band of `view`.
// `slack` is picture share given (or, below 0, asked) beyond the band's edges.
bool InBand(const ViewPose& view, Vec3 feet, float bottom, float top, float slack, std::string* why = nullptr) {
    Vec2 f, h;
    if (!ViewFootprint::OnPicture(view, feet, f) ||
        !ViewFootprint::OnPicture(view, feet + Vec3{0, FollowFraming::kStandingHeight, 0}, h))
        return false;
    const float side = 1 - FollowFraming::kSideMargin + slack;
    std::string out;
    if (f.y < bottom - slack) out += " feet under the buttons (" + std::to_string(f.y) + ")";
    if (h.y > top + slack) out += " head under the bars (" + std::to_string(h.y) + ")";
    if (std::max(std::fabs(f.x), std::fabs(h.x)) > side) out += " at the side (" + std::to_string(f.x) + ")";
    if (why) *why = out;
    return out.empty();
}

std::string Where(Vec3 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")"; }

TEST(FollowFramingTest, EveryShippedLevelKeepsTheCharacterInThePlayBandAndTheGroundOnTheMap) {
    const struct { int width, height; } screens[] = {{540, 960}, {1080, 2340}, {1920, 1080}};
    const std::vector<std::string> files = test::LevelFiles(STACKFORT_CONTENT_DIR);
    ASSERT_FALSE(files.empty());
    for (const auto& screen : screens)
        for (std::size_t index = 0; index < files.size(); ++index) {
            SCOPED_TRACE(files[index] + " at " + std::to_string(screen.width) + " x " + std::to_string(screen.height));
            TestWorld world;
            ContentLibrary library{STACKFORT_CONTENT_DIR};
            ASSERT_TRUE(library.Load());
            const LevelData& data = library.content().levels.at(index);
            Screen::SetSize(screen.width, screen.height);
            GameObject* root = world.scene().Instantiate(library.levels().levels.at(index));
            world.Step();
            Player* player = root->GetComponent<Level>()->player();
            const NavMesh* mesh = world.scene().GetOrAddSystem<NavMeshSystem>().navMesh();
            ASSERT_NE(mesh, nullptr);
            auto* follow = root->transform().Find("FollowCamera")->gameObject().GetComponent<VirtualCamera>();
            ASSERT_NE(follow, nullptr);
            float bottom = 0, top = 0;
            PlayBand::PictureRange(screen.width, screen.height, bottom, top);
            const float hw = data.map.width / 2, hd = data.map.depth / 2;

            int tried = 0, pastTheMap = 0;
            // Every walkable place on a grid, the map's edges included.
            for (float x = -hw; x <= hw + 0.01f; x += 2.5f)
                for (float z = -hd; z <= hd + 0.01f; z += 2.5f) {
                    Vec3 at;
                    if (!mesh->SamplePosition({x, 0, z}, 1.5f, at)) continue;
                    ++tried;
                    player->GoTo(at);
                    world.Step(2);
                    const Vec3 feet = player->transform().position();
                    const ViewPose view = Shown(*follow);
                    std::string why;
                    EXPECT_TRUE(InBand(view, feet, bottom, top, 0.01f, &why)) << "at " << Where(feet) << ":" << why;
                    // Ground past the map only where holding the picture on it would lose the character.
                    Vec2 corner;
                    if (ViewFootprint::OffMap(view, hw, hd, corner) != -1) {
                        ++pastTheMap;
                        EXPECT_FALSE(InBand(HeldOnMap(view, hw, hd), feet, bottom, top, -0.01f))
                            << "with the character at " << Where(feet) << " the picture meets the ground at "
                            << Where({corner.x, 0, corner.y}) << " though the view held on the map frames it";
                    }
                }
            EXPECT_GT(tried, 40) << "the grid found few walkable places";
            // Along the edges only: most of the map is framed with nothing past it.
            EXPECT_LT(pastTheMap, tried * 2 / 3) << pastTheMap << " of " << tried;
            std::printf("%s at %d x %d: ground past the map at %d of %d places\n", files[index].c_str(), screen.width,
                        screen.height, pastTheMap, tried);
        }
}

}  // namespace
}  // namespace sf
