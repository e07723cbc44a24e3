/*
 * Builds a pay zone as one object tree and finds parts of it again later. The root carries the
 * trigger volume, the view and the receiver, while the visible pad hangs below it as Place, Pad
 * and Canvas. The view is given the parts it changes, and the receiver is given the trigger and
 * the view, so they are created in that order. Gauge and Price walk the same object names that
 * Make assigns, so names and paths must change together.
 */
#include "game/machines/PayZoneTemplate.h"

#include <initializer_list>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/machines/MoneyReceiver.h"
#include "game/machines/MoneyReceiverView.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {
namespace {

constexpr Color kRim = Color::Hex(0xfff1cf, 0.95f);
constexpr Color kBack = Color::Hex(0x1f2d36, 0.78f);
constexpr Color kGauge = Color::Hex(0x5fd068, 0.9f);
constexpr Color kCoin = Color::Hex(0xffd23f);

// Each name is looked up from the transform the previous one gave; the first missing name ends the
// walk with nullptr, and an empty path gives back the start.
Transform* FindPath(Transform& from, std::initializer_list<std::string_view> path) {
    Transform* t = &from;
    for (std::string_view name : path)
        if (!(t = t->Find(name))) return nullptr;
    return t;
}

Color IconColor(GameIcon icon) { return icon == GameIcon::Cannon ? Color::Hex(0xf3e6cc) : Color::Hex(0xffc53d); }

}  // namespace

Template PayZoneTemplate::Make(const LevelData::PayZone& data, GameIcon icon) {
    // The data and icon are captured by copy because the template may be built after Make's
    // arguments are gone.
    return {data.name, [data, icon](GameObject& root) {
                Scene& scene = root.scene();
                root.transform().SetLocalPosition(data.position);
                auto* volume = root.AddComponent<BoxCollider>();
                volume->SetIsTrigger(true);
                volume->SetSize({kSize, 1, kSize});
                auto* trigger = root.AddComponent<PlayerTriggerZone>();

                // Place is what the view shows and hides, Pad what it rescales. Keeping both below
                // the root means a growing pad leaves the trigger volume at its size.
                GameObject* place = scene.CreateObject("Place", &root);
                GameObject* pad = scene.CreateObject("Pad", place);
                pad->transform().SetLocalPosition({0, 0.03f, 0});
                // Lying on the floor, its top towards +z: read upright from the game camera.
                GameObject* canvasObj = scene.CreateObject("Canvas", pad);
                canvasObj->transform().SetLocalEulerAngles({90, 0, 0});
                const float scale = 1 / kCanvasUnitsPerMetre;
                canvasObj->transform().SetLocalScale({scale, scale, scale});
                canvasObj->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                // 2.6 metres at 100 units each gives a side of 260 units, and the 0.01 canvas
                // scale brings that back to 2.6 metres on the floor.
                const float side = kSize * kCanvasUnitsPerMetre;
                RectTransform::Of(*canvasObj).SetSizeDelta({side, side});

                Image* rim = UiTemplateKit::ChildImage(*canvasObj, "Rim", ImageShape::RoundedRect, kRim);
                rim->cornerRadius = 40;
                Image* back = UiTemplateKit::ChildImage(*canvasObj, "Back", ImageShape::RoundedRect, kBack);
                back->cornerRadius = 30;
                // Insets of 12 units leave a rim 0.12 metres wide and a back of 260 - 24 = 236
                // units; the gauge takes the same insets so that it covers the back exactly.
                RectTransform::Of(back->gameObject()).SetOffsets({12, 12}, {-12, -12});
                Image* gauge = UiTemplateKit::ChildImage(*canvasObj, "Gauge", ImageShape::RoundedRect, kGauge);
                gauge->cornerRadius = 30;
                // The fill grows from the left edge: an amount of 0.25 covers 59 of the gauge's
                // 236 units.
                gauge->fillMethod = FillMethod::Horizontal;
                gauge->fillOrigin = FillOrigin::Left;
                gauge->SetFillAmount(0);
                RectTransform::Of(gauge->gameObject()).SetOffsets({12, 12}, {-12, -12});

                // What it buys and the price along the pad's near edge: the character standing
                // in the middle hides the far half from the camera behind it.
                GameObject* iconObj = scene.CreateObject("Icon", canvasObj);
                // Measured from the canvas centre, the icon spans x -118 to -26, the coin -30 to
                // 22 and the price 14 to 114, all within the back's half width of 118. Widening
                // one means shifting its neighbours.
                UiTemplateKit::PlaceCentred(*iconObj, {0.5f, 0.5f}, {-72, -62}, {92, 92});
                GameIcons::Add(*iconObj, icon, IconColor(icon));
                GameObject* coinObj = scene.CreateObject("Coin", canvasObj);
                UiTemplateKit::PlaceCentred(*coinObj, {0.5f, 0.5f}, {-4, -62}, {52, 52});
                GameIcons::Add(*coinObj, GameIcon::Coin, kCoin);
                GameObject* priceObj = scene.CreateObject("Price", canvasObj);
                UiTemplateKit::PlaceCentred(*priceObj, {0.5f, 0.5f}, {64, -62}, {100, 70});
                // The zero stands only until the receiver is enabled and passes the real price to
                // the view's Init.
                Text* price = UiTemplateKit::AddText(*priceObj, "0", 56, Color::White());
                // Left alignment keeps the first digit beside the coin however long the price is.
                price->alignment = TextAnchor::MiddleLeft;
                // An arrow pointing in, at the far edge: step here.
                GameObject* arrowObj = scene.CreateObject("Arrow", canvasObj);
                UiTemplateKit::PlaceCentred(*arrowObj, {0.5f, 0.5f}, {0, 52}, {90, 90});
                GameIcons::Add(*arrowObj, GameIcon::Arrow, Color(1, 1, 1, 0.35f));

                // A child of the root rather than of the pad, so the landing point stays put while
                // the pad grows.
                GameObject* moneyTarget = scene.CreateObject("MoneyTarget", &root);
                moneyTarget->transform().SetLocalPosition({0, 0.15f, 0});

                auto* view = root.AddComponent<MoneyReceiverView>();
                view->SetFillImage(gauge);
                view->SetMoneyTarget(&moneyTarget->transform());
                view->SetObjToRescale(&pad->transform());
                view->SetCostTextField(price);
                view->SetDelayBetweenMoney(data.delayBetweenMoney);
                view->SetPlaceCanvas(place);

                auto* receiver = root.AddComponent<MoneyReceiver>();
                // The receiver's subtraction delay is the fill's duration; the pause before the
                // fill is the separate start delay set next.
                receiver->SetMoneySubtractionDelay(data.fillTime);
                receiver->SetMoneySubtractionStartDelay(data.startDelay);
                receiver->SetPlayerTrigger(trigger);
                receiver->SetView(view);
            }};
}

Image* PayZoneTemplate::Gauge(GameObject& zone) {
    // Gives nullptr when an object on the path is missing or has no Image, so callers must check.
    Transform* t = FindPath(zone.transform(), {"Place", "Pad", "Canvas", "Gauge"});
    return t ? t->gameObject().GetComponent<Image>() : nullptr;
}

Text* PayZoneTemplate::Price(GameObject& zone) {
    Transform* t = FindPath(zone.transform(), {"Place", "Pad", "Canvas", "Price"});
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace sf
