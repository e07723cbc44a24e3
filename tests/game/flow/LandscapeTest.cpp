// A landscape window (a desktop's fullscreen) keeps the portrait sizes of the interface (the
// reference portrait screen fits its height) and the following view narrows so it is never wider
// than the map, showing no land beyond the map's sides but where the character stands at one
// (then the character stays in the picture; tests/game/level/FollowFramingTest goes over it all).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/MapViewLimit.h"
#include "game/common/ViewFootprint.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

TEST(LandscapeTest, TheInterfaceScalesWithTheShorterSideAndKeepsThePortraitSizes) {
    struct Case {
        int width, height;
        float scale;  ///< screen pixels per reference unit
    };
    const Case cases[] = {
        {540, 960, 0.5f},       // the desktop window
        {1080, 1920, 1.0f},     // a phone
        {1080, 2340, 1.0f},     // a tall phone: the width decides
        {1920, 1080, 0.5625f},  // fullscreen landscape: as a portrait screen 1080 high
        {2560, 1440, 0.75f},   {1080, 1080, 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_NEAR(Canvas::FitScaleFor(c.width, c.height), c.scale, 1e-5f);
    }

    // The level's own screen canvas (markers, joystick, tutorial line) follows it.
    TestWorld world;
    ContentLibrary library{STACKFORT_CONTENT_DIR};
    ASSERT_TRUE(library.Load());
    Screen::SetSize(1920, 1080);
    GameObject* root = world.scene().Instantiate(library.levels().levels.at(1));
    world.Step();
    auto* canvas = root->transform().Find("LevelCanvas")->gameObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->scaleFactor(), 0.5625f, 1e-5f) << "the old blend gave 1.0: twice the portrait size";
}

TEST(LandscapeTest, TheFollowingViewNarrowsAndKeepsToTheMapsSidesUnlessTheCharacterStandsAtOne) {
    struct Case {
        const char* what;
        int width, height;
        Vec3 character;
        bool narrowed;
        bool atASide;  ///< the character at the map's side: it stays in the picture, land may show
    };
    const Case cases[] = {
        {"portrait, the middle", 1080, 1920, {0, 0, -6}, false, false},
        {"portrait, at the left edge", 1080, 1920, {-19, 0, -6}, false, true},
        {"landscape, the middle", 1920, 1080, {0, 0, -6}, true, false},
        {"landscape, at the right edge", 1920, 1080, {19, 0, 5}, true, true},
        {"an ultra-wide window", 3440, 1000, {-10, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        ContentLibrary library{STACKFORT_CONTENT_DIR};
        ASSERT_TRUE(library.Load());
        Screen::SetSize(c.width, c.height);
        GameObject* root = world.scene().Instantiate(library.levels().levels.at(1));
        world.Step();
        Player* player = root->GetComponent<Level>()->player();
        player->GoTo(c.character);
        world.Step(2);
        auto* follow = root->transform().Find("FollowCamera")->gameObject().GetComponent<VirtualCamera>();
        ASSERT_NE(follow, nullptr);
        const CameraPose pose = follow->pose();
        float minX = 0, maxX = 0;
        ASSERT_TRUE(MapViewLimit::GroundSpanX(pose.position, pose.rotation, pose.fieldOfView,
                                              static_cast<float>(c.width) / static_cast<float>(c.height), minX, maxX));
        if (c.atASide) {
            const ViewPose view{pose.position, pose.rotation, pose.fieldOfView,
                                static_cast<float>(c.width) / static_cast<float>(c.height)};
            Vec2 at;
            ASSERT_TRUE(ViewFootprint::OnPicture(view, player->transform().position(), at));
            EXPECT_LT(std::fabs(at.x), 1.0f) << "the character out of the picture";
        } else {
            EXPECT_GE(minX, -20 - 0.05f);
            EXPECT_LE(maxX, 20 + 0.05f);
        }
        EXPECT_EQ(pose.fieldOfView < 40 - 0.01f, c.narrowed) << pose.fieldOfView;
    }
}

}  // namespace
}  // namespace sf
