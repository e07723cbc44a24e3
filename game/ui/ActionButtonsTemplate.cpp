/*
 * Builds three round buttons in a row from one helper, differing in offset, icon, colour and
 * caption. Rim and caption are children of the button, so they move and scale with it. Nothing
 * here decides which button shows; the caller gets the pointers for that.
 */
#include "game/ui/ActionButtonsTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {
namespace {

MyButton* Action(GameObject& canvas, const char* name, float x, GameIcon icon, Color face, const char* caption) {
    ButtonTemplates::Look look = ButtonTemplates::RoundIcon(icon, face);
    look.size = {ActionButtonsTemplate::kSize, ActionButtonsTemplate::kSize};
    MyButton* button = ButtonTemplates::Create(canvas, name, {0.5f, 0}, {0, 0}, look);
    RectTransform& rect = RectTransform::Of(button->gameObject());
    // Create places the button at the bottom edge; with the pivot moved to the middle, x and
    // kBottom give the button's centre.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({x, ActionButtonsTemplate::kBottom});
    // A white rim, so the face reads over the grass and over the pads.
    Image* rim = UiTemplateKit::ChildImage(button->gameObject(), "Rim", ImageShape::Ring, Color::White());
    rim->ringThickness = 9;
    // The caption on a dark tag under the button, popping with it.
    GameObject* tag = button->gameObject().scene().CreateObject("Caption", &button->gameObject());
    // Centred 20 below the button's bottom edge and 54 high, the tag reaches 7 units up over the
    // face.
    UiTemplateKit::PlaceCentred(*tag, {0.5f, 0}, {0, -20}, {200, 54});
    UiTemplateKit::AddImage(*tag, ImageShape::RoundedRect, Color::Hex(0x0f172a, 0.8f))->cornerRadius = 27;
    UiTemplateKit::ChildText(*tag, "Label", caption, 34);
    return button;
}

}  // namespace

ActionButtonsTemplate::Buttons ActionButtonsTemplate::Build(GameObject& canvas) {
    Buttons b;
    // Centres 230 apart leave 40 units between buttons 190 wide.
    b.pickUp = Action(canvas, "PickUpButton", -kSpacing, GameIcon::PickUp, kPickUpFace, "PICK UP");
    b.drop = Action(canvas, "DropButton", 0, GameIcon::Deploy, kDeployFace, "DEPLOY");
    b.merge = Action(canvas, "MergeButton", kSpacing, GameIcon::Merge, kMergeFace, "MERGE");
    return b;
}

}  // namespace sf
