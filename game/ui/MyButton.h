// The game's button, beside the platform button on the same object: forwards clicks as an
// event with a light haptic tick, pops in and out with a short scale animation, and can be
// greyed out. While a pointer holds it down it sits a little smaller and darker, so a press
// is seen before the click lands. Windows, the character's actions and the upgrades panel
// all use it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/ScopedConnection.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class Button;
class GameObject;
class Image;

class MyButton : public Component {
public:
    static constexpr float kPopScale = 1.25f;
    static constexpr Color kInactiveTint{0.5f, 0.5f, 0.5f, 1};
    /// Scale of a button held down, relative to its scale before the press.
    static constexpr float kPressedScale = 0.92f;
    /// Darkening of a held button's image.
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};

    /// An accepted click.
    Event<> OnClick;
    /// A pointer went down on the button.
    Event<> OnPointerDownAction;

    /// Pops the button in (and accepts clicks) or out (and refuses them).
    void Show(bool enable);
    /// Scale 0 at once; refuses clicks.
    void HideFast();
    /// Accepts clicks or not; greys the image and shows the overlay while not.
    void SetInteractable(bool value);
    bool IsInteractable() const { return _interactable; }
    /// A pointer holds the button down (and it showed the press).
    bool IsPressed() const { return _pressed; }

    /// The platform button's click: raises OnClick and ticks, while interactable.
    virtual void ClickButton();
    /// The platform button's pointer down.
    virtual void OnPointerDown();

    // Authored.
    /// Seconds of each step of the pop.
    void SetScalerDuration(float seconds) { _scalerDuration = seconds; }
    float scalerDuration() const { return _scalerDuration; }
    /// Overlay shown while the button is not interactable; may be absent.
    void SetInactiveButton(Image* overlay) { _inactiveButton = overlay; }
    /// The image's own colour, under the grey and pressed tints.
    void SetImageColor(Color color);

    void Awake() override;

protected:
    Button* _button = nullptr;

private:
    Image* ResolvedImage();
    /// The image's colour for the current interactable and pressed state.
    void ApplyTint();
    void ShowPressed();
    void ShowReleased();

    /// The platform button's events, from Awake until this button goes.
    ScopedConnection _clicked;
    ScopedConnection _pointerDown;
    ScopedConnection _pressShown;
    ScopedConnection _releaseUp;
    ScopedConnection _releaseExit;

    float _scalerDuration = 0.04f;
    Image* _inactiveButton = nullptr;
    Tween _scalerTween;
    bool _interactable = true;
    Image* _image = nullptr;
    /// The image's own colour; the grey tint multiplies it, as a tint would a sprite.
    Color _imageColor = Color::White();
    bool _imageResolved = false;
    bool _pressed = false;
    /// Scale before the press, and the one the press set (a pop meanwhile wins over the release).
    Vec3 _scaleBeforePress{1, 1, 1};
    Vec3 _pressedScale{1, 1, 1};
};

}  // namespace sf
