#include "game/station/StationTemplate.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameLayers.h"
#include "game/common/ObjectScaler.h"
#include "game/common/TemplateParts.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/station/UpgradesPanel.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/GameIcons.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {
namespace {

// The kiosk: teal counter and posts under a red and white awning, a gear on the sign.
constexpr Color kCounter = Color::Hex(0x1f9e89);
constexpr Color kCounterDark = Color::Hex(0x136b5c);
constexpr Color kTop = Color::Hex(0xf4e3c1);
constexpr Color kPost = Color::Hex(0x6b4226);
constexpr Color kStripeA = Color::Hex(0xe63946);
constexpr Color kStripeB = Color::Hex(0xfaf3e0);
constexpr Color kSign = Color::Hex(0x243447);
constexpr Color kGear = Color::Hex(0xffc53d);

// The pad and the window.
constexpr Color kRim = Color::Hex(0x9be7ff, 0.95f);
constexpr Color kPadBack = Color::Hex(0x1f2d36, 0.78f);
constexpr Color kPanel = Color::Hex(0x16213a, 0.96f);
constexpr Color kPanelRim = Color::Hex(0x9be7ff);
constexpr Color kRow = Color::Hex(0x26375a);
constexpr Color kBuy = Color::Hex(0x22c55e);
constexpr Color kCaption = Color::Hex(0x9fb3d1);
constexpr Color kCoin = Color::Hex(0xffd23f);
constexpr Color kTitle = Color::Hex(0xffd54a);
constexpr Color kGo = Color::Hex(0x7cf07c);      ///< the marker's arrow
constexpr Color kLabel = Color(1, 1, 1, 0.85f);  ///< the marker's caption
constexpr Color kBadge = Color::Hex(0x16213a);   ///< the disc behind a row's icon
constexpr Color kClose = Color::Hex(0xef4444);   ///< the close button's cross

/// The shop's purchases, top to bottom: the row's object name, its icon and colour, its title
/// (the level label where the line has levels) and its caption.
struct RowLook {
    const char* name;
    GameIcon icon;
    Color iconColor;
    const char* title;
    const char* caption;
};
enum RowIndex { kSpeedRow, kCapacityRow, kDamageRow, kAssistantRow, kBaseHpRow, kRowCount };
constexpr RowLook kRows[kRowCount] = {
    {"Speed", GameIcon::Arrow, kGo, "速度LVL 1", "SPEED"},
    {"Capacity", GameIcon::PickUp, Color::Hex(0xf3e6cc), "容量 LVL   1", "CAPACITY"},
    {"Damage", GameIcon::Bullet, Color::Hex(0xffc53d), "伤害 LVL 1", "DAMAGE + FIRE RATE"},
    {"Assistant", GameIcon::Plus, Color::Hex(0x8ecae6), "HELPER", "HIRE AN ASSISTANT"},
    {"BaseHp", GameIcon::Heart, Color::Hex(0xff5d6c), "BASE", "+100 HIT POINTS"},
};

constexpr float kCanvasUnitsPerMetre = 100;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kPanelSize{980, 1230};     ///< reference units
constexpr float kRowHeight = 178;         ///< reference units
constexpr float kRowGap = 20;             ///< reference units
constexpr float kFirstRowY = 330;         ///< reference units above the panel's centre
constexpr Vec2 kBuyButtonSize{300, 130};  ///< reference units

using TemplateParts::Add;

/// The kiosk, its front (the counter and the sign) towards -z, the pad's side.
std::shared_ptr<Mesh> KioskMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Box({2.6f, 0.12f, 1.9f}, kCounterDark), {0, 0.06f, 0});
        Add(b, Meshes::RoundedBox({2.4f, 1.0f, 1.2f}, 0.06f, kCounter), {0, 0.62f, 0.1f});
        Add(b, Meshes::Box({2.5f, 0.08f, 1.35f}, kTop), {0, 1.16f, 0.05f});
        Add(b, Meshes::Box({2.0f, 0.12f, 0.04f}, kCounterDark), {0, 0.62f, -0.51f});
        for (float x : {-1.15f, 1.15f})
            for (float z : {-0.8f, 0.75f}) Add(b, Meshes::Cylinder(0.06f, 1.9f, kPost, 8), {x, 1.15f, z});
        // The awning: stripes sloping down towards the front.
        constexpr int kStripes = 7;
        const float width = 2.9f / kStripes;
        for (int i = 0; i < kStripes; ++i) {
            const float x = -1.45f + width * (static_cast<float>(i) + 0.5f);
            Add(b, Meshes::Box({width, 0.08f, 2.0f}, i % 2 == 0 ? kStripeA : kStripeB), {x, 2.15f, -0.05f},
                {-12, 0, 0});
            Add(b, Meshes::Box({width, 0.22f, 0.05f}, i % 2 == 0 ? kStripeA : kStripeB), {x, 1.88f, -1.06f});
        }
        // The sign board over the awning.
        Add(b, Meshes::Box({1.3f, 0.75f, 0.1f}, kSign), {0, 2.75f, 0.55f});
        Add(b, Meshes::Box({1.4f, 0.08f, 0.12f}, kGear), {0, 2.36f, 0.55f});
        return b.Build();
    }();
    return mesh;
}

