/*
 * Places an interface rectangle within its parent. Layout turns the parent's Frame into this
 * object's own and returns it for the children, so parents must be laid out first; SetRoot takes a
 * finished frame instead. Both end in SetComputed, which caches what the size and world getters
 * return. _syncedLocal and _lastReference remember the last position written and the anchor point
 * it was measured from, which is how a move made through the Transform is told apart from an
 * unchanged one.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sf {

RectTransform& RectTransform::Of(GameObject& obj) {
    if (auto* r = obj.GetComponent<RectTransform>()) return *r;
    return *obj.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    if (gameObject().GetComponent<RectTransform>() != this)
        Log::ErrorF("\"", gameObject().name(), "\" has two RectTransforms; the second is ignored");
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 local = transform().localPosition();
    Vec2 l{local.x, local.y};
    // Moved through the Transform since the last layout: the move counts.
    if (l != _syncedLocal) return l - _lastReference;
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    _anchoredPosition = v;
    // Measured from the last layout's reference point, so anchors changed since then take effect
    // at the next Layout.
    Vec2 local = _lastReference + v;
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, p.z});
    _syncedLocal = local;
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // Offsets (10, 20) and (-10, -20) with a centred pivot give a size delta of (-20, -40) and an
    // anchored position of (0, 0). The pivot is read here, so set it beforehand.
    _sizeDelta = offsetMax - offsetMin;
    SetAnchoredPosition({offsetMin.x + _sizeDelta.x * _pivot.x, offsetMin.y + _sizeDelta.y * _pivot.y});
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetOffsets({0, 0}, {0, 0});
}

void RectTransform::SetComputed(const Frame& f) {
    _size = f.size;
    _worldScale = f.scale;
    _worldPivot = f.origin;
    float x0 = f.origin.x - f.scale.x * _pivot.x * f.size.x;
    float y0 = f.origin.y - f.scale.y * _pivot.y * f.size.y;
    float w = f.scale.x * f.size.x, h = f.scale.y * f.size.y;
    // A negative scale mirrors; the rectangle still has its lower-left corner first.
    if (w < 0) {
        // x0 = 100 with w = -50 becomes x0 = 50 with w = 50.
        x0 += w;
        w = -w;
    }
    if (h < 0) {
        y0 += h;
        h = -h;
    }
    _worldRect = {x0, y0, w, h};
}

RectTransform::Frame RectTransform::Layout(const Frame& parent) {
    Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    Vec2 aMin{parentMin.x + _anchorMin.x * parent.size.x, parentMin.y + _anchorMin.y * parent.size.y};
    Vec2 aMax{parentMin.x + _anchorMax.x * parent.size.x, parentMin.y + _anchorMax.y * parent.size.y};
    Vec2 span = aMax - aMin;
    // For a parent 1000 wide with a centred pivot, anchors 0 and 1 give edges -500 and 500, and a
    // pivot of 0.5 puts the reference at 0.
    Vec2 reference{aMin.x + span.x * _pivot.x, aMin.y + span.y * _pivot.y};

    Transform& t = transform();
    Vec3 local3 = t.localPosition();
    Vec2 local{local3.x, local3.y};
    // Moved through the Transform (a tween, SetPosition): that position is measured from
    // today's anchors. Otherwise the anchored position stays and the layout places it.
    if (local != _syncedLocal) _anchoredPosition = local - reference;
    local = reference + _anchoredPosition;
    if (local.x != local3.x || local.y != local3.y) t.SetLocalPosition({local.x, local.y, local3.z});
    _syncedLocal = local;
    _lastReference = reference;

    Vec3 s = t.localScale();
    Frame f;
    f.size = span + _sizeDelta;
    f.pivot = _pivot;
    f.origin = {parent.origin.x + parent.scale.x * local.x, parent.origin.y + parent.scale.y * local.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    SetComputed(f);
    return f;
}

void RectTransform::SetRoot(const Frame& f, bool writeTransform) {
    _pivot = f.pivot;
    if (writeTransform) {
        Transform& t = transform();
        t.SetLocalPosition({f.origin.x, f.origin.y, 0});
        t.SetLocalScale({f.scale.x, f.scale.y, 1});
        // Origin and reference are made equal, so the anchored position reads back as zero.
        _syncedLocal = f.origin;
        _lastReference = f.origin;
        _anchoredPosition = {};
        _sizeDelta = f.size;
    }
    SetComputed(f);
}

}  // namespace sf
