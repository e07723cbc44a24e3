/*
 * Awake caches the RectTransform; calls made before that look it up each time.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sf {

void Graphic::Awake() { _rect = &RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return _rect ? *_rect : RectTransform::Of(gameObject()); }

}  // namespace sf
