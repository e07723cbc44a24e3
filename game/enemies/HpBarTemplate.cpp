/*
 * Assembles the bar's canvas and its two images in Fill, which both entry points share. Make wraps
 * the work in a template, while Build attaches a bar straight to an existing object. Either way an
 * HpBarView goes on the outer object and receives the canvas object and the fill image below it.
 */
#include "game/enemies/HpBarTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/FaceCamera.h"
#include "game/enemies/HpBarView.h"

namespace sf {
namespace {

constexpr float kUnitsPerCanvasUnit = 0.01f;  // scene units per canvas unit
constexpr Vec2 kBarSize{150, 28};             // canvas units at width 1.2: readable at 540 x 960

void Fill(GameObject& parent, HpBarView& view, float width) {
    Scene& scene = parent.scene();
    GameObject* bar = scene.CreateObject("Bar", &parent);
    auto* canvas = bar->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // Only the length follows width: 1.2 gives 150 canvas units, or 1.5 scene units after scaling,
    // and 1.5 gives 187.5.
    const Vec2 size{kBarSize.x * width / 1.2f, kBarSize.y};
    RectTransform::Of(*bar).SetSizeDelta(size);
    bar->transform().SetLocalScale({kUnitsPerCanvasUnit, kUnitsPerCanvasUnit, kUnitsPerCanvasUnit});
    bar->AddComponent<FaceCamera>();

    GameObject* back = scene.CreateObject("Back", bar);
    RectTransform::Of(*back).Stretch();
    auto* backImage = back->AddComponent<Image>();
    backImage->shape = ImageShape::RoundedRect;
    backImage->cornerRadius = 6;
    backImage->SetColor(Color::Hex(0x2b2d42, 0.85f));
    backImage->raycastTarget = false;

    GameObject* fill = scene.CreateObject("Fill", bar);
    RectTransform& fillRect = RectTransform::Of(*fill);
    fillRect.Stretch();
    // Leaves a 4 unit border of the back visible, so at width 1.2 the fill is 142 by 20.
    fillRect.SetOffsets({4, 4}, {-4, -4});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->shape = ImageShape::RoundedRect;
    fillImage->cornerRadius = 5;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = FillOrigin::Left;
    fillImage->SetColor(Color::Hex(0xe63946));
    fillImage->raycastTarget = false;

    view.SetFillImage(fillImage);
    // The view sits on the parent, so switching this object off leaves the view's own object
    // active.
    view.SetHpBarBase(bar);
}

}  // namespace

Template HpBarTemplate::Make(float width) {
    return {"HpBar", [width](GameObject& root) { Fill(root, *root.AddComponent<HpBarView>(), width); }};
}

HpBarView* HpBarTemplate::Build(GameObject& parent, float height, float width) {
    GameObject* root = parent.scene().CreateObject("HpBar", &parent);
    root->transform().SetLocalPosition({0, height, 0});
    auto* view = root->AddComponent<HpBarView>();
    Fill(*root, *view, width);
    return view;
}

}  // namespace sf
