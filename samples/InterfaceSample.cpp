// Interface widgets over a 3D scene: a panel with text in Latin, Cyrillic and CJK, icons, a
// button that counts its clicks, radial and horizontal fills, and a world-space health bar
// above a box.
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0x7fb069);
constexpr Color kPanel = Color::Hex(0xf4efe6);
constexpr Color kInk = Color::Hex(0x22313f);
const char* const kLines[3] = {"Stackfort holds", "Крепость стоит", "堆叠要塞守住了"};
const char* const kLineNames[3] = {"LatinText", "CyrillicText", "CjkText"};

/// A child of `parent` anchored to the parent's top centre, `y` reference units down.
RectTransform& Place(GameObject& go, float y, Vec2 size, float x = 0) {
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({x, -y});
    return rt;
}

template <typename T>
T* Widget(Scene& scene, const char* name, GameObject* parent, float y, Vec2 size, float x = 0) {
    GameObject* go = scene.CreateObject(name, parent);
    T* w = go->AddComponent<T>();
    Place(*go, y, size, x);
    return w;
}

/// Sweeps the radial fill and counts button clicks into a label.
class Animate : public Component {
public:
    Image* radial = nullptr;
    Image* bar = nullptr;
    Text* clicks = nullptr;
    int count = 0;
    void OnClick() {
        ++count;
        clicks->SetText("PLAY  " + std::to_string(count));
    }
    void Update() override {
        _t += Time::deltaTime();
        radial->SetFillAmount(0.5f + 0.5f * std::sin(_t));
        bar->SetFillAmount(std::fmod(_t * 0.25f, 1.0f));
    }

private:
    float _t = 0;
};

void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 7, -9}, {0, 0.5f, 2});
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({30, 40}, kGround), {0, 0, 10});
    MeshRenderer* box = SampleKit::AddMesh(scene, "Crate", Meshes::RoundedBox({1.4f, 1.4f, 1.4f}, 0.15f, Color::White()),
                                           {0, 0.7f, 0.5f}, Material::Create(Color::Hex(0xc98a4b)));
    box->castShadow = true;

    GameObject* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();

    Image* panel = Widget<Image>(scene, "Panel", canvasObj, 60, {960, 700});
    panel->shape = ImageShape::RoundedRect;
    panel->cornerRadius = 40;
    panel->SetColor(kPanel);
    for (int i = 0; i < 3; ++i) {
        Text* t = Widget<Text>(scene, kLineNames[i], canvasObj, 110 + 150.0f * static_cast<float>(i), {860, 120});
        t->SetText(kLines[i]);
        t->fontSize = 84;
        t->SetColor(kInk);
    }
    const ImageShape icons[] = {ImageShape::Coin, ImageShape::Heart, ImageShape::Gear, ImageShape::Cannon, ImageShape::Check};
    const Color iconColors[] = {Color::Hex(0xf2b134), Color::Hex(0xe85d4a), Color::Hex(0x6d7680), Color::Hex(0x2f3338),
                                Color::Hex(0x2a9d4b)};
    for (int i = 0; i < 5; ++i) {
        Image* icon = Widget<Image>(scene, "Icon", canvasObj, 590, {110, 110}, -320.0f + 160.0f * static_cast<float>(i));
        icon->shape = icons[i];
        icon->SetColor(iconColors[i]);
    }

    auto* anim = canvasObj->AddComponent<Animate>();
    Image* radial = Widget<Image>(scene, "RadialFill", canvasObj, 1500, {220, 220}, -330);
    radial->shape = ImageShape::Circle;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = FillOrigin::Top;
    radial->SetColor(Color::Hex(0x4f9de0));
    anim->radial = radial;

    Image* track = Widget<Image>(scene, "BarTrack", canvasObj, 1790, {860, 40});
    track->shape = ImageShape::RoundedRect;
    track->cornerRadius = 20;
    track->SetColor({0, 0, 0, 0.35f});
    Image* bar = Widget<Image>(scene, "BarFill", canvasObj, 1790, {860, 40});
    bar->shape = ImageShape::RoundedRect;
    bar->cornerRadius = 20;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetColor(Color::Hex(0xffd166));
    anim->bar = bar;

    Image* button = Widget<Image>(scene, "PlayButton", canvasObj, 1520, {440, 170}, 150);
    button->shape = ImageShape::RoundedRect;
    button->cornerRadius = 36;
    button->SetColor(Color::Hex(0x2a9d4b));
    Button* b = button->gameObject().AddComponent<Button>();
    Text* label = Widget<Text>(scene, "PlayLabel", &button->gameObject(), 0, {440, 170});
    RectTransform::Of(label->gameObject()).Stretch();
    label->SetText("PLAY");
    label->fontSize = 72;
    label->SetColor(Color::White());
    anim->clicks = label;
    b->OnClick.Add(anim, &Animate::OnClick);

    // A health bar that lives in the world, above the crate: 0.01 scene units per canvas unit.
    GameObject* hp = scene.CreateObject("HealthBar");
    hp->transform().SetPosition({0, 1.9f, 0.5f});
    hp->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* world = hp->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    RectTransform::Of(*hp).SetSizeDelta({160, 24});
    GameObject* back = scene.CreateObject("Back", hp);
    back->AddComponent<Image>()->SetColor(Color::Hex(0x222222));
    RectTransform::Of(*back).Stretch();
    GameObject* fill = scene.CreateObject("Fill", hp);
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->SetColor(Color::Hex(0xe85d4a));
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->SetFillAmount(0.65f);
    RectTransform::Of(*fill).Stretch();
}

Rect ScreenRect(Scene& scene, const char* name) {
    GameObject* go = scene.Find(name);
    return go ? RectTransform::Of(*go).worldRect() : Rect{};
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    for (int i = 0; i < 3; ++i)
        out.push_back(Probe::ContentIn(std::string("glyphs of ") + kLineNames[i], ScreenRect(scene, kLineNames[i]), kPanel, 150));
    // Between the text lines the panel shows plain.
    Rect latin = ScreenRect(scene, kLineNames[0]);
    out.push_back(Probe::ColorInRect("panel between lines", {latin.x + 10, latin.y - 12, 40, 6}, kPanel));
    Rect buttonRect = ScreenRect(scene, "PlayButton");
    out.push_back(Probe::ColorInRect("button corner", {buttonRect.x + 20, buttonRect.y + 40, 8, 8}, Color::Hex(0x2a9d4b)));
}

const bool kRegistered = SampleRegistry::Add({"interface", "Interface widgets and text in three scripts", &Build, &Probes});

}  // namespace

}  // namespace sf