/// The gear on the sign: a ring of teeth round a hub, facing -z.
std::shared_ptr<Mesh> SignGearMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        Add(b, Meshes::Cylinder(0.2f, 0.06f, kGear, 16), {0, 0, 0}, {90, 0, 0});
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 45.0f;
            const Quat turn = Quat::Euler(0, 0, a);
            b.Append(*Meshes::Box({0.09f, 0.12f, 0.06f}, kGear),
                     Mat4::TRS(turn * Vec3{0, 0.24f, 0}, turn, Vec3::One()));
        }
        Add(b, Meshes::Cylinder(0.08f, 0.08f, kSign, 12), {0, 0, -0.01f}, {90, 0, 0});
        return b.Build();
    }();
    return mesh;
}

using TemplateParts::Node;
using TemplateParts::Show;

/// The floor marker: a rimmed square with a gear and an up arrow, lying on the floor.
GameObject* PadMarker(GameObject& root, Transform*& grows) {
    Scene& scene = root.scene();
    GameObject* marker = Node(root, "UpgradeTriggerCanvas", {});
    GameObject* pad = Node(*marker, "Pad", {0, 0.03f, 0});
    grows = &pad->transform();
    GameObject* canvasObj = Node(*pad, "Canvas", {});
    canvasObj->transform().SetLocalEulerAngles({90, 0, 0});
    const float scale = 1 / kCanvasUnitsPerMetre;
    canvasObj->transform().SetLocalScale({scale, scale, scale});
    canvasObj->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    const float side = StationTemplate::kPadSize * kCanvasUnitsPerMetre;
    RectTransform::Of(*canvasObj).SetSizeDelta({side, side});

    Image* rim = UiTemplateKit::ChildImage(*canvasObj, "Rim", ImageShape::RoundedRect, kRim);
    rim->cornerRadius = 40;
    Image* back = UiTemplateKit::ChildImage(*canvasObj, "Back", ImageShape::RoundedRect, kPadBack);
    back->cornerRadius = 30;
    RectTransform::Of(back->gameObject()).SetOffsets({12, 12}, {-12, -12});
    GameObject* gear = scene.CreateObject("Gear", canvasObj);
    UiTemplateKit::PlaceCentred(*gear, kCentre, {-50, -40}, {120, 120});
    GameIcons::Add(*gear, GameIcon::Gear, kGear);
    GameObject* arrow = scene.CreateObject("Arrow", canvasObj);
    UiTemplateKit::PlaceCentred(*arrow, kCentre, {60, -40}, {100, 100});
    GameIcons::Add(*arrow, GameIcon::Arrow, kGo);
    GameObject* label = scene.CreateObject("Label", canvasObj);
    UiTemplateKit::PlaceCentred(*label, kCentre, {0, 70}, {240, 60});
    UiTemplateKit::AddText(*label, "UPGRADES", 40, kLabel);
    return marker;
}

