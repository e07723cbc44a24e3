/*
 * Turns a window size into the interface's scale and keeps the shared list of enabled canvases. A
 * nested canvas takes its scale mode from the outermost one, found by walking up the parents.
 * Awake has to run before OnEnable, since it reserves the list space that OnEnable fills.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/ReferenceScreen.h"
#include "engine/ui/RectTransform.h"

namespace sf {

float Canvas::ScaleFor(int width, int height, float match) {
    float lw = std::log2(static_cast<float>(std::max(width, 1)) / ReferenceScreen::kWidth);
    float lh = std::log2(static_cast<float>(std::max(height, 1)) / ReferenceScreen::kHeight);
    // Averaging logarithms gives a geometric mean: 2160 x 1920 at match 0.5 has logarithms 1 and
    // 0, so the scale is 2^0.5, about 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::FitScaleFor(int width, int height) {
    return std::min(static_cast<float>(std::max(width, 1)) / ReferenceScreen::kWidth,
                    static_cast<float>(std::max(height, 1)) / ReferenceScreen::kHeight);
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) return 1.0f;
    if (root.fitReference) return FitScaleFor(Screen::width(), Screen::height());
    return ScaleFor(Screen::width(), Screen::height(), root.matchWidthOrHeight);
}

RectTransform& Canvas::rectTransform() const {
    if (_rect) return *_rect;
    return RectTransform::Of(gameObject());
}

void Canvas::Awake() {
    _creation = ++_creationCounter;
    _rect = &RectTransform::Of(gameObject());
    // Room for every canvas there is to be on at once: a pooled health bar showing for the
    // first time in play does not grow the list.
    _awake = true;
    ++_existing;
    // At least doubling keeps reallocations rare when canvases wake one by one.
    if (_enabled.capacity() < _existing) _enabled.reserve(std::max(_existing, 2 * _enabled.capacity()));
}

void Canvas::OnEnable() { _enabled.push_back(this); }

void Canvas::OnDisable() { _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end()); }

Canvas::~Canvas() {
    _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end());
    // A canvas that never woke was not counted; subtracting it could wrap the unsigned count.
    if (_awake) --_existing;
}

}  // namespace sf
