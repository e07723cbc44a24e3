// Small fixtures for interface tests: a scene with a screen canvas at a chosen screen size,
// a finger that feeds touches like a real source, and coverage read back from a draw list.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace sf::uitest {

/// A finger held by the test; phases follow from frame to frame.
class TestFinger : public ISceneSystem {
public:
    explicit TestFinger(Scene&) {}
    void OnInput(float) override { Input::SetTouches(_tracker.Step(down, position, synthetic)); }
    bool down = false;
    bool synthetic = false;
    Vec2 position;

private:
    SingleFingerTracker _tracker;
};

struct UiScene {
    explicit UiScene(int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        Input::Clear();
        canvasObject = scene.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiScene() {
        Screen::SetSize(1080, 1920);
        Input::Clear();
    }

    /// An image whose lower-left corner sits `min` reference units from the canvas's
    /// lower-left corner.
    Image* Box(const std::string& name, Vec2 min, Vec2 size, GameObject* parent = nullptr) {
        GameObject* g = scene.CreateObject(name, parent ? parent : canvasObject);
        auto* img = g->AddComponent<Image>();
        RectTransform& rt = RectTransform::Of(*g);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(min);
        return img;
    }
    /// A stretched child (same rectangle as its parent), for groups and containers.
    GameObject* Layer(const std::string& name, GameObject* parent = nullptr) {
        GameObject* g = scene.CreateObject(name, parent ? parent : canvasObject);
        RectTransform::Of(*g).Stretch();
        return g;
    }

    Scene scene;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

/// Alpha (0..1) of the list's triangles at point `p` (the most opaque one: the shapes here
/// do not overlap, and a point on an edge shared by two triangles counts once).
inline float CoverageAt(const UiDrawList& list, Vec2 p) {
    float total = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& b = list.vertices[list.indices[i + 1]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::fabs(d) < 1e-9f) continue;
        float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
        float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
        float wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        auto alpha = [](const UiVertex& v) { return static_cast<float>(v.rgba >> 24) / 255.0f; };
        total = std::max(total, wa * alpha(a) + wb * alpha(b) + wc * alpha(c));
    }
    return total;
}

/// Area of the list's triangles weighted by their alpha (exact for linear fades).
inline float CoveredArea(const UiDrawList& list) {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& b = list.vertices[list.indices[i + 1]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        float tri = 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        float alpha = static_cast<float>((a.rgba >> 24) + (b.rgba >> 24) + (c.rgba >> 24)) / (3 * 255.0f);
        area += tri * alpha;
    }
    return area;
}

}  // namespace sf::uitest
