/*
 * Packs the touch input, the view that draws it and the view's two pictures into one template, so
 * that a single instantiation yields the whole joystick. The input and the view share the root
 * object; the ring and the knob are its children.
 */
#include "game/input/JoystickTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/TouchInput.h"
#include "game/input/TouchInputView.h"

namespace sf {
namespace {

RectTransform* Part(GameObject& parent, const char* name, ImageShape shape, float size, Color color) {
    GameObject* obj = parent.scene().CreateObject(name, &parent);
    RectTransform& rect = RectTransform::Of(*obj);
    rect.SetSizeDelta({size, size});
    auto* image = obj->AddComponent<Image>();
    image->shape = shape;
    image->ringThickness = 10;
    image->SetColor(color);
    image->raycastTarget = false;  // the joystick never blocks the finger it follows
    obj->SetActive(false);
    return &rect;
}

}  // namespace

Template JoystickTemplate::Make(RectTransform* rootCanvas) {
    // The canvas is captured as a bare pointer, so it must still exist whenever the template is
    // instantiated.
    return {"TouchInput", [rootCanvas](GameObject& root) {
                RectTransform::Of(root).Stretch();
                auto* input = root.AddComponent<TouchInput>();
                input->SetParentCanvas(rootCanvas);
                auto* view = root.AddComponent<TouchInputView>();
                // Sized from the default shift: 2 * 70 + 60 = 200 units across. Another radius set
                // on the input would not resize the ring.
                view->SetTouchCircle(Part(root, "TouchCircle", ImageShape::Ring,
                                          2 * TouchInput::kDefaultMaxTouchShift + 60, Color(1, 1, 1, 0.55f)));
                view->SetTouchPad(Part(root, "TouchPad", ImageShape::Circle, 100, Color(1, 1, 1, 0.8f)));
            }};
}

}  // namespace sf