struct Row {
    Text* level = nullptr;  ///< the level label, or the caption of a row without levels
    MyButton* button = nullptr;
    Text* cost = nullptr;
};

/// The purchase kRows[index]: a card with the icon, the level label (or a title) over a caption,
/// and the buy button with a coin and the price on it.
Row MakeRow(GameObject& panel, int index) {
    const RowLook& purchase = kRows[index];
    const std::string name = purchase.name;
    Scene& scene = panel.scene();
    Row row;
    GameObject* card = scene.CreateObject(name + "Row", &panel);
    const float y = kFirstRowY - static_cast<float>(index) * (kRowHeight + kRowGap);
    UiTemplateKit::PlaceCentred(*card, kCentre, {0, y}, {kPanelSize.x - 60, kRowHeight});
    UiTemplateKit::AddImage(*card, ImageShape::RoundedRect, kRow)->cornerRadius = 34;

    GameObject* badge = scene.CreateObject("Badge", card);
    UiTemplateKit::PlaceCentred(*badge, {0, 0.5f}, {100, 0}, {136, 136});
    UiTemplateKit::AddImage(*badge, ImageShape::Circle, kBadge);
    GameObject* iconObj = scene.CreateObject("Icon", badge);
    UiTemplateKit::PlaceCentred(*iconObj, kCentre, {0, 0}, {96, 96});
    GameIcons::Add(*iconObj, purchase.icon, purchase.iconColor);

    GameObject* levelObj = scene.CreateObject(name + "LevelView", card);
    UiTemplateKit::Place(*levelObj, {0, 0.5f}, {190, 24}, {360, 80});
    row.level = UiTemplateKit::AddText(*levelObj, purchase.title, 54);
    row.level->alignment = TextAnchor::MiddleLeft;
    GameObject* captionObj = scene.CreateObject("Caption", card);
    UiTemplateKit::Place(*captionObj, {0, 0.5f}, {190, -40}, {360, 50});
    Text* captionText = UiTemplateKit::AddText(*captionObj, purchase.caption, 34, kCaption);
    captionText->alignment = TextAnchor::MiddleLeft;

    ButtonTemplates::Look look;
    look.size = kBuyButtonSize;
    look.face = kBuy;
    look.faceShape = ImageShape::RoundedRect;
    row.button = ButtonTemplates::Create(*card, name + "Button", {1, 0.5f}, {-24, 0}, look);
    RectTransform::Of(row.button->gameObject()).SetPivot({1, 0.5f});
    GameObject* coin = scene.CreateObject("Coin", &row.button->gameObject());
    UiTemplateKit::PlaceCentred(*coin, {0, 0.5f}, {62, 0}, {70, 70});
    GameIcons::Add(*coin, GameIcon::Coin, kCoin);
    GameObject* costObj = scene.CreateObject(name + "Cost", &row.button->gameObject());
    UiTemplateKit::Place(*costObj, {0, 0.5f}, {108, 0}, {180, 90});
    RectTransform::Of(*costObj).SetPivot({0, 0.5f});
    row.cost = UiTemplateKit::AddText(*costObj, "0", 58);
    row.cost->alignment = TextAnchor::MiddleLeft;
    return row;
}

}  // namespace

