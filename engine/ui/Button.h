// The platform button: a pointer that goes down on it raises OnPointerDown; when it leaves
// the button while still down, OnPointerExit; when it comes up, OnPointerUp (wherever it
// is), and then OnClick if it came up over the same button and the button is interactable.
// So a press that slides off a button is no click. Down, up and exit are raised whether or
// not the button is interactable. The button is hit through a graphic (an image or a text)
// on its object or below it.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sf {

class Scene;

class Button : public Component {
public:
    Event<> OnPointerDown;
    Event<> OnPointerUp;
    Event<> OnPointerExit;
    Event<> OnClick;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    /// Interactable, enabled and active, and no canvas group above switches input off.
    bool IsInteractable() const;

    /// What a tap on the button does: down, up, and the click if it is interactable.
    /// Returns whether it clicked.
    bool Press();

    /// The first active, interactable button whose object has this name, or nullptr.
    static Button* FindActiveByName(Scene& scene, std::string_view name);

    void Awake() override;

private:
    bool _interactable = true;
};

}  // namespace sf
