// The game's icons as custom image shapes: each draws inside its square, centred in the
// image's rectangle; images and sprites tell which icon they show; the buttons the templates
// build carry their icons.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/GameIcons.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiSprite.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/game/ui/UiFixture.h"

namespace sf::test {
namespace {

/// The icon a sprite puts on an image.
GameIcon IconShownBy(const UiSprite& sprite) {
    // A fresh image on no object is enough, since the icon is read back from the image's own
    // fields.
    Image image;
    sprite.ApplyTo(image);
    return GameIcons::Of(image);
}

using uitest::CoveredArea;
using uitest::UiScene;

TEST(GameIconsTest, EachIconDrawsInsideItsSquareCentredInTheRectangle) {
    // A wide rectangle, 400 x 200 from (100, 100): the icon's square is x 200..400, y 100..300.
    constexpr float kSide = 200, kLeft = 200, kBottom = 100;
    // The strokes' square ends may reach a little past the square (the cannon's barrel does).
    constexpr float kMargin = 0.06f * kSide;
    for (GameIcon icon : GameIcons::kAll) {
        SCOPED_TRACE(static_cast<int>(icon));
        UiScene ui;
        Image* image = ui.Box("Icon", {100, 100}, {400, 200});
        GameIcons::Apply(*image, icon);
        image->SetColor(Color::White());
        UiDrawList list;
        CollectUi(ui.scene, list);
        // With no indices the loop below would leave the bounds at their 1e9 starting values, so
        // the test stops here.
        ASSERT_FALSE(list.indices.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Goes through the indices, not the vertex array, so only vertices that triangles use
        // widen the bounds.
        for (uint32_t i : list.indices) {
            minX = std::min(minX, list.vertices[i].x);
            maxX = std::max(maxX, list.vertices[i].x);
            minY = std::min(minY, list.vertices[i].y);
            maxY = std::max(maxY, list.vertices[i].y);
        }
        // The margin is 0.06 * 200 = 12, which allows x from 188 to 412 and y from 88 to 312. An
        // icon stretched over the whole rectangle would start at x = 100 and fail.
        EXPECT_GE(minX, kLeft - kMargin);
        EXPECT_LE(maxX, kLeft + kSide + kMargin);
        EXPECT_GE(minY, kBottom - kMargin);
        EXPECT_LE(maxY, kBottom + kSide + kMargin);
        // Centred: the drawing spans the middle of the square, not one corner of the rectangle.
        EXPECT_LT(minX, kLeft + 0.5f * kSide);
        EXPECT_GT(maxX, kLeft + 0.5f * kSide);
        // The threshold is 0.05 * 200 * 200 = 2000 square units. The bounds alone would also
        // accept a thin line across the middle.
        EXPECT_GT(CoveredArea(list), 0.05f * kSide * kSide) << "the icon is drawn, not a speck";
    }
}

TEST(GameIconsTest, AnImageTellsWhichIconItShows) {
    std::set<ImageDrawer> drawers;
    for (GameIcon icon : GameIcons::kAll) {
        SCOPED_TRACE(static_cast<int>(icon));
        ASSERT_NE(GameIcons::DrawerOf(icon), nullptr);
        // Two icons sharing a drawer would collapse into one entry, and the size check after the
        // loop would come up short.
        drawers.insert(GameIcons::DrawerOf(icon));
        Image image;
        GameIcons::Apply(image, icon);
        EXPECT_EQ(image.shape, ImageShape::Custom);
        EXPECT_EQ(GameIcons::Of(image), icon);
    }
    EXPECT_EQ(drawers.size(), std::size(GameIcons::kAll)) << "each icon its own drawing";
    EXPECT_EQ(GameIcons::DrawerOf(GameIcon::None), nullptr);

    Image image;
    // Applied first so that None has something to clear; on a new image the checks below could
    // pass without Apply doing anything.
    GameIcons::Apply(image, GameIcon::Heart);
    GameIcons::Apply(image, GameIcon::None);
    EXPECT_EQ(image.shape, ImageShape::Rect) << "no icon: a plain rectangle";
    EXPECT_EQ(GameIcons::Of(image), GameIcon::None);
    // Sets the fields by hand, bypassing Apply, to get a pairing of a non-custom shape with an
    // icon's drawer.
    image.shape = ImageShape::Circle;
    image.drawer = GameIcons::DrawerOf(GameIcon::Coin);
    EXPECT_EQ(GameIcons::Of(image), GameIcon::None) << "the drawer only counts on a custom image";
}

TEST(GameIconsTest, SpritesCarryTheirIconsAndPlainShapesClearThem) {
    struct Case {
        const char* name;
        GameIcon icon;
    };
    const Case cases[] = {
        {"coin", GameIcon::Coin},      {"bullet", GameIcon::Bullet},          {"cannon", GameIcon::Cannon},
        {"heart", GameIcon::Heart},    {"vibration_on", GameIcon::Vibration}, {"vibration_off", GameIcon::VibrationOff},
        {"sound_on", GameIcon::Sound}, {"sound_off", GameIcon::SoundOff},     {"progress_fill", GameIcon::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // The gear is in no case's expected result, so a sprite that left the old icon in place
        // would be caught, above all progress_fill, which expects None.
        GameIcons::Apply(image, GameIcon::Gear);  // whatever it showed before
        const UiSprite sprite = UiSprite::Named(c.name);
        sprite.ApplyTo(image);
        EXPECT_EQ(GameIcons::Of(image), c.icon);
        // The round trip: the sprite must be recognisable from what it wrote on the image,
        // including the on and off variants.
        EXPECT_EQ(UiSprite::ShownOn(image), sprite);
        if (c.icon == GameIcon::None) {
            EXPECT_EQ(image.shape, ImageShape::RoundedRect);
            // Checked separately because Of already answers None once the shape isn't Custom, so a
            // leftover drawer would go unnoticed.
            EXPECT_EQ(image.drawer, nullptr);
        }
    }
    EXPECT_NE(IconShownBy(UiSprite::Named("vibration_on")), IconShownBy(UiSprite::Named("vibration_off")))
        << "on and off differ in shape, not only in colour";
}

TEST(GameIconsTest, RoundIconButtonsCarryTheirIconAboveTheFace) {
    UiWorld ui;
    MyButton* restart = nullptr;
    MyButton* wide = nullptr;
    ui.scene.Build([&] {
        GameObject* canvas = ui.world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        restart = ButtonTemplates::Create(*canvas, "RestartButton", {0, 1}, {40, -40},
                                          ButtonTemplates::RoundIcon(GameIcon::Restart, Color::Hex(0x475569)));
        wide = ButtonTemplates::Create(*canvas, "ContinueButton", {0.5f, 0.5f}, {0, 0},
                                       ButtonTemplates::Wide("CONTINUE", Color::Hex(0x22c55e)));
    });
    ui.world.Step();
    // The icon is a child object named "Icon", while the face is an Image on the button's own
    // object; that is why the two are looked up differently below.
    Transform* iconObj = restart->transform().Find("Icon");
    // Stops the test here, as the next line dereferences the pointer.
    ASSERT_NE(iconObj, nullptr);
    Image* icon = iconObj->gameObject().GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GameIcons::Of(*icon), GameIcon::Restart);
    // The icon lies over the face, so as a raycast target it could take the tap in the face's
    // place.
    EXPECT_FALSE(icon->raycastTarget) << "taps go to the button's face";
    EXPECT_EQ(GameIcons::Of(*restart->gameObject().GetComponent<Image>()), GameIcon::None) << "the face is a circle";
    // The counterpart to the round button: a template given a label instead of an icon must not
    // leave an empty "Icon" child behind.
    EXPECT_EQ(wide->transform().Find("Icon"), nullptr) << "a labelled button has no icon";
}

}  // namespace
}  // namespace sf::test