Template StationTemplate::Make(const LevelData::Station& data) {
    return {kName, [data](GameObject& root) {
                Scene& scene = root.scene();
                root.transform().SetLocalPosition(data.position);
                root.transform().SetLocalEulerAngles({0, data.rotation, 0});
                auto* volume = root.AddComponent<BoxCollider>();
                volume->SetIsTrigger(true);
                volume->SetSize({kPadSize, 1, kPadSize});
                auto* zone = root.AddComponent<PlayerTriggerZone>();

                Transform* grows = nullptr;
                GameObject* marker = PadMarker(root, grows);
                // The marker reads upright from the game camera however the station is turned.
                marker->transform().SetLocalEulerAngles({0, -data.rotation, 0});
                auto* scaler = root.AddComponent<ObjectScaler>();
                scaler->SetCheckLayer(LayerMask::Of(GameLayers::kPlayer));
                scaler->SetObjectToScale(grows);
                scaler->SetScaleAmount(1.12f);

                // The kiosk behind the pad, a solid static body the character walks round.
                GameObject* kiosk = Node(root, "Kiosk", {0, 0, LevelData::kStationKioskDistance});
                kiosk->transform().SetLocalEulerAngles({0, 180, 0});
                GameObject* kioskBody = Node(*kiosk, "Body", {});
                // It never moves: drawn merged with the static scenery.
                Show(*kioskBody, KioskMesh(), true)->isStatic = true;
                kioskBody->AddComponent<BoxCollider>()->SetSize({2.6f, 2, 1.9f});
                GameObject* sign = Node(*kiosk, "SignGear", {0, 2.75f, 0.49f});
                Show(*sign, SignGearMesh(), false)->isStatic = true;

                // The shop window.
                GameObject* window = Node(root, kWindowName, {});
                auto* canvas = window->AddComponent<Canvas>();
                canvas->sortingOrder = kWindowSortingOrder;
                canvas->fitReference = true;
                GameObject* panelObj = scene.CreateObject("Panel", window);
                UiTemplateKit::PlaceCentred(*panelObj, kCentre, {0, -80}, kPanelSize);
                // Only the buttons take touches: a drag anywhere else, over the window too, walks
                // the character off the pad (which closes the window). A window that took them
                // would hold the character on a screen it nearly covers.
                UiTemplateKit::AddImage(*panelObj, ImageShape::RoundedRect, kPanelRim)->cornerRadius = 56;
                GameObject* inner = scene.CreateObject("Inner", panelObj);
                UiTemplateKit::Stretch(*inner).SetOffsets({8, 8}, {-8, -8});
                UiTemplateKit::AddImage(*inner, ImageShape::RoundedRect, kPanel)->cornerRadius = 50;
                GameObject* titleObj = scene.CreateObject("Title", panelObj);
                UiTemplateKit::PlaceCentred(*titleObj, {0.5f, 1}, {0, -90}, {700, 110});
                UiTemplateKit::AddText(*titleObj, "UPGRADES", 80, kTitle);

                Row rows[kRowCount];
                for (int i = 0; i < kRowCount; ++i) rows[i] = MakeRow(*panelObj, i);
                const Row &speed = rows[kSpeedRow], &capacity = rows[kCapacityRow], &damage = rows[kDamageRow],
                          &assistant = rows[kAssistantRow], &baseHp = rows[kBaseHpRow];

                MyButton* close = ButtonTemplates::Create(*panelObj, "CloseButton", {1, 1}, {30, 30},
                                                          ButtonTemplates::RoundIcon(GameIcon::Cross, kClose));
                RectTransform::Of(close->gameObject()).SetSizeDelta({120, 120});
                window->SetActive(false);

                auto* panel = root.AddComponent<UpgradesPanel>();
                panel->SetButtons(speed.button, capacity.button, assistant.button, damage.button, baseHp.button);
                panel->SetCostLabels(speed.cost, capacity.cost, assistant.cost, damage.cost, baseHp.cost);
                panel->SetLevelLabels(speed.level, capacity.level, damage.level);
                panel->SetUpgradeZone(zone);
                panel->SetUpgradeCanvas(window);
                panel->SetUpgradeTriggerCanvas(marker);
                panel->SetCloseButton(close);
            }};
}

}  // namespace sf
