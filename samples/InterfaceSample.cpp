// Interface widgets over a 3D scene: a panel with text in Latin, Cyrillic and CJK, custom
// shapes drawn by the sample's own functions, a button that counts its clicks, radial and
// horizontal fills, and a world-space health bar above a box.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "samples/SampleKit.h"
#include "samples/SampleRegistry.h"

namespace sf {

namespace {

constexpr Color kGround = Color::Hex(0x7fb069);
constexpr Color kPanel = Color::Hex(0xf4efe6);
constexpr Color kInk = Color::Hex(0x22313f);
// Shares its index with kLineNames: Build names the object for line i from one array and fills it
// from the other, and Probes finds it again by that name. A new line needs an entry in both and a
// higher bound in both loops.
const char* const kLines[3] = {"Stackfort holds", "Крепость стоит", "堆叠要塞守住了"};
const char* const kLineNames[3] = {"LatinText", "CyrillicText", "CjkText"};
// Index i ties together the name here, the colour in kShapeColors and the drawer in Build's
// `shapes`, so reorder all three at once. Probes expects colour i in the middle of the object with
// name i.
const char* const kShapeNames[5] = {"Star", "Diamond", "Hexagon", "Triangle", "Target"};
constexpr Color kShapeColors[5] = {Color::Hex(0xf2b134), Color::Hex(0xe85d4a), Color::Hex(0x6d7680),
                                   Color::Hex(0x2f3338), Color::Hex(0x2a9d4b)};

/// A child of `parent` anchored to the parent's top centre, `y` reference units down.
RectTransform& Place(GameObject& go, float y, Vec2 size, float x = 0) {
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta(size);
    // `y` counts down from the top while anchored positions grow upwards, hence the minus sign.
    rt.SetAnchoredPosition({x, -y});
    return rt;
}

// Offsets count from the top centre of `parent`, whatever was placed before. Place runs last, so a
// caller that wants another layout must change the RectTransform after this returns.
template <typename T> T* Widget(Scene& scene, const char* name, GameObject* parent, float y, Vec2 size, float x = 0) {
    GameObject* go = scene.CreateObject(name, parent);
    T* w = go->AddComponent<T>();
    Place(*go, y, size, x);
    return w;
}

/// The largest square centred in `r`: its lower-left corner and side.
Vec2 SquareOrigin(Rect r, float& side) {
    side = std::min(r.width, r.height);
    // Half of the spare length goes on either side: a 200 by 100 rect gives side 100 and an origin
    // 50 right of r.x, level with r.y.
    return {r.x + 0.5f * (r.width - side), r.y + 0.5f * (r.height - side)};
}

/// A regular polygon of `corners` in the square, the first corner straight up.
void RegularPolygon(UiPainter& p, Rect r, Color c, int corners, float radius) {
    float s = 0;
    Vec2 o = SquareOrigin(r, s);
    // Room for eight corners, so `corners` must not exceed 8; the callers pass 3, 4 and 6.
    Vec2 pts[8];
    for (int i = 0; i < corners; ++i) {
        // Starts at 90 degrees and goes round in equal steps: four corners fall at 90, 180, 270
        // and 360 degrees.
        float a = 0.5f * kPi + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
        // `radius` is a fraction of the side, measured from the middle at 0.5. It has to stay
        // within 0.5 to keep the shape inside the square: 0.48 of a side of 110 reaches 52.8 of
        // the 55 available.
        pts[i] = {o.x + (0.5f + radius * std::cos(a)) * s, o.y + (0.5f + radius * std::sin(a)) * s};
    }
    p.ConvexPolygon(pts, corners, c);
}

void DrawTriangle(UiPainter& p, Rect r, Color c) { RegularPolygon(p, r, c, 3, 0.48f); }
void DrawDiamond(UiPainter& p, Rect r, Color c) { RegularPolygon(p, r, c, 4, 0.48f); }
void DrawHexagon(UiPainter& p, Rect r, Color c) { RegularPolygon(p, r, c, 6, 0.46f); }

/// A five-pointed star: a pentagon with a point on each side.
void DrawStar(UiPainter& p, Rect r, Color c) {
    float s = 0;
    Vec2 o = SquareOrigin(r, s);
    auto at = [&](float a, float radius) {
        return Vec2{o.x + (0.5f + radius * std::cos(a)) * s, o.y + (0.5f + radius * std::sin(a)) * s};
    };
    constexpr float kInner = 0.2f, kOuter = 0.48f;
    Vec2 inner[5];
    // The inner corners sit 36 degrees past the tips, halfway to the next one: inner[0] is at 126
    // degrees and inner[4] at 54.
    for (int i = 0; i < 5; ++i) inner[i] = at(0.5f * kPi + kPi / 5 + 2.0f * kPi * static_cast<float>(i) / 5, kInner);
    // A star is concave, so it can't go to ConvexPolygon whole; the pentagon and five triangles
    // are convex pieces that together cover it.
    p.ConvexPolygon(inner, 5, c);
    for (int i = 0; i < 5; ++i) {
        Vec2 tip = at(0.5f * kPi + 2.0f * kPi * static_cast<float>(i) / 5, kOuter);
        // (i + 4) % 5 is the previous corner without a negative index. Tip 0 at 90 degrees thus
        // stands on inner[0] at 126 and inner[4] at 54.
        Vec2 tri[3] = {inner[i], inner[(i + 4) % 5], tip};
        p.ConvexPolygon(tri, 3, c);
    }
}

/// A ring around a dot.
void DrawTarget(UiPainter& p, Rect r, Color c) {
    float s = 0;
    Vec2 o = SquareOrigin(r, s);
    Vec2 centre{o.x + 0.5f * s, o.y + 0.5f * s};
    p.Arc(centre, {0.46f * s, 0.46f * s}, 0.1f * s, 0, 2.0f * kPi, c);
    // The dot must cover the centre, because Probes looks for the target's colour there.
    p.Ellipse(centre, {0.18f * s, 0.18f * s}, c);
}

/// Sweeps the radial fill and counts button clicks into a label.
class Animate : public Component {
public:
    // Build sets these three pointers after adding the component. Update and OnClick use them
    // unchecked, so they must be set before the first frame or click.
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
        // Maps the sine from -1..1 to 0..1: the fill starts at one half, is full after about 1.57
        // seconds and repeats about every 6.28.
        radial->SetFillAmount(0.5f + 0.5f * std::sin(_t));
        // Fills in four seconds, then drops back to empty: at 5 seconds, 1.25 wraps to 0.25.
        bar->SetFillAmount(std::fmod(_t * 0.25f, 1.0f));
    }

private:
    float _t = 0;
};

void Build(Scene& scene) {
    SampleKit::AddCamera(scene, {0, 7, -9}, {0, 0.5f, 2});
    SampleKit::AddMesh(scene, "Ground", Meshes::Plane({30, 40}, kGround), {0, 0, 10});
    // The centre height of 0.7 is half the box's 1.4, so it rests on the ground at y 0.
    MeshRenderer* box =
        SampleKit::AddMesh(scene, "Crate", Meshes::RoundedBox({1.4f, 1.4f, 1.4f}, 0.15f, Color::White()),
                           {0, 0.7f, 0.5f}, Material::Create(Color::Hex(0xc98a4b)));
    box->castShadow = true;

    GameObject* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();

    // Spans 60 to 760 units down. The text and shapes are siblings placed on top of it, not its
    // children, so moving the panel leaves them behind.
    Image* panel = Widget<Image>(scene, "Panel", canvasObj, 60, {960, 700});
    panel->shape = ImageShape::RoundedRect;
    panel->cornerRadius = 40;
    panel->SetColor(kPanel);
    for (int i = 0; i < 3; ++i) {
        // Rows start at 110, 260 and 410. Being 120 high and 150 apart, they leave gaps of 30
        // units, and Probes samples the first for bare panel.
        Text* t = Widget<Text>(scene, kLineNames[i], canvasObj, 110 + 150.0f * static_cast<float>(i), {860, 120});
        t->SetText(kLines[i]);
        t->fontSize = 84;
        t->SetColor(kInk);
    }
    const ImageDrawer shapes[] = {&DrawStar, &DrawDiamond, &DrawHexagon, &DrawTriangle, &DrawTarget};
    for (int i = 0; i < 5; ++i) {
        // Centres run -320, -160, 0, 160, 320; at 110 wide, the shapes stand 50 units apart.
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        Image* shape = Widget<Image>(scene, kShapeNames[i], canvasObj, 590, {110, 110}, x);
        shape->SetCustom(shapes[i]);
        shape->SetColor(kShapeColors[i]);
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
    // Offset, size and corner radius repeat the track's so that the two line up; change them
    // together.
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
    // Must follow Widget, whose Place call has just set top-centre anchors and a fixed size.
    RectTransform::Of(label->gameObject()).Stretch();
    label->SetText("PLAY");
    label->fontSize = 72;
    label->SetColor(Color::White());
    anim->clicks = label;
    // Registered after anim->clicks is set, since the handler writes to that label straight away.
    b->OnClick.Add(anim, &Animate::OnClick);

    // A health bar that lives in the world, above the crate: 0.01 scene units per canvas unit.
    GameObject* hp = scene.CreateObject("HealthBar");
    hp->transform().SetPosition({0, 1.9f, 0.5f});
    hp->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* world = hp->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    // At a scale of 0.01 this is 1.6 by 0.24 scene units, slightly wider than the 1.4 box below
    // it.
    RectTransform::Of(*hp).SetSizeDelta({160, 24});
    GameObject* back = scene.CreateObject("Back", hp);
    back->AddComponent<Image>()->SetColor(Color::Hex(0x222222));
    RectTransform::Of(*back).Stretch();
    GameObject* fill = scene.CreateObject("Fill", hp);
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->SetColor(Color::Hex(0xe85d4a));
    fillImage->fillMethod = FillMethod::Horizontal;
    // A fixed value, since Animate doesn't drive this bar: 65 percent of 160 units is 104.
    fillImage->SetFillAmount(0.65f);
    RectTransform::Of(*fill).Stretch();
}

Rect ScreenRect(Scene& scene, const char* name) {
    GameObject* go = scene.Find(name);
    // A name that isn't in the scene gives a default Rect instead of a null dereference.
    return go ? RectTransform::Of(*go).worldRect() : Rect{};
}

void Probes(Scene& scene, std::vector<Probe>& out) {
    for (int i = 0; i < 3; ++i)
        out.push_back(
            Probe::ContentIn(std::string("glyphs of ") + kLineNames[i], ScreenRect(scene, kLineNames[i]), kPanel, 150));
    // Between the text lines the panel shows plain.
    Rect latin = ScreenRect(scene, kLineNames[0]);
    // Screen y grows upwards, so latin.y is the bottom edge of the first line and this strip lies
    // 6 to 12 pixels below it.
    out.push_back(Probe::ColorInRect("panel between lines", {latin.x + 10, latin.y - 12, 40, 6}, kPanel));
    // The custom shapes: the middle of each is drawn in its colour (the target's is its dot).
    for (int i = 0; i < 5; ++i) {
        Rect r = ScreenRect(scene, kShapeNames[i]);
        // Subtracting 3, half of the 6 pixel side, centres the sample on the shape.
        out.push_back(Probe::ColorInRect(std::string("middle of the ") + kShapeNames[i],
                                         {r.x + 0.5f * r.width - 3, r.y + 0.5f * r.height - 3, 6, 6}, kShapeColors[i]));
    }
    Rect buttonRect = ScreenRect(scene, "PlayButton");
    // Near the left edge, away from the label in the middle, and high enough to stay clear of the
    // rounded corner.
    out.push_back(
        Probe::ColorInRect("button corner", {buttonRect.x + 20, buttonRect.y + 40, 8, 8}, Color::Hex(0x2a9d4b)));
}

// The value is there for its initialiser, which registers the sample during static initialisation,
// with no call from elsewhere in this file.
const bool kRegistered =
    SampleRegistry::Add({"interface", "Interface widgets and text in three scripts", &Build, &Probes});

}  // namespace

}  // namespace sf
