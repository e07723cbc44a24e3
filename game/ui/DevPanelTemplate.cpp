#include "game/ui/DevPanelTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/DevPanel.h"
#include "game/ui/HideAllUIButton.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {

namespace {
constexpr Vec2 kBottomRight{1, 0};
constexpr float kMargin = 24;              ///< reference units from the screen's edges and between parts
constexpr Vec2 kLevelButtonSize{120, 96};  ///< reference units
constexpr Vec2 kHideButtonSize{150, 96};   ///< reference units
/// Three buttons in a row with margins around them, under two lines of text.
constexpr Vec2 kPanelSize{4 * kMargin + 2 * kLevelButtonSize.x + kHideButtonSize.x, 230};
constexpr float kFontSize = 36;  ///< reference units

ButtonTemplates::Look SmallButton(const char* label, Color face, Vec2 size) {
    ButtonTemplates::Look look = ButtonTemplates::Wide(label, face);
    look.size = size;
    look.fontSize = kFontSize;
    return look;
}
}  // namespace

Template DevPanelTemplate::Make() {
    return Template{
        "DevPanel", [](GameObject& root) {
            Scene& scene = root.scene();
            auto* canvas = root.AddComponent<Canvas>();
            canvas->sortingOrder = kSortingOrder;
            canvas->fitReference = true;
            canvas->SetEnabled(false);
            auto* group = root.AddComponent<CanvasGroup>();
            group->SetAlpha(0);
            group->SetInteractable(false);
            group->SetBlocksRaycasts(false);

            // Below the tap-to-play label and the upgrade station's panel, right of the fort's gate.
            GameObject* frame = scene.CreateObject("Frame", &root);
            UiTemplateKit::Place(*frame, kBottomRight, {-kMargin, kMargin}, kPanelSize);
            // The plate lets taps through: only the buttons catch the pointer, the joystick
            // still works around them.
            Image* plate = UiTemplateKit::AddImage(*frame, ImageShape::RoundedRect, Color::Hex(0x0f172a, 0.75f));
            plate->cornerRadius = 28;

            GameObject* counterObj = scene.CreateObject("FrameCounterText", frame);
            UiTemplateKit::Place(*counterObj, {0, 1}, {kMargin, -12}, {kPanelSize.x - 2 * kMargin, 90});
            Text* counter = UiTemplateKit::AddText(*counterObj, "FRAME 0\n0 FPS", kFontSize, Color::Hex(0xa7f3d0));
            counter->alignment = TextAnchor::UpperLeft;

            const Vec2 row{0, 0};
            MyButton* previous = ButtonTemplates::Create(*frame, "PreviousLevelButton", row, {kMargin, kMargin},
                                                         SmallButton("< LVL", Color::Hex(0x475569), kLevelButtonSize));
            MyButton* next =
                ButtonTemplates::Create(*frame, "NextLevelButton", row, {2 * kMargin + kLevelButtonSize.x, kMargin},
                                        SmallButton("LVL >", Color::Hex(0x475569), kLevelButtonSize));
            GameObject* hideObj = scene.CreateObject("HideAllUIButton", frame);
            UiTemplateKit::Place(*hideObj, row, {3 * kMargin + 2 * kLevelButtonSize.x, kMargin}, kHideButtonSize);
            ButtonTemplates::Build<HideAllUIButton>(*hideObj,
                                                    SmallButton("HIDE UI", Color::Hex(0xdc2626), kHideButtonSize));

            auto* panel = root.AddComponent<DevPanel>();
            panel->SetParts(counter, previous, next);
        }};
}

}  // namespace sf
