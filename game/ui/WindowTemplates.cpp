/*
 * Builds the windows as object trees in code. Each builder prepares a hidden canvas root, adds the
 * controls from back to front, then adds the window component and hands it pointers to the
 * controls it drives. Creation order matters, because a later sibling lies above an earlier one
 * and takes touches first. SceneUITemplate wraps the three builders in a callback that makes one
 * object per window under a common root and gives the finished windows to SceneUI.
 */
#include "game/ui/WindowTemplates.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/GameIcons.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/UiSprite.h"
#include "game/ui/UiTemplateKit.h"
#include "game/ui/VictoryWindow.h"

namespace sf {

namespace {

// Fractions of the parent with y up, so 1 in second place is the top edge, and a control hung from
// kTop needs a negative y to come down into view.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kBarSize{640, 44};  ///< reference units

/// The window's canvas root: a screen canvas with its group, hidden until shown.
void MakeCanvas(GameObject& obj, int sortingOrder) {
    auto* canvas = obj.AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->fitReference = true;  // a landscape window keeps the portrait sizes
    // The canvas and its group start out hidden together: nothing drawn, alpha at zero and no
    // touches taken, so a window not yet shown cannot catch taps meant for another.
    canvas->SetEnabled(false);
    auto* group = obj.AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

// Works for any window type that has these three setters.
template <typename W> void ApplyTiming(W& window, const WindowTemplates::Timing& timing) {
    window.SetShowDelay(timing.showDelay);
    window.SetFadeInDuration(timing.fadeInDuration);
    window.SetFadeOutDuration(timing.fadeOutDuration);
}

/// A bar: a background with a horizontal fill inside it; returns the fill.
Image* MakeBar(GameObject& parent, const char* name, Vec2 position, Vec2 size, const UiSprite& bottom,
               const UiSprite& fill, Image** bottomOut) {
    Scene& scene = parent.scene();
    GameObject* bar = scene.CreateObject(name, &parent);
    // `position` is the bar's centre measured from the top edge of the parent: y -220 with height
    // 44 covers 198 to 242 units below the top.
    UiTemplateKit::PlaceCentred(*bar, kTop, position, size);
    Image* back = UiTemplateKit::AddImage(*bar, bottom.shape, bottom.color);
    // AddImage takes just a shape and a colour; ApplyTo also carries over an icon if the sprite
    // has one.
    bottom.ApplyTo(*back);
    // Half the height turns the ends into half circles: 22 for a bar 44 high.
    back->cornerRadius = size.y * 0.5f;
    if (bottomOut) *bottomOut = back;
    GameObject* fillObj = scene.CreateObject("Fill", bar);
    RectTransform& rt = UiTemplateKit::Stretch(*fillObj);
    // The fill is inset by 6 on every side, so a 640 x 44 bar holds a fill of 628 x 32.
    rt.SetOffsets({6, 6}, {-6, -6});
    Image* fillImage = UiTemplateKit::AddImage(*fillObj, fill.shape, fill.color);
    fill.ApplyTo(*fillImage);
    // The 12 is the two insets of 6 above, so change them together; a height of 44 gives a radius
    // of 16, again half circles.
    fillImage->cornerRadius = (size.y - 12) * 0.5f;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = FillOrigin::Left;
    // Bars start full; a caller that wants another start sets the amount on the returned fill.
    fillImage->SetFillAmount(1);
    return fillImage;
}

/// A full-screen dim behind a window's contents.
void MakeDim(GameObject& parent, Color color) {
    GameObject* dim = parent.scene().CreateObject("Dim", &parent);
    UiTemplateKit::Stretch(*dim);
    // The last argument makes the dim a raycast target, so touches beside the window's buttons
    // stop here.
    UiTemplateKit::AddImage(*dim, ImageShape::Rect, color, true);
}

}  // namespace

sf::GameWindow* WindowTemplates::BuildGameWindow(GameObject& obj, const Timing& timing, float hideLevelTextInterval,
                                                 int sortingOrder) {
    Scene& scene = obj.scene();
    MakeCanvas(obj, sortingOrder);

    // First child, so every other control lies above it: a tap anywhere else starts the level.
    GameObject* tapObj = scene.CreateObject("TapToPlayButton", &obj);
    ButtonTemplates::Look tapLook;
    // The face is invisible but still the area that takes the tap; the visible words are a
    // separate child.
    tapLook.face = Color::Clear();
    tapLook.faceShape = ImageShape::Rect;
    auto* tapToPlay = ButtonTemplates::Build<MyButton>(*tapObj, tapLook);
    // Everything but the top strip of bars and buttons.
    RectTransform::Of(*tapObj).Stretch();
    // The top edge comes down by 420 units, which clears the lowest item of the strip, the wave
    // text, whose box ends 362 below the top.
    RectTransform::Of(*tapObj).SetOffsets({0, 0}, {0, -420});
    GameObject* tapLabel = scene.CreateObject("Label", tapObj);
    UiTemplateKit::PlaceCentred(*tapLabel, kBottom, {0, 380}, {900, 120});
    // Text over the world: outlined, so it reads on the beige keep as on the grass.
    Text* tapText = UiTemplateKit::AddText(*tapLabel, "TAP TO PLAY", 84);
    tapText->outlineWidth = 8;
    tapText->outlineColor = Color::Hex(0x1e293b);

    GameObject* levelTextObj = scene.CreateObject("CurrentLevelText", &obj);
    UiTemplateKit::PlaceCentred(*levelTextObj, kTop, {0, -120}, {700, 110});
    Text* levelText = UiTemplateKit::AddText(*levelTextObj, "LEVEL 1", 80);
    levelText->outlineWidth = 7;
    levelText->outlineColor = Color::Hex(0x1e293b);

    Image* bottom = nullptr;
    Image* progress = MakeBar(obj, "ProgressBar", {0, -220}, kBarSize, UiSprite::Named("progress_bottom"),
                              UiSprite::Named("progress_fill"), &bottom);
    // Overrides the full start from MakeBar; the hit-point bar below keeps it.
    progress->SetFillAmount(0);
    // Shifted 30 to the right to make room for the heart: the bar runs from x -260 to 320, ending
    // level with the progress bar, and the heart ends at -268.
    Image* hitPoints = MakeBar(obj, "HitPointsBar", {30, -290}, {580, 36}, UiSprite::Named("progress_bottom"),
                               UiSprite::Named("hitpoints_fill"), nullptr);
    // What each bar is, written on it, and the wave in play under them.
    for (const auto& [bar, line] : {std::pair{"ProgressBar", "ENEMIES LEFT"}, std::pair{"HitPointsBar", "BASE"}}) {
        // The names must match those given to MakeBar, as the found object is used straight away.
        // Added after the fill, the label lies above it.
        Text* label = UiTemplateKit::ChildText(obj.transform().Find(bar)->gameObject(), "Label", line, 28);
        label->outlineWidth = 5;
        label->outlineColor = Color::Hex(0x1e293b);
    }
    GameObject* waveObj = scene.CreateObject("WaveText", &obj);
    UiTemplateKit::PlaceCentred(*waveObj, kTop, {240, -338}, {300, 48});
    Text* waveText = UiTemplateKit::AddText(*waveObj, "", 38);
    // Right-aligned, so the right edge stays put and a longer text grows to the left.
    waveText->alignment = TextAnchor::MiddleRight;
    waveText->outlineWidth = 6;
    waveText->outlineColor = Color::Hex(0x1e293b);

    GameObject* heart = scene.CreateObject("HeartIcon", &obj);
    UiTemplateKit::PlaceCentred(*heart, kTop, {-300, -290}, {64, 64});
    // The icon and white given to Add are only a start; the named sprite then sets both, which
    // keeps the heart's colour in the sprite table.
    UiSprite::Named("heart").ApplyTo(*GameIcons::Add(*heart, GameIcon::Heart, Color::White()));

    MyButton* restart = ButtonTemplates::Create(obj, "RestartButton", kTopLeft, {40, -40},
                                                ButtonTemplates::RoundIcon(GameIcon::Restart, Color::Hex(0x475569)));
    SettingsExpandButton* settings = ButtonTemplates::CreateSettings(obj, kTopRight, {-40, -40});

    // Restart asks first: a dim that takes every touch, the question and its two answers.
    GameObject* question = scene.CreateObject("RestartQuestion", &obj);
    UiTemplateKit::Stretch(*question);
    UiTemplateKit::AddImage(*question, ImageShape::Rect, Color(0.02f, 0.03f, 0.06f, 0.6f), true);
    GameObject* panel = scene.CreateObject("Panel", question);
    UiTemplateKit::PlaceCentred(*panel, kCentre, {0, 40}, {860, 560});
    UiTemplateKit::AddImage(*panel, ImageShape::RoundedRect, Color::Hex(0x1e293b))->cornerRadius = 48;
    GameObject* questionText = scene.CreateObject("Text", panel);
    UiTemplateKit::PlaceCentred(*questionText, kTop, {0, -140}, {800, 120});
    UiTemplateKit::AddText(*questionText, "Restart the level?", 64);
    ButtonTemplates::Look yesLook = ButtonTemplates::Wide("YES", Color::Hex(0xf97316));
    ButtonTemplates::Look noLook = ButtonTemplates::Wide("NO", Color::Hex(0x475569));
    // Replaces the size from Wide so both fit side by side: centred at -190 and 190, they leave a
    // gap of 50 between them and 75 to each panel edge.
    yesLook.size = noLook.size = {330, 130};
    MyButton* yes = ButtonTemplates::Create(*panel, "RestartYesButton", kBottom, {-190, 110}, yesLook);
    MyButton* no = ButtonTemplates::Create(*panel, "RestartNoButton", kBottom, {190, 110}, noLook);
    // Left inactive, or its dim would take the touches meant for the game window.
    question->SetActive(false);

    auto* window = obj.AddComponent<sf::GameWindow>();
    ApplyTiming(*window, timing);
    window->SetRestartQuestion(question, yes, no);
    window->SetCurrentLevelText(levelText);
    window->SetHideLevelTextInterval(hideLevelTextInterval);
    window->SetProgressImage(progress);
    window->SetBottomImage(bottom);
    window->SetHitPointsImage(hitPoints);
    window->SetWaveText(waveText);
    window->SetButtons(restart, tapToPlay, settings);
    return window;
}

sf::VictoryWindow* WindowTemplates::BuildVictoryWindow(GameObject& obj, const Timing& timing, int sortingOrder) {
    Scene& scene = obj.scene();
    MakeCanvas(obj, sortingOrder);
    MakeDim(obj, Color::Hex(0x0b1220, 0.55f));

    GameObject* star = scene.CreateObject("Badge", &obj);
    UiTemplateKit::PlaceCentred(*star, kCentre, {0, 330}, {260, 260});
    GameIcons::Add(*star, GameIcon::Check, Color::Hex(0x4cc255));

    GameObject* textObj = scene.CreateObject("CompletedLevelNumberText", &obj);
    UiTemplateKit::PlaceCentred(*textObj, kCentre, {0, 100}, {1000, 140});
    // Sample text; VictoryWindow::Enable writes the real number when the window opens.
    Text* completed = UiTemplateKit::AddText(*textObj, "LEVEL 1 COMPLETED", 84, Color::Hex(0xffd54a));

    GameObject* nextObj = scene.CreateObject("NextLevelText", &obj);
    UiTemplateKit::PlaceCentred(*nextObj, kCentre, {0, -20}, {1000, 100});
    // Stays empty until SetNextLevelName is given a name.
    Text* next = UiTemplateKit::AddText(*nextObj, "", 60, Color::White());

    MyButton* continueButton = ButtonTemplates::Create(obj, "ContinueButton", kCentre, {0, -250},
                                                       ButtonTemplates::Wide("CONTINUE", Color::Hex(0x22c55e)));

    auto* window = obj.AddComponent<sf::VictoryWindow>();
    ApplyTiming(*window, timing);
    window->SetContinueButton(continueButton);
    window->SetCompletedLevelNumberText(completed);
    window->SetNextLevelText(next);
    return window;
}

sf::LosingWindow* WindowTemplates::BuildLosingWindow(GameObject& obj, const Timing& timing, int sortingOrder) {
    Scene& scene = obj.scene();
    MakeCanvas(obj, sortingOrder);
    MakeDim(obj, Color::Hex(0x2a0b0b, 0.6f));

    GameObject* badge = scene.CreateObject("Badge", &obj);
    UiTemplateKit::PlaceCentred(*badge, kCentre, {0, 330}, {240, 240});
    GameIcons::Add(*badge, GameIcon::Cross, Color::Hex(0xef4444));

    GameObject* textObj = scene.CreateObject("LevelFailedText", &obj);
    UiTemplateKit::PlaceCentred(*textObj, kCentre, {0, 100}, {1000, 140});
    // The wording never changes, so the window gets no pointer to this label.
    UiTemplateKit::AddText(*textObj, "LEVEL FAILED", 84, Color::Hex(0xff8a80));

    MyButton* restart = ButtonTemplates::Create(obj, "RestartButton", kCentre, {0, -250},
                                                ButtonTemplates::Wide("RESTART", Color::Hex(0xf97316)));

    auto* window = obj.AddComponent<sf::LosingWindow>();
    ApplyTiming(*window, timing);
    window->SetRestartButton(restart);
    return window;
}

Template WindowTemplates::SceneUITemplate() { return SceneUITemplate(Settings{}); }

Template WindowTemplates::SceneUITemplate(const Settings& settings) {
    // The settings are captured by copy because the callback can run after this function has
    // returned, when the caller's object may be gone.
    return Template{
        "SceneUI", [settings](GameObject& root) {
            Scene& scene = root.scene();
            GameObject* game = scene.CreateObject("GameWindow", &root);
            GameObject* victory = scene.CreateObject("VictoryWindow", &root);
            GameObject* losing = scene.CreateObject("LosingWindow", &root);
            auto* gameWindow =
                BuildGameWindow(*game, settings.game, settings.hideLevelTextInterval, settings.firstSortingOrder);
            // With the default first order of 10 the windows get 10, 11 and 12, so either result
            // window draws over the game window.
            auto* victoryWindow = BuildVictoryWindow(*victory, settings.victory, settings.firstSortingOrder + 1);
            auto* losingWindow = BuildLosingWindow(*losing, settings.losing, settings.firstSortingOrder + 2);
            root.AddComponent<sf::SceneUI>()->SetWindows(gameWindow, victoryWindow, losingWindow);
        }};
}

}  // namespace sf
