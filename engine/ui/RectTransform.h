// The rectangle of an interface object, beside its Transform. Values are in the units of the
// parent rectangle (reference units, 1080 x 1920 for a full screen canvas): anchors are
// fractions of the parent rectangle, the pivot a fraction of this one, anchoredPosition the
// pivot's offset from the anchors' reference point, sizeDelta the size beyond the anchors'
// span. The Transform's local position holds the pivot relative to the parent's pivot, so
// moving the Transform (tweens, SetPosition in screen pixels) moves the rectangle too; the
// layout then keeps the anchored position when the screen size changes. The Transform's
// scale scales the rectangle about its pivot; rotation is not applied (rectangles stay
// axis-aligned).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

class RectTransform : public Component {
public:
    /// The object's RectTransform, added if it has none. Use this rather than AddComponent:
    /// images, texts, buttons, groups and canvases add one when they wake.
    static RectTransform& Of(GameObject& obj);

    void Awake() override;

    Vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    Vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 pivot() const { return _pivot; }
    void SetPivot(Vec2 v) { _pivot = v; }
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    /// Edges relative to the anchors: offsetMin is the lower-left corner's offset from
    /// anchorMin, offsetMax the upper-right corner's from anchorMax.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Fills the parent rectangle.
    void Stretch();

    // As of the last layout (drawing, a pointer test, or UiTree::Layout; under a world canvas
    // drawing or UiTree::Layout only).
    /// Size in own units (reference units under a screen canvas).
    Vec2 size() const { return _size; }
    /// Own rectangle relative to the pivot, in own units.
    Rect rect() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y}; }
    /// Screen pixels (y up) under a screen canvas; canvas units under a world canvas.
    Rect worldRect() const { return _worldRect; }
    /// Pixels (or canvas units) per own unit, per axis.
    Vec2 worldScale() const { return _worldScale; }
    /// Screen pixels (or canvas units) of the pivot.
    Vec2 worldPivot() const { return _worldPivot; }

private:
    friend class UiTree;
    /// Geometry a parent hands its children.
    struct Frame {
        Vec2 origin;  ///< world point of the pivot
        Vec2 scale{1, 1};
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
    };
    Frame Layout(const Frame& parent);
    void SetComputed(const Frame& f);
    /// Root of a canvas: the canvas decides the frame; the Transform follows.
    void SetRoot(const Frame& f, bool writeTransform);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Vec2 _syncedLocal;  ///< local position last written to the Transform
    Vec2 _lastReference;
    Vec2 _size{100, 100};
    Vec2 _worldScale{1, 1};
    Vec2 _worldPivot;
    Rect _worldRect;
};

}  // namespace sf
