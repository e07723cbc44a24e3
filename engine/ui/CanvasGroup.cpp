/*
 * Awake requests the object's RectTransform without keeping the result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sf {

void CanvasGroup::Awake() { RectTransform::Of(gameObject()); }

}  // namespace sf
