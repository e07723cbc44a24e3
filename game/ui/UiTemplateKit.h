// Small helpers the interface templates share: place a rectangle by anchor and offset, and make
// the images and labels the windows, buttons and counters are built from. Positions are in
// reference units (1080 x 1920), y up.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sf {

class UiTemplateKit {
public:
    UiTemplateKit() = delete;

    /// Anchors and pivot at `anchor` (fractions of the parent), the pivot `position` away from it.
    static RectTransform& Place(GameObject& obj, Vec2 anchor, Vec2 position, Vec2 size) {
        RectTransform& rt = RectTransform::Of(obj);
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(anchor);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    /// Centred on `anchor` instead of pivoting there.
    static RectTransform& PlaceCentred(GameObject& obj, Vec2 anchor, Vec2 position, Vec2 size) {
        RectTransform& rt = Place(obj, anchor, position, size);
        rt.SetPivot({0.5f, 0.5f});
        rt.SetAnchoredPosition(position);
        return rt;
    }
    static RectTransform& Stretch(GameObject& obj) {
        RectTransform& rt = RectTransform::Of(obj);
        rt.Stretch();
        return rt;
    }

    static Image* AddImage(GameObject& obj, ImageShape shape, Color color, bool raycastTarget = false) {
        auto* image = obj.AddComponent<Image>();
        image->shape = shape;
        image->SetColor(color);
        image->raycastTarget = raycastTarget;
        return image;
    }
    /// A child image filling its parent.
    static Image* ChildImage(GameObject& parent, std::string name, ImageShape shape, Color color) {
        GameObject* obj = parent.scene().CreateObject(std::move(name), &parent);
        Stretch(*obj);
        return AddImage(*obj, shape, color);
    }
    /// A child label filling its parent.
    static Text* ChildText(GameObject& parent, std::string name, std::string_view text, float fontSize,
                           Color color = Color::White()) {
        GameObject* obj = parent.scene().CreateObject(std::move(name), &parent);
        Stretch(*obj);
        return AddText(*obj, text, fontSize, color);
    }
    static Text* AddText(GameObject& obj, std::string_view text, float fontSize, Color color = Color::White()) {
        auto* label = obj.AddComponent<Text>();
        label->SetText(text);
        label->fontSize = fontSize;
        label->SetColor(color);
        label->raycastTarget = false;
        return label;
    }
};

}  // namespace sf
