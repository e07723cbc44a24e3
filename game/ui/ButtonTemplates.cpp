/*
 * Turns a Look, which is plain data for size, colours, icon and label, into a working button.
 * RoundIcon and Wide fill in the common looks, Dress puts a look on an object, and Create makes a
 * named object, places it and builds a MyButton on it. CreateSettings combines these into the gear
 * button and its panel, which starts hidden and holds the vibration, sound and close buttons. The
 * panel is a sibling of the gear, so the two are tied only by the setters called at the end.
 */
#include "game/ui/ButtonTemplates.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/GameIcons.h"
#include "game/ui/HideSettingsButton.h"
#include "game/ui/MyButton.h"
#include "game/ui/SettingsExpandButton.h"
#include "game/ui/SoundButton.h"
#include "game/ui/UiSprite.h"
#include "game/ui/UiTemplateKit.h"
#include "game/ui/VibroButton.h"

namespace sf {

namespace {
constexpr float kPanelGap = 24;  ///< reference units between the settings button and its panel
}

ButtonTemplates::Look ButtonTemplates::RoundIcon(GameIcon icon, Color face) {
    Look look;
    look.size = {150, 150};
    look.face = face;
    look.faceShape = ImageShape::Circle;
    look.icon = icon;
    return look;
}

ButtonTemplates::Look ButtonTemplates::Wide(std::string label, Color face) {
    Look look;
    look.size = {520, 160};
    look.face = face;
    look.label = std::move(label);
    look.fontSize = 64;
    return look;
}

// Icon and label are independent: a look with both gets both children, and one with neither is a
// bare face. The child names matter, since CreateSettings finds the icon by the name given here.
void ButtonTemplates::Dress(GameObject& obj, const Look& look) {
    RectTransform::Of(obj).SetSizeDelta(look.size);
    Image* face = UiTemplateKit::AddImage(obj, look.faceShape, look.face, true);
    face->cornerRadius = 36;
    obj.AddComponent<Button>();
    if (look.icon != GameIcon::None) {
        GameObject* iconObj = obj.scene().CreateObject("Icon", &obj);
        // The icon takes 62 percent of the button, so a 150 unit button has a 93 unit icon.
        UiTemplateKit::PlaceCentred(*iconObj, {0.5f, 0.5f}, {0, 0}, look.size * 0.62f);
        GameIcons::Add(*iconObj, look.icon, look.iconColor);
    }
    if (!look.label.empty()) UiTemplateKit::ChildText(obj, "Label", look.label, look.fontSize);
}

MyButton* ButtonTemplates::Create(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, const Look& look) {
    GameObject* obj = parent.scene().CreateObject(std::move(name), &parent);
    UiTemplateKit::Place(*obj, anchor, position, look.size);
    return Build<MyButton>(*obj, look);
}

SettingsExpandButton* ButtonTemplates::CreateSettings(GameObject& parent, Vec2 anchor, Vec2 position) {
    Scene& scene = parent.scene();
    const Look gear = RoundIcon(GameIcon::Gear, Color::Hex(0x475569));

    GameObject* buttonObj = scene.CreateObject("SettingsButton", &parent);
    UiTemplateKit::Place(*buttonObj, anchor, position, gear.size);
    auto* settings = Build<SettingsExpandButton>(*buttonObj, gear);

    // The panel hangs below the button, on the window (not under the button, whose pop scales it).
    GameObject* panel = scene.CreateObject("SettingsPanel", &parent);
    // Room for three buttons in a column with a gap above, below and between them: 190 wide and 3
    // * 150 + 4 * 24 = 546 high. A fourth button needs both factors raised.
    const Vec2 panelSize{gear.size.x + 40, 3 * gear.size.y + 4 * kPanelGap};
    RectTransform& panelRect = UiTemplateKit::Place(*panel, anchor, {0, 0}, panelSize);
    // Top edge under the button, centred on it (the panel is 40 units wider).
    panelRect.SetPivot({anchor.x, 1});
    // The 20 is half of the extra width and pushes the panel outward, which centres it for a
    // button anchored at the left or right edge. Anchored right at x -40, the panel's right edge
    // lands at -20. A button at y -40 puts the panel's top at -40 - 150 - 24 = -214.
    panelRect.SetAnchoredPosition(
        {position.x + (anchor.x > 0.5f ? 20.0f : -20.0f), position.y - gear.size.y - kPanelGap});
    Image* back = UiTemplateKit::AddImage(*panel, ImageShape::RoundedRect, Color::Hex(0x1e293b, 0.9f), true);
    back->cornerRadius = 40;
    auto* group = panel->AddComponent<CanvasGroup>();
    // Alpha only makes the panel invisible; the two flags below keep it from taking taps while it
    // is hidden.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);

    GameObject* vibroObj = scene.CreateObject("VibroButton", panel);
    UiTemplateKit::Place(*vibroObj, {0.5f, 1}, {0, -kPanelGap}, gear.size);
    auto* vibro = Build<VibroButton>(*vibroObj, RoundIcon(GameIcon::Vibration, Color::Hex(0x0ea5e9)));
    // Needs the child named "Icon", which exists because this look has an icon; the switch changes
    // the sprite on that image.
    vibro->SetTargetImage(vibroObj->transform().Find("Icon")->gameObject().GetComponent<Image>());
    vibro->SetSprites(UiSprite::Named("vibration_on"), UiSprite::Named("vibration_off"));
    // The switch's state at a glance: a bright face and "ON", or a dark face and "OFF".
    vibro->SetFaceColors(Color::Hex(0x0ea5e9), Color::Hex(0x334155));
    GameObject* stateObj = scene.CreateObject("State", vibroObj);
    // Centred 4 above the button's bottom edge and 48 high, the word hangs 20 below it, inside the
    // 24 unit gap to the next button.
    UiTemplateKit::PlaceCentred(*stateObj, {0.5f, 0}, {0, 4}, {150, 48});
    Text* state = UiTemplateKit::AddText(*stateObj, "ON", 38);
    state->outlineWidth = 4;
    state->outlineColor = Color::Hex(0x0f172a);
    vibro->SetStateLabel(state);

    // The sound switch under it, read the same way.
    GameObject* soundObj = scene.CreateObject("SoundButton", panel);
    // One button and two gaps down from the panel's top, 198 units, which leaves 24 below the
    // vibration button.
    UiTemplateKit::Place(*soundObj, {0.5f, 1}, {0, -2 * kPanelGap - gear.size.y}, gear.size);
    auto* sound = Build<SoundButton>(*soundObj, RoundIcon(GameIcon::Sound, Color::Hex(0x22c55e)));
    sound->SetTargetImage(soundObj->transform().Find("Icon")->gameObject().GetComponent<Image>());
    sound->SetSprites(UiSprite::Named("sound_on"), UiSprite::Named("sound_off"));
    sound->SetFaceColors(Color::Hex(0x16a34a), Color::Hex(0x334155));
    GameObject* soundStateObj = scene.CreateObject("State", soundObj);
    UiTemplateKit::PlaceCentred(*soundStateObj, {0.5f, 0}, {0, 4}, {150, 48});
    Text* soundState = UiTemplateKit::AddText(*soundStateObj, "ON", 38);
    soundState->outlineWidth = 4;
    soundState->outlineColor = Color::Hex(0x0f172a);
    sound->SetStateLabel(soundState);

    GameObject* closeObj = scene.CreateObject("HideSettingsButton", panel);
    // Placed from the panel's bottom edge, unlike the two switches, so it stays at the foot if the
    // panel grows.
    UiTemplateKit::Place(*closeObj, {0.5f, 0}, {0, kPanelGap}, gear.size);
    auto* close = Build<HideSettingsButton>(*closeObj, RoundIcon(GameIcon::Cross, Color::Hex(0xef4444)));

    settings->SetChildCanvas(group);
    // Takes the close button inside the panel, not the gear.
    settings->SetSettingsButton(close);
    return settings;
}

}  // namespace sf
